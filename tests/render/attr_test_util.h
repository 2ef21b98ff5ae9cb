// Little-endian byte builders and archive round trips for the attribute tests.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <vector>

#include "platform/byte_stream.h"
#include "platform/fw_archive.h"

namespace attrtest {

// Each call appends to m_b and returns the builder, so an expected record can be written in field
// order as one chain of calls.
class Bytes {
public:
    Bytes& u8(uint8_t v) {
        m_b.push_back(v);
        return *this;
    }
    // Writes the low four bytes of v, lowest first; the 64-bit parameter takes signed and unsigned
    // 32-bit values alike, so -90 gives A6 FF FF FF.
    Bytes& i32(int64_t v) {
        for (int i = 0; i < 4; ++i) m_b.push_back(static_cast<uint8_t>(uint64_t(v) >> (8 * i)));
        return *this;
    }
    Bytes& str(std::string_view s) {  // short framework string
        // The length goes in a single byte ahead of the characters, so only strings up to 255
        // bytes fit the count.
        m_b.push_back(static_cast<uint8_t>(s.size()));
        m_b.insert(m_b.end(), s.begin(), s.end());
        return *this;
    }
    Bytes& raw(std::initializer_list<uint8_t> v) {
        m_b.insert(m_b.end(), v);
        return *this;
    }
    Bytes& append(const std::vector<uint8_t>& v) {
        m_b.insert(m_b.end(), v.begin(), v.end());
        return *this;
    }
    const std::vector<uint8_t>& get() const { return m_b; }
    operator const std::vector<uint8_t>&() const { return m_b; }

private:
    std::vector<uint8_t> m_b;
};

// The archive lives in an inner scope and is flushed there, so everything written has reached the
// stream before its bytes are returned.
template <class F>
std::vector<uint8_t> Store(F&& write) {
    platform::MemoryStream stream;
    {
        platform::FwArchive ar(stream, platform::FwArchive::store);
        write(ar);
        ar.Flush();
    }
    return stream.Bytes();
}

template <class F>
void Load(const std::vector<uint8_t>& bytes, F&& read) {
    platform::MemoryView view(bytes.data(), bytes.size());
    // read runs while both the archive and the view over bytes are alive; bytes must not change
    // during the call.
    platform::FwArchive ar(view, platform::FwArchive::load);
    read(ar);
}

}  // namespace attrtest
