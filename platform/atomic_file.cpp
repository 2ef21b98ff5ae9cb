#include "platform/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <random>

#include "platform/file_exception.h"

namespace platform {

namespace {

std::filesystem::path TempNameFor(const std::filesystem::path& target) {
    static std::atomic<unsigned> counter{0};
    static const unsigned seed = std::random_device{}();
    char suffix[40];
    std::snprintf(suffix, sizeof suffix, ".%d-%08x-%u.tmp", static_cast<int>(::getpid()), seed,
                  counter.fetch_add(1));
    std::filesystem::path temp = target;
    std::string name = ".";  // hidden beside the target
    name += target.filename().string();
    name += suffix;
    temp.replace_filename(name);
    return temp;
}

// Makes the folder entry of a rename durable.
void SyncFolder(const std::filesystem::path& folder) {
    const int fd =
        ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

AtomicFile::AtomicFile(const std::filesystem::path& target) : m_target(target) {
    if (target.filename().empty())
        throw FileException(FileException::badPath, EINVAL, target.string());
    for (int attempt = 0;; ++attempt) {
        m_temp = TempNameFor(target);
        try {
            m_file.Open(m_temp, File::Mode::CreateNew);
            break;
        } catch (const FileException& e) {
            if (e.osError() != EEXIST || attempt >= 100) throw;
        }
    }
    // A replaced file keeps its permissions.
    struct stat st;
    if (::stat(target.c_str(), &st) == 0 && S_ISREG(st.st_mode))
        ::chmod(m_temp.c_str(), st.st_mode & 07777);
}

AtomicFile::~AtomicFile() {
    if (!m_committed) {
        m_file.Close();
        ::unlink(m_temp.c_str());
    }
}

void AtomicFile::Commit() {
    if (m_committed) return;
    m_file.Sync();
    m_file.Close();
    if (::rename(m_temp.c_str(), m_target.c_str()) != 0) {
        const int err = errno;
        throw FileException(FileException::CauseFromErrno(err), err, m_target.string());
    }
    m_committed = true;
    SyncFolder(m_target.parent_path());
}

void WriteFileAtomically(const std::filesystem::path& target, std::span<const uint8_t> bytes) {
    AtomicFile file(target);
    file.Write(bytes.data(), bytes.size());
    file.Commit();
}

}  // namespace platform
