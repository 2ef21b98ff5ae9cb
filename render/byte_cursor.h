// Little-endian reading from a block of bytes with every read checked against what is
// left. A read past the end fails the cursor for good and yields zeros, so a parser can read
// a header field by field and test Ok() once before using any of it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

class ByteCursor {
public:
    explicit ByteCursor(std::span<const uint8_t> bytes, size_t pos = 0)
        : m_bytes(bytes), m_pos(pos), m_ok(pos <= bytes.size()) {}

    bool Ok() const { return m_ok; }
    size_t Pos() const { return m_pos; }
    size_t Remaining() const { return m_ok ? m_bytes.size() - m_pos : 0; }

    uint8_t U8() { return static_cast<uint8_t>(Le(1)); }
    uint16_t U16() { return static_cast<uint16_t>(Le(2)); }
    uint32_t U32() { return static_cast<uint32_t>(Le(4)); }
    int32_t I32() { return static_cast<int32_t>(U32()); }

    // The next n bytes, or an empty span (and a failed cursor) when fewer are left.
    std::span<const uint8_t> Take(size_t n) {
        if (!m_ok || n > m_bytes.size() - m_pos) {
            m_ok = false;
            return {};
        }
        auto s = m_bytes.subspan(m_pos, n);
        m_pos += n;
        return s;
    }
    void Skip(size_t n) { Take(n); }
    void SeekTo(size_t pos) {
        if (pos > m_bytes.size())
            m_ok = false;
        else
            m_pos = pos;
    }

private:
    uint32_t Le(size_t n) {
        const auto s = Take(n);
        uint32_t v = 0;
        for (size_t i = s.size(); i-- > 0;) v = (v << 8) | s[i];
        return v;
    }

    std::span<const uint8_t> m_bytes;
    size_t m_pos;
    bool m_ok;
};
