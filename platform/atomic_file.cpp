#include "platform/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <thread>

#include "platform/io_faults.h"
#include "platform/temp_names.h"

namespace platform {

namespace {

[[noreturn]] void ThrowErrno(int err, const std::filesystem::path& path) {
    throw FileException(FileException::CauseFromErrno(err), err, path.string());
}

// Makes the folder entry of a rename durable.
void SyncFolder(const std::filesystem::path& folder) {
    const int fd =
        ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// Holds the file that a rename replaces, so that giving back a large file's pages and
// blocks, which takes milliseconds, happens on a thread of its own and not in the rename.
class ReplacedFile {
public:
    explicit ReplacedFile(const std::filesystem::path& target)
        : m_fd(::open(target.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC)) {
        constexpr off_t kLarge = off_t{1} << 20;
        struct stat st {};
        if (m_fd >= 0 && (::fstat(m_fd, &st) != 0 || st.st_size < kLarge)) Release();
    }
    ~ReplacedFile() {
        if (m_fd < 0) return;
        try {
            std::thread([fd = m_fd] { ::close(fd); }).detach();
        } catch (...) {
            Release();
        }
    }
    ReplacedFile(const ReplacedFile&) = delete;
    ReplacedFile& operator=(const ReplacedFile&) = delete;

private:
    void Release() {
        ::close(m_fd);
        m_fd = -1;
    }
    int m_fd;
};

// The file system cannot make a file without a name there.
bool NoUnnamedFiles(int err) {
    return err == EOPNOTSUPP || err == EISDIR || err == EINVAL;
}

// Gives an open unnamed file the name `path`; the errno of the failure, or 0.
int LinkUnnamed(int fd, const std::filesystem::path& path) {
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    if (FaultableCall(IoCall::link, [&] {
            return ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW);
        }) == 0)
        return 0;
    const int err = errno;
    // Without /proc only the privileged form is left.
    if (err == ENOENT && ::linkat(fd, "", AT_FDCWD, path.c_str(), AT_EMPTY_PATH) == 0) return 0;
    return err;
}

}  // namespace

AtomicFile::AtomicFile(const std::filesystem::path& target) : m_target(target) {
    if (target.filename().empty()) ThrowErrno(EINVAL, target);
    const std::filesystem::path folder = target.parent_path();
    // Writers that ended in the middle of a write left their temporaries here.
    RemoveStaleTemporaries(folder);
    Retargeted([&] {
        // An unnamed file goes with its process, whatever ends it.
        try {
            m_file.Open(folder.empty() ? "." : folder, File::Mode::Unnamed);
            m_unnamed = true;
            // Held from the start, so that its name, once it has one, is never taken for
            // an abandoned one (nothing else can hold a file without a name).
            HoldTemporary(m_file);
        } catch (const FileException& e) {
            if (!NoUnnamedFiles(e.osError())) throw;
        }
        // The name it takes at the commit, or has from the start.
        m_temp = m_unnamed ? TemporaryNameFor(target) : CreateHeldTemporary(target, m_file);
    });
    // A replaced file keeps its permissions.
    struct stat st;
    if (::stat(target.c_str(), &st) == 0 && S_ISREG(st.st_mode))
        ::fchmod(m_file.Descriptor(), st.st_mode & 07777);
}

AtomicFile::~AtomicFile() {
    if (m_committed) return;
    // The name goes before the lock, so that no other writer finds it abandoned meanwhile.
    if (!m_unnamed || m_linked) ::unlink(m_temp.c_str());
    m_file.Close();
}

void AtomicFile::Commit() {
    if (m_committed) return;
    Retargeted([&] { m_file.Sync(); });
    if (m_unnamed && !m_linked) {
        // A link cannot replace the target: the file gets a temporary name first.
        for (int attempt = 0;; ++attempt) {
            const int err = LinkUnnamed(m_file.Descriptor(), m_temp);
            if (err == 0) break;
            if (err != EEXIST || attempt >= 100) ThrowErrno(err, m_target);
            m_temp = TemporaryNameFor(m_target);
        }
        m_linked = true;
    }
    const ReplacedFile replaced(m_target);
    const int renamed =
        FaultableCall(IoCall::rename, [&] { return ::rename(m_temp.c_str(), m_target.c_str()); });
    const int err = errno;
    if (renamed != 0) ThrowErrno(err, m_target);
    m_committed = true;
    m_file.Close();
    SyncFolder(m_target.parent_path());
}

void WriteFileAtomically(const std::filesystem::path& target, std::span<const uint8_t> bytes) {
    AtomicFile file(target);
    file.Write(bytes.data(), bytes.size());
    file.Commit();
}

}  // namespace platform
