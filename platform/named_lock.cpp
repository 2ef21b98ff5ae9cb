#include "platform/named_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <map>
#include <memory>
#include <mutex>

#include "platform/file_exception.h"
#include "platform/name_digest.h"
#include "platform/paths.h"

namespace platform {

namespace {

// What this process holds, by name: one descriptor per name (flock locks belong to the open
// file, so a second descriptor in the same process would conflict with the first).
struct Holding {
    int fd = -1;
    int count = 0;
    std::shared_ptr<std::mutex> acquiring = std::make_shared<std::mutex>();
};

std::mutex g_mutex;
std::map<std::string, Holding>& Holdings() {
    static std::map<std::string, Holding> holdings;
    return holdings;
}

int OpenLockFile(const std::string& name) {
    const auto path = NamedLock::LockFilePath(name);
    int fd;
    do {
        fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) throw FileException(FileException::CauseFromErrno(errno), errno, path.string());
    return fd;
}

// flock without giving up on signals; false when `wait` is off and another holds it.
bool TakeFileLock(int fd, bool wait) {
    for (;;) {
        if (::flock(fd, LOCK_EX | (wait ? 0 : LOCK_NB)) == 0) return true;
        if (errno == EINTR) continue;
        if (errno == EWOULDBLOCK) return false;
        throw FileException(FileException::CauseFromErrno(errno), errno, {});
    }
}

// Takes the name for this process, or adds one level when it already holds it.
bool Acquire(const std::string& name, bool wait) {
    std::shared_ptr<std::mutex> gate;
    {
        std::lock_guard lock(g_mutex);
        Holding& h = Holdings()[name];
        if (h.count > 0) {
            ++h.count;
            return true;
        }
        gate = h.acquiring;
    }
    // One thread of this process at a time waits for the file lock of a name.
    std::unique_lock gateLock(*gate, std::defer_lock);
    if (wait)
        gateLock.lock();
    else if (!gateLock.try_lock())
        return false;
    {
        std::lock_guard lock(g_mutex);
        Holding& h = Holdings()[name];
        if (h.count > 0) {  // taken by another thread while this one waited
            ++h.count;
            return true;
        }
    }
    const int fd = OpenLockFile(name);
    bool taken = false;
    try {
        taken = TakeFileLock(fd, wait);
    } catch (...) {
        ::close(fd);
        throw;
    }
    if (!taken) {
        ::close(fd);
        return false;
    }
    std::lock_guard lock(g_mutex);
    Holding& h = Holdings()[name];
    h.fd = fd;
    h.count = 1;
    return true;
}

void Release(const std::string& name) {
    std::lock_guard lock(g_mutex);
    Holding& h = Holdings()[name];
    if (h.count == 0) return;
    if (--h.count == 0) {
        ::close(h.fd);  // drops the file lock
        h.fd = -1;
    }
}

}  // namespace

NamedLock::NamedLock(std::string name) : m_name(std::move(name)) {}

NamedLock::~NamedLock() {
    while (m_depth > 0) Unlock();
}

bool NamedLock::TryLock() {
    if (!Acquire(m_name, false)) return false;
    ++m_depth;
    return true;
}

void NamedLock::Lock() {
    Acquire(m_name, true);
    ++m_depth;
}

void NamedLock::Unlock() {
    if (m_depth == 0) return;
    --m_depth;
    Release(m_name);
}

bool NamedLock::IsHeldElsewhere(const std::string& name) {
    {
        std::lock_guard lock(g_mutex);
        const auto it = Holdings().find(name);
        if (it != Holdings().end() && it->second.count > 0) return false;
    }
    const int fd = OpenLockFile(name);
    bool free = false;
    try {
        free = TakeFileLock(fd, false);
    } catch (...) {
        ::close(fd);
        throw;
    }
    ::close(fd);  // releases the probe
    return !free;
}

std::filesystem::path NamedLock::LockFilePath(const std::string& name) {
    static const char kHex[] = "0123456789ABCDEF";
    // Longer lock file names are keyed by a digest of the name, so that every name fits the
    // file system's limit; '#' never comes out of the readable form.
    constexpr size_t kMaxReadable = 200;
    std::string file;
    for (const char c : name) {
        const auto b = static_cast<unsigned char>(c);
        if ((b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') || (b >= '0' && b <= '9') ||
            b == '-' || b == '_' || b == '.') {
            file += c;
        } else {
            file += '%';
            file += kHex[b >> 4];
            file += kHex[b & 15];
        }
        if (file.size() > kMaxReadable) {
            file = "#" + NameDigest(name);
            break;
        }
    }
    return RuntimeDir() / (file + ".lock");
}

}  // namespace platform
