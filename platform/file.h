// An open file (RAII over a descriptor), unbuffered, so that seek and tell interleave freely
// with archive I/O. Only a regular file opens: a folder, a pipe or a device is refused
// without waiting on it (EISDIR, ENXIO), so every reader built on this gives its own message.
#pragma once

#include <filesystem>

#include "platform/byte_stream.h"

namespace platform {

class File final : public ByteStream {
public:
    enum class Mode {
        Read,       // existing file, read only
        ReadWrite,  // existing file
        Create,     // create or truncate, read and write
        CreateNew,  // create, read and write; fails when the file exists
        Unnamed,    // a file without a name in the folder `path`, gone when closed unlinked
    };
    File() = default;
    File(const std::filesystem::path& path, Mode mode) { Open(path, mode); }
    ~File() override;
    File(File&& other) noexcept;
    File& operator=(File&& other) noexcept;
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    void Open(const std::filesystem::path& path, Mode mode);  // throws FileException
    void Close();
    bool IsOpen() const { return m_fd >= 0; }
    int Descriptor() const { return m_fd; }
    const std::filesystem::path& Path() const { return m_path; }

    size_t Read(void* dst, size_t n) override;
    void Write(const void* src, size_t n) override;
    void WriteGather(std::span<const std::span<const uint8_t>> pieces) override;
    uint64_t Tell() const override;
    void Seek(uint64_t pos) override;
    uint64_t Size() const override;
    void Flush() override {}
    void StartWriteback(uint64_t offset, uint64_t n) override;
    void Sync();  // fsync
    void Truncate(uint64_t size);

    static std::vector<uint8_t> ReadAll(const std::filesystem::path& path);  // throws

private:
    int m_fd = -1;
    std::filesystem::path m_path;
};

}  // namespace platform
