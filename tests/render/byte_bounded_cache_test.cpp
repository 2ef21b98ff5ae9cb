// The byte-bounded cache behind the glyph and cell caches: least recently used out first,
// the budget never passed, and use from several threads at once.
#include "render/byte_bounded_cache.h"

#include <gtest/gtest.h>

#include <functional>
#include <thread>
#include <vector>

namespace {

struct Blob {
    size_t bytes;
    int tag;
    size_t ByteCount() const { return bytes; }
};

using Cache = ByteBoundedCache<int, std::hash<int>, Blob>;

std::shared_ptr<const Blob> Make(size_t bytes, int tag) {
    return std::make_shared<const Blob>(Blob{bytes, tag});
}

TEST(ByteBoundedCache, EvictsTheLeastRecentlyUsed) {
    Cache probe(1u << 20);
    probe.Insert(0, Make(0, 0));
    const size_t overhead = probe.GetBytes();  // what an empty value costs
    Cache cache(3 * (overhead + 100));
    cache.Insert(1, Make(100, 1));
    cache.Insert(2, Make(100, 2));
    cache.Insert(3, Make(100, 3));
    ASSERT_NE(cache.Find(1), nullptr);  // 1 becomes the most recent; 2 is now the oldest
    cache.Insert(4, Make(100, 4));
    EXPECT_EQ(cache.Find(2), nullptr);
    EXPECT_NE(cache.Find(1), nullptr);
    EXPECT_NE(cache.Find(3), nullptr);
    EXPECT_EQ(cache.Find(4)->tag, 4);
    EXPECT_LE(cache.GetBytes(), cache.GetBudget());
    // Replacing a key keeps one entry; a value alone over the budget is not kept.
    cache.Insert(4, Make(50, 44));
    EXPECT_EQ(cache.Find(4)->tag, 44);
    EXPECT_EQ(cache.GetCount(), 3u);
    cache.Insert(5, Make(10 * cache.GetBudget(), 5));
    EXPECT_EQ(cache.Find(5), nullptr);
    cache.Clear();
    EXPECT_EQ(cache.GetCount(), 0u);
    EXPECT_EQ(cache.GetBytes(), 0u);
}

// Renderers on several threads find and insert at once; what they find is what was put
// under that key, and the budget holds throughout.
TEST(ByteBoundedCache, ThreadsShareOneCache) {
    Cache cache(64u << 10);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&cache, t] {
            for (int i = 0; i < 20000; ++i) {
                const int key = (i * 7 + t) % 500;
                if (const auto hit = cache.Find(key)) {
                    EXPECT_EQ(hit->tag, key);
                } else {
                    cache.Insert(key, Make(static_cast<size_t>(key % 97) * 8, key));
                }
                EXPECT_LE(cache.GetBytes(), cache.GetBudget());
            }
        });
    for (std::thread& t : threads) t.join();
    EXPECT_GT(cache.GetCount(), 0u);
}

}  // namespace
