// Pieces taken off the front of a fuzz input: bytes, numbers and strings; zeros once it
// runs out.
#pragma once

#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>

namespace fuzz_input {

class Input {
public:
    Input(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}
    bool Empty() const { return m_pos >= m_size; }
    uint8_t Byte() { return Empty() ? 0 : m_data[m_pos++]; }
    int32_t Int() {
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(Byte()) << (8 * i);
        return static_cast<int32_t>(v);
    }
    // A length byte, then that many bytes (fewer at the end).
    std::string String() {
        const size_t length = Byte();  // before the bytes left are counted
        const size_t n = std::min(length, m_size - std::min(m_pos, m_size));
        std::string s(reinterpret_cast<const char*>(m_data + m_pos), n);
        m_pos += n;
        return s;
    }
    std::string_view Rest() {
        const size_t at = std::min(m_pos, m_size);
        m_pos = m_size;
        return {reinterpret_cast<const char*>(m_data + at), m_size - at};
    }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_pos = 0;
};

namespace detail {
inline std::filesystem::path& Folder() {
    static std::filesystem::path folder;
    return folder;
}
inline void RemoveFolder() {
    std::error_code ec;
    std::filesystem::remove_all(Folder(), ec);
}
}  // namespace detail

// A folder for the files a target writes, in memory where the system has one so that
// syncing them costs nothing; removed at exit.
inline const std::filesystem::path& ScratchFolder() {
    static const bool made = [] {
        std::error_code ec;
        const std::filesystem::path shm = "/dev/shm";
        const std::filesystem::path base =
            std::filesystem::is_directory(shm, ec) && ::access(shm.c_str(), W_OK) == 0
                ? shm
                : std::filesystem::temp_directory_path();
        std::string pattern = (base / "tovik-fuzz-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) std::abort();
        detail::Folder() = pattern;
        std::atexit(detail::RemoveFolder);
        return true;
    }();
    (void)made;
    return detail::Folder();
}

}  // namespace fuzz_input
