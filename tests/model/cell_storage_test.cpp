// The cell store: slots of every size class are distinct, aligned and reused; cells made
// on one thread and dropped on another, and threads that end with free slots, leave every
// slot usable once.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <set>
#include <thread>
#include <vector>

#include "model/cell_storage.h"
#include "model/text_object.h"

namespace {

struct Taken {
    void* p;
    size_t size;
};

// Takes n slots of the size, fills each with a pattern of its own, and checks them.
std::vector<Taken> TakeFilled(size_t size, int n) {
    std::vector<Taken> taken;
    for (int i = 0; i < n; ++i) {
        void* p = cellstore::Take(size);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % alignof(std::max_align_t), 0u);
        std::memset(p, static_cast<int>(i & 0xFF), size);
        taken.push_back({p, size});
    }
    return taken;
}

void CheckAndGive(const std::vector<Taken>& taken) {
    for (size_t i = 0; i < taken.size(); ++i) {
        const auto* bytes = static_cast<const uint8_t*>(taken[i].p);
        for (size_t k = 0; k < taken[i].size; ++k)
            ASSERT_EQ(bytes[k], static_cast<uint8_t>(i & 0xFF)) << i << " " << k;
    }
    for (const Taken& t : taken) cellstore::Give(t.p, t.size);
}

TEST(CellStorage, SlotsOfEverySizeAreDistinctAlignedAndKeepTheirBytes) {
    for (size_t size : {size_t{1}, size_t{8}, size_t{16}, size_t{24}, size_t{80}, size_t{127},
                        size_t{128}, size_t{129}, size_t{4096}}) {
        SCOPED_TRACE(size);
        // More than a block holds, twice: the second round takes the slots given back.
        for (int round = 0; round < 2; ++round) {
            const std::vector<Taken> taken = TakeFilled(size, 3000);
            std::set<uintptr_t> starts;
            for (const Taken& t : taken) starts.insert(reinterpret_cast<uintptr_t>(t.p));
            ASSERT_EQ(starts.size(), taken.size());
            // No two slots overlap.
            uintptr_t end = 0;
            for (uintptr_t s : starts) {
                EXPECT_GE(s, end);
                end = s + size;
            }
            CheckAndGive(taken);
        }
    }
    cellstore::Give(nullptr, 80);
}

TEST(CellStorage, CellsCrossThreadsAndEndingThreadsHandTheirSlotsOn) {
    // Made here, dropped on another thread that then ends with the slots.
    std::vector<Taken> made = TakeFilled(80, 5000);
    std::thread([&made] { CheckAndGive(made); }).join();
    // Made on threads that end, dropped here.
    for (int t = 0; t < 4; ++t) {
        std::vector<Taken> theirs;
        std::thread([&theirs] {
            theirs = TakeFilled(32, 2000);
            // Some freed there before the end.
            CheckAndGive(TakeFilled(32, 700));
        }).join();
        CheckAndGive(theirs);
    }
    // Several threads at once, each making and dropping texts.
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([] {
            for (int round = 0; round < 20; ++round) {
                CellList cells;
                for (int i = 0; i < 300; ++i) cells.push_back(std::make_unique<CCharCell>());
                CellList more;
                more.push_back(std::make_unique<CCharCell>());
                cells.splice(cells.begin(), more);
                ASSERT_EQ(cells.size(), 301u);
            }
        });
    }
    for (std::thread& t : threads) t.join();
    // Everything handed on is usable again.
    CheckAndGive(TakeFilled(80, 20000));
    CheckAndGive(TakeFilled(32, 20000));
}

}  // namespace
