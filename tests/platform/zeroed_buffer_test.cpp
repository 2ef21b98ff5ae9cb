/*
 * Tests ZeroedBuffer: every size starts zeroed and keeps writes, a move hands over the same memory
 * and leaves the source empty, and assigning {} releases it. A count whose byte size cannot be
 * computed throws bad_alloc, while a count of zero gives an empty buffer.
 */
#include "platform/zeroed_buffer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <new>

namespace {

using platform::ZeroedBuffer;

// Heap-sized and page-mapped blocks alike read as zero and keep what is written.
TEST(ZeroedBufferTest, EverySizeReadsZeroAndKeepsWrites) {
    for (size_t count : {size_t{1}, size_t{7}, size_t{4096}, size_t{65536}, size_t{720 * 486},
                         size_t{1024 * 2048}}) {
        ZeroedBuffer<uint32_t> buffer(count);
        ASSERT_EQ(buffer.size(), count);
        ASSERT_NE(buffer.data(), nullptr);
        EXPECT_TRUE(std::all_of(buffer.begin(), buffer.end(), [](uint32_t v) { return v == 0; }))
            << count;
        buffer[0] = 0xFF112233u;
        buffer[count - 1] = 0xFF445566u;
        // With a count of 1 both writes hit element 0, so the second write wins.
        EXPECT_EQ(buffer[0], count == 1 ? 0xFF445566u : 0xFF112233u);
        EXPECT_EQ(buffer[count - 1], 0xFF445566u);
    }
}

TEST(ZeroedBufferTest, MovingHandsOverTheMemory) {
    ZeroedBuffer<uint8_t> a(1 << 20);
    a[5] = 9;
    uint8_t* memory = a.data();
    ZeroedBuffer<uint8_t> b(std::move(a));
    EXPECT_EQ(b.data(), memory);
    EXPECT_EQ(b[5], 9);
    EXPECT_TRUE(a.empty());
    ZeroedBuffer<uint8_t> c(16);
    c = std::move(b);
    EXPECT_EQ(c.data(), memory);
    EXPECT_EQ(c.size(), size_t{1} << 20);
    // Assigning an empty buffer frees the memory and leaves a null data pointer.
    c = {};
    EXPECT_TRUE(c.empty());
    EXPECT_EQ(c.data(), nullptr);
}

TEST(ZeroedBufferTest, ASizeThatCannotBeCountedIsRefused) {
    // SIZE_MAX / 2 elements of 4 bytes each overflows size_t, so the constructor must throw rather
    // than allocate a wrapped, small size.
    EXPECT_THROW(ZeroedBuffer<uint32_t>(SIZE_MAX / 2), std::bad_alloc);
    EXPECT_TRUE(ZeroedBuffer<uint32_t>(0).empty());
}

}  // namespace
