#include "playout/twister.h"

namespace {

constexpr int kShift = 397;  // the middle word
constexpr uint32_t kMatrix = 0x9908B0DFu;

// x[i] = x[i + 397] ^ (y >> 1) ^ (kMatrix when y is odd), y = upper bit of x[i] and the
// lower 31 bits of x[i + 1] (indices mod 624).
inline uint32_t Twist(uint32_t middle, uint32_t word, uint32_t next) {
    const uint32_t y = (word & 0x80000000u) | (next & 0x7FFFFFFFu);
    return middle ^ (y >> 1) ^ (kMatrix & (0u - (y & 1u)));
}

}  // namespace

Twister::Twister(uint32_t seed) {
    m_state[0] = seed;
    for (uint32_t i = 1; i < kSize; ++i)
        m_state[i] = 1812433253u * (m_state[i - 1] ^ (m_state[i - 1] >> 30)) + i;
}

void Twister::Refresh() {
    uint32_t* x = m_state;
    // Words 0..226 read words 397 on, not yet refreshed; words 227..622 read words 0 on,
    // refreshed 227 words earlier: no word reads one refreshed in its own lane group.
    for (int i = 0; i < kSize - kShift; ++i) x[i] = Twist(x[i + kShift], x[i], x[i + 1]);
    for (int i = kSize - kShift; i < kSize - 1; ++i)
        x[i] = Twist(x[i - (kSize - kShift)], x[i], x[i + 1]);
    x[kSize - 1] = Twist(x[kShift - 1], x[kSize - 1], x[0]);
    m_index = 0;
}

void Twister::Discard(uint64_t count) {
    while (count > static_cast<uint64_t>(kSize - m_index)) {
        count -= static_cast<uint64_t>(kSize - m_index);
        Refresh();
    }
    m_index += static_cast<int>(count);
}
