/*
 * Turns run-length packets from a byte source into pixels. Coded bytes arrive in 2048-byte halves
 * of a 4096-byte ring, and a new half is fetched each time the read position crosses into the
 * other half. m_fetched and m_consumed count bytes over the whole stream, and their low 12 bits
 * are ring positions. A packet cut off at the end of a call is rewritten in the ring, and
 * m_consumed steps back onto its control byte. Any shortfall sets m_failed and zero-fills the
 * output.
 */
#include "render/run_length_decoder.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "platform/file_exception.h"

CRunLengthDecoder::CRunLengthDecoder(int pixelSize, uint64_t totalCodedBytes)
    : m_pixelSize(pixelSize), m_total(totalCodedBytes) {
    if (pixelSize != 1 && pixelSize != 2 && pixelSize != 4)
        throw std::invalid_argument("pixel size must be 1, 2 or 4");
}

void CRunLengthDecoder::Reset() {
    m_firstUse = true;
    m_failed = false;
    m_prevControl = 0;
    m_fetched = 0;
    m_consumed = 0;
}

// Reads the next 2048 bytes (fewer at the end) into the half that bit 11 of the fetched
// count selects.
void CRunLengthDecoder::Refill() {
    // Once every coded byte is fetched, or after a failure, no more reads are made.
    if (m_fetched >= m_total || m_failed) return;
    const size_t length = static_cast<size_t>(std::min<uint64_t>(kHalfSize, m_total - m_fetched));
    // Until the last read, m_fetched is a multiple of 2048, so bit 11 alternates: 0 fills the
    // first half, 2048 the second and 4096 the first again.
    uint8_t* half = m_ring + ((m_fetched & kHalfSize) ? kHalfSize : 0);
    // On failure m_fetched stays where it was, so the unread bytes never count as available.
    if (Read(half, length) == 0) {
        m_failed = true;
        return;
    }
    m_fetched += length;
}

void CRunLengthDecoder::CopyFromRing(uint8_t* dst, size_t count) {
    const unsigned pos = ReadPos();
    // A copy that passes the end of the ring wraps around. At position 4094 with a count of 4, two
    // bytes come from the end and two from the start.
    const size_t first = std::min<size_t>(count, kRingSize - pos);
    std::memcpy(dst, m_ring + pos, first);
    std::memcpy(dst + first, m_ring, count - first);
    m_consumed += count;
}

template <int kSize>
bool CRunLengthDecoder::DecodePixels(uint8_t* out, size_t remaining) {
    while (remaining > 0) {
        // Entering the other half of the ring: the half just left is free for new bytes.
        if ((m_prevControl ^ ReadPos()) & kHalfSize) Refill();
        // When m_consumed has reached m_fetched, the code is exhausted before the n pixels are
        // written.
        if (m_failed || m_consumed >= m_fetched) break;
        const unsigned control = ReadPos();
        const uint8_t c = m_ring[control];
        ++m_consumed;
        m_prevControl = control;
        if (c & 0x80) {
            const size_t k = (c & 0x7Fu) + 1;
            // A value that has not been fetched means the code stops short, so the call fails.
            if (m_fetched - m_consumed < kSize) break;
            uint8_t value[kSize];
            CopyFromRing(value, kSize);
            const size_t take = std::min(k, remaining);
            // out[i] = value for each of the take pixels
            for (size_t i = 0; i < take; ++i) std::memcpy(out + i * kSize, value, kSize);
            out += take * kSize;
            remaining -= take;
            if (k > take) {  // the rest of the run waits, its control byte rewritten
                // Example: a run of 10 with 4 pixels wanted gives control (10-4-1)|0x80 = 0x85.
                // m_consumed steps back over the control byte and the value, so the next call
                // reads a run of 6.
                m_ring[control] = static_cast<uint8_t>((k - take - 1) | 0x80);
                m_consumed -= 1 + kSize;
            }
        } else {
            const size_t k = c + 1u;
            const size_t take = std::min(k, remaining);
            // Only the bytes of the pixels taken must be present. The rest of the literal may
            // still be in later halves.
            if (m_fetched - m_consumed < take * kSize) break;
            CopyFromRing(out, take * kSize);
            out += take * kSize;
            remaining -= take;
            if (k > take) {  // the values left get a control byte just before them
                // Example with 1-byte pixels: a literal of 10 with 4 pixels wanted steps back onto
                // the 4th value, which is already copied out. It is overwritten with control 5, so
                // 6 values follow.
                --m_consumed;
                m_ring[ReadPos()] = static_cast<uint8_t>(k - take - 1);
            }
        }
    }
    if (remaining == 0) return true;
    m_failed = true;
    // The pixels not decoded are zeroed, so no bytes from the ring leak into the output.
    std::memset(out, 0, remaining * kSize);
    return false;
}

bool CRunLengthDecoder::Decode(void* dst, int n) {
    // An empty request writes nothing and only reports whether the decoder has failed.
    if (n <= 0) return !m_failed;
    auto* out = static_cast<uint8_t*>(dst);
    const size_t count = static_cast<size_t>(n);
    if (m_failed) {
        std::memset(out, 0, count * static_cast<size_t>(m_pixelSize));
        return false;
    }
    if (m_firstUse) {
        m_firstUse = false;
        // The two reads fill both halves, up to 4096 bytes.
        Refill();
        Refill();
    }
    switch (m_pixelSize) {
        case 1:
            return DecodePixels<1>(out, count);
        case 2:
            return DecodePixels<2>(out, count);
        // The constructor admits only 1, 2 or 4, so this case is 4.
        default:
            return DecodePixels<4>(out, count);
    }
}

int CRunLengthFileReader::Read(void* buffer, size_t length) {
    try {
        // A short count or a thrown file exception both give 0, which sets m_failed in Refill.
        return m_file.Read(buffer, length) == length ? 1 : 0;
    } catch (const platform::FileException&) {
        return 0;
    }
}
