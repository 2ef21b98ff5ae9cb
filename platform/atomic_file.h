// Writes a file so that it is either complete or not there: the bytes go to a temporary
// file in the target's folder, which is synced and renamed over the target on Commit.
// Destroyed without Commit (an error, an exception), the temporary file is removed and the
// old target stays as it was. Where the file system allows, the temporary has no name until
// Commit, so that a killed writer leaves nothing; otherwise the next writer in the folder
// removes the named temporaries that no writer holds. The temporary's name is short whatever
// the target's, and every failure names the target.
#pragma once

#include <filesystem>
#include <span>

#include "platform/file.h"
#include "platform/file_exception.h"

namespace platform {

class AtomicFile final : public ByteStream {
public:
    explicit AtomicFile(const std::filesystem::path& target);  // throws FileException
    ~AtomicFile() override;
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    size_t Read(void* dst, size_t n) override {
        return Retargeted([&] { return m_file.Read(dst, n); });
    }
    void Write(const void* src, size_t n) override {
        Retargeted([&] { m_file.Write(src, n); });
    }
    void WriteGather(std::span<const std::span<const uint8_t>> pieces) override {
        Retargeted([&] { m_file.WriteGather(pieces); });
    }
    uint64_t Tell() const override {
        return Retargeted([&] { return m_file.Tell(); });
    }
    void Seek(uint64_t pos) override {
        Retargeted([&] { m_file.Seek(pos); });
    }
    uint64_t Size() const override {
        return Retargeted([&] { return m_file.Size(); });
    }
    void StartWriteback(uint64_t offset, uint64_t n) override { m_file.StartWriteback(offset, n); }

    // fsync, rename over the target, fsync the folder; throws FileException on failure
    // (the target is then untouched).
    void Commit();
    const std::filesystem::path& Target() const { return m_target; }
    // The name the bytes take in the folder before the rename.
    const std::filesystem::path& TempPath() const { return m_temp; }

private:
    // Runs `op`; a file error it throws names the target, not the temporary or the folder.
    template <typename Op>
    auto Retargeted(Op&& op) const -> decltype(op()) {
        try {
            return op();
        } catch (const FileException& e) {
            throw FileException(e.cause(), e.osError(), m_target.string());
        }
    }

    std::filesystem::path m_target;
    std::filesystem::path m_temp;
    File m_file;
    bool m_unnamed = false;  // m_temp names the file only once linked
    bool m_linked = false;
    bool m_committed = false;
};

// Whole-file convenience: writes bytes atomically; throws FileException.
void WriteFileAtomically(const std::filesystem::path& target, std::span<const uint8_t> bytes);

}  // namespace platform
