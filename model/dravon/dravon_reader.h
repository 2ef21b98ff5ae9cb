// Little-endian reads from the sibling file, each checked against the end of the record it
// belongs to: a short record is a damaged file.
#pragma once

#include <cstdint>
#include <cstring>
#include <span>
#include <string>

#include "model/dravon/dravon_importer.h"

class CDravonReader {
public:
    explicit CDravonReader(std::span<const uint8_t> bytes) : m_bytes(bytes), m_end(bytes.size()) {}

    size_t Pos() const { return m_pos; }
    size_t End() const { return m_end; }
    size_t Left() const { return m_end - m_pos; }
    // Reads stay before `end` (within the current limit) until the limit is lifted.
    void Limit(size_t end) {
        if (end > m_end) throw DravonInvalidFormat();
        m_end = end;
    }
    void Unlimit(size_t end) { m_end = end; }
    void SeekTo(size_t pos) {
        if (pos > m_end) throw DravonInvalidFormat();
        m_pos = pos;
    }

    uint8_t U8() { return Take(1)[0]; }
    int8_t I8() { return static_cast<int8_t>(U8()); }
    uint16_t U16() {
        const uint8_t* p = Take(2);
        return static_cast<uint16_t>(p[0] | p[1] << 8);
    }
    int16_t I16() { return static_cast<int16_t>(U16()); }
    uint32_t U32() {
        const uint8_t* p = Take(4);
        return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
    }
    int32_t I32() { return static_cast<int32_t>(U32()); }
    const uint8_t* Take(size_t n) {
        if (n > Left()) throw DravonInvalidFormat();
        const uint8_t* p = m_bytes.data() + m_pos;
        m_pos += n;
        return p;
    }
    void Skip(size_t n) { Take(n); }
    // An 80-byte string: a length byte (above 79 counts as 79) and 79 bytes; the text ends
    // at its first NUL.
    std::string String80() {
        const size_t length = std::min<size_t>(U8(), 79);
        const uint8_t* p = Take(79);
        const void* nul = std::memchr(p, 0, length);
        const size_t used = nul ? static_cast<const uint8_t*>(nul) - p : length;
        return std::string(reinterpret_cast<const char*>(p), used);
    }

private:
    std::span<const uint8_t> m_bytes;
    size_t m_pos = 0;
    size_t m_end;
};
