// The wipes' Mersenne twister against the standard library's mt19937: the same numbers for
// every seed, and the same numbers after discarding any count, across state refreshes.
#include "playout/twister.h"

#include <gtest/gtest.h>

#include <random>

namespace {

TEST(TwisterTest, GivesTheNumbersOfTheStandardTwister) {
    for (uint32_t seed : {0u, 1u, 42u, 5489u, 0x7FFFFFFFu, 0xFFFFFFFFu, 2654435761u}) {
        Twister fast(seed);
        std::mt19937 plain(seed);
        for (int i = 0; i < 5 * Twister::kSize + 7; ++i)
            ASSERT_EQ(fast(), plain()) << "seed " << seed << " number " << i;
    }
}

TEST(TwisterTest, DiscardsAsTheStandardTwisterDoes) {
    const uint64_t counts[] = {0, 1, 2, 226, 227, 396, 397, 623, 624, 625, 1247, 1248, 402500, 3};
    Twister fast(99);
    std::mt19937 plain(99);
    for (uint64_t count : counts) {
        fast.Discard(count);
        plain.discard(count);
        for (int i = 0; i < 5; ++i) ASSERT_EQ(fast(), plain()) << "after discarding " << count;
    }
}

}  // namespace
