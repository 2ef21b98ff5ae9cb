#include "platform/temp_names.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <string_view>

#include "platform/file_exception.h"

namespace platform {

namespace {

constexpr std::string_view kPrefix = ".tovik-";
constexpr std::string_view kSuffix = ".tmp";
constexpr size_t kDigits = 16;
constexpr int kAttempts = 100;

bool IsTemporaryName(std::string_view name) {
    if (name.size() != kPrefix.size() + kDigits + kSuffix.size() || !name.starts_with(kPrefix) ||
        !name.ends_with(kSuffix))
        return false;
    for (const char c : name.substr(kPrefix.size(), kDigits))
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

// 64 bits that differ for every call, in every process and on every machine.
uint64_t NextRandom() {
    static std::atomic<uint64_t> state = [] {
        std::random_device device;
        return (uint64_t{device()} << 32) ^ device();
    }();
    // splitmix64: z = mix(state += golden ratio)
    uint64_t z = state.fetch_add(0x9e3779b97f4a7c15ull) + 0x9e3779b97f4a7c15ull;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

bool SameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Whether `path` still names the open file `fd`.
bool StillNamed(int fd, const std::filesystem::path& path) {
    struct stat open {
    }, named{};
    return ::fstat(fd, &open) == 0 && ::lstat(path.c_str(), &named) == 0 && SameFile(open, named);
}

bool TryLock(int fd) {
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return true;
        if (errno != EINTR) return false;
    }
}

// Removes the temporary `path` when no writer holds it.
bool RemoveIfAbandoned(const std::filesystem::path& path) {
    // Opened for writing where it may be: an exclusive lock on a network file system needs it.
    constexpr int kFlags = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    int fd = ::open(path.c_str(), O_RDWR | kFlags);
    if (fd < 0 && errno == EACCES) fd = ::open(path.c_str(), O_RDONLY | kFlags);
    if (fd < 0) return false;
    struct stat st {};
    // Removed only while this holds the lock and the name is still the file locked.
    const bool removed = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && TryLock(fd) &&
                         StillNamed(fd, path) && ::unlink(path.c_str()) == 0;
    ::close(fd);
    return removed;
}

}  // namespace

std::filesystem::path TemporaryNameFor(const std::filesystem::path& target) {
    char digits[kDigits + 1];
    std::snprintf(digits, sizeof digits, "%016llx", static_cast<unsigned long long>(NextRandom()));
    std::filesystem::path temp = target;
    temp.replace_filename(std::string(kPrefix) + digits + std::string(kSuffix));
    return temp;
}

bool HoldTemporary(const File& file) {
    if (!file.IsOpen()) return false;
    // Where the file system has no locks, no other writer can take one either, and none
    // removes the file.
    return TryLock(file.Descriptor()) || errno != EWOULDBLOCK;
}

std::filesystem::path CreateHeldTemporary(const std::filesystem::path& target, File& file) {
    for (int attempt = 0;; ++attempt) {
        const std::filesystem::path temp = TemporaryNameFor(target);
        try {
            file.Open(temp, File::Mode::CreateNew);
        } catch (const FileException& e) {
            if (e.osError() != EEXIST || attempt >= kAttempts) throw;
            continue;
        }
        // Between the creation and the lock another writer may have taken the new file for
        // abandoned: then it holds the lock, or has removed the name already.
        if (HoldTemporary(file) && StillNamed(file.Descriptor(), temp)) return temp;
        file.Close();
        if (attempt >= kAttempts)
            throw FileException(FileException::sharingViolation, EBUSY, temp.string());
    }
}

int RemoveStaleTemporaries(const std::filesystem::path& folder) {
    std::error_code ec;
    std::filesystem::directory_iterator it(folder.empty() ? "." : folder, ec), end;
    int removed = 0;
    for (; !ec && it != end; it.increment(ec))
        if (IsTemporaryName(it->path().filename().native()) && RemoveIfAbandoned(it->path()))
            ++removed;
    return removed;
}

}  // namespace platform
