// The 32-bit Mersenne twister MT19937, giving exactly the numbers of std::mt19937 for the
// same seed, with a state refresh written in independent lanes that the compiler turns into
// vector code, and a discard that skips the tempering of the numbers it passes over.
#pragma once

#include <cstdint>

class Twister {
public:
    explicit Twister(uint32_t seed);
    uint32_t operator()() {
        if (m_index >= kSize) Refresh();
        uint32_t y = m_state[m_index++];
        // Tempering.
        y ^= y >> 11;
        y ^= (y << 7) & 0x9D2C5680u;
        y ^= (y << 15) & 0xEFC60000u;
        return y ^ (y >> 18);
    }
    // Moves on as `count` calls would.
    void Discard(uint64_t count);

    static constexpr int kSize = 624;

private:
    void Refresh();
    uint32_t m_state[kSize];
    int m_index = kSize;
};
