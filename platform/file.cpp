/*
 * Wraps a POSIX descriptor as a ByteStream. Open turns the mode into open flags, opens without
 * blocking, and keeps the descriptor only once it is known to be a regular file. Read, Write and
 * WriteGather loop until the whole count is moved, retrying on EINTR, and pass each read, write,
 * seek, sync and truncate call through FaultableCall together with the kind of call. Every failure
 * becomes a FileException carrying the errno and the path, and every operation on the bytes or the
 * size throws EBADF while no file is open.
 */
#include "platform/file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <limits>
#include <utility>

#include "platform/file_exception.h"
#include "platform/io_faults.h"

namespace platform {

namespace {

// The errno is kept beside the cause derived from it, so a message can still tell EFBIG from
// ENOSPC although both map to diskFull.
[[noreturn]] void ThrowErrno(int err, const std::filesystem::path& path) {
    throw FileException(FileException::CauseFromErrno(err), err, path.string());
}

}  // namespace

File::~File() {
    Close();
}

// The moved-from object is left with -1, so its destructor closes nothing.
File::File(File&& other) noexcept
    : m_fd(std::exchange(other.m_fd, -1)), m_path(std::move(other.m_path)) {}

File& File::operator=(File&& other) noexcept {
    if (this != &other) {
        // The descriptor held before is closed first, or it would leak when it is overwritten.
        Close();
        m_fd = std::exchange(other.m_fd, -1);
        m_path = std::move(other.m_path);
    }
    return *this;
}

void File::Open(const std::filesystem::path& path, Mode mode) {
    // After this the object is closed, and it stays closed if the new open then throws.
    Close();
    int flags = O_CLOEXEC;
    switch (mode) {
        case Mode::Read:
            flags |= O_RDONLY;
            break;
        case Mode::ReadWrite:
            flags |= O_RDWR;
            break;
        case Mode::Create:
            flags |= O_RDWR | O_CREAT | O_TRUNC;
            break;
        case Mode::CreateNew:
            flags |= O_RDWR | O_CREAT | O_EXCL;
            break;
        case Mode::Unnamed:
            flags |= O_RDWR | O_TMPFILE;
            break;
    }
    // Without waiting: opening a pipe or a device can wait for good.
    if (mode != Mode::Unnamed) flags |= O_NONBLOCK | O_NOCTTY;
    int fd;
    // A signal that interrupts the open retries it rather than failing it.
    do {
        fd = ::open(path.c_str(), flags, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) ThrowErrno(errno, path);
    struct stat st;
    // A failing fstat is recorded like any later check, so the same cleanup path closes the
    // descriptor.
    int err = ::fstat(fd, &st) != 0 ? errno : 0;
    // Only a regular file is a file here: a folder, a pipe or a device is refused.
    if (err == 0 && !S_ISREG(st.st_mode)) err = S_ISDIR(st.st_mode) ? EISDIR : ENXIO;
    // O_NONBLOCK was wanted only for the open itself; clearing it makes later reads and writes
    // block as usual. An Unnamed file never had the flag.
    if (err == 0 && (flags & O_NONBLOCK)) {
        const int status = ::fcntl(fd, F_GETFL);
        if (status < 0 || ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK) != 0) err = errno;
    }
    // On any failed check the descriptor is closed before the throw, so m_fd stays -1 and nothing
    // leaks.
    if (err != 0) {
        ::close(fd);
        ThrowErrno(err, path);
    }
    m_fd = fd;
    m_path = path;
}

void File::Close() {
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
}

size_t File::Read(void* dst, size_t n) {
    if (m_fd < 0) ThrowErrno(EBADF, m_path);
    size_t done = 0;
    auto* out = static_cast<uint8_t*>(dst);
    while (done < n) {
        const ssize_t got =
            FaultableCall(IoCall::read, [&] { return ::read(m_fd, out + done, n - done); });
        if (got < 0) {
            if (errno == EINTR) continue;
            ThrowErrno(errno, m_path);
        }
        // End of file: a short count is returned, not an error, and the caller compares it with
        // what it asked for.
        if (got == 0) break;
        done += static_cast<size_t>(got);
    }
    return done;
}

void File::Write(const void* src, size_t n) {
    if (m_fd < 0) ThrowErrno(EBADF, m_path);
    size_t done = 0;
    const auto* in = static_cast<const uint8_t*>(src);
    while (done < n) {
        const ssize_t put =
            FaultableCall(IoCall::write, [&] { return ::write(m_fd, in + done, n - done); });
        if (put < 0) {
            if (errno == EINTR) continue;
            ThrowErrno(errno, m_path);
        }
        // A write that moves nothing while bytes remain is reported as a full disk, which also
        // stops the loop from spinning.
        if (put == 0) ThrowErrno(ENOSPC, m_path);
        done += static_cast<size_t>(put);
    }
}

void File::WriteGather(std::span<const std::span<const uint8_t>> pieces) {
    if (m_fd < 0) ThrowErrno(EBADF, m_path);
    // Up to this many pieces a call; a call may also write fewer bytes than asked.
    constexpr size_t kMaxPieces = 1024;
    size_t next = 0, offset = 0;  // the first byte not yet written: piece and offset in it
    iovec io[kMaxPieces];
    for (;;) {
        while (next < pieces.size() && offset == pieces[next].size()) ++next, offset = 0;
        if (next == pieces.size()) return;
        size_t count = 0;
        // Only the part of the first piece from offset onward is sent. Later pieces are sent
        // whole, up to kMaxPieces entries in all.
        for (size_t i = next; i < pieces.size() && count < kMaxPieces; ++i) {
            const size_t skip = i == next ? offset : 0;
            if (pieces[i].size() == skip) continue;
            io[count].iov_base = const_cast<uint8_t*>(pieces[i].data() + skip);
            io[count].iov_len = pieces[i].size() - skip;
            ++count;
        }
        const ssize_t put = FaultableCall(
            IoCall::write, [&] { return ::writev(m_fd, io, static_cast<int>(count)); });
        if (put < 0) {
            if (errno == EINTR) continue;
            ThrowErrno(errno, m_path);
        }
        if (put == 0) ThrowErrno(ENOSPC, m_path);
        // Advances next and offset by the bytes written. For pieces of 10 and 5 bytes and a writev
        // of 12, piece 0 ends at offset 10, then next becomes 1 with offset 2, and the next round
        // sends the last 3 bytes.
        for (size_t left = static_cast<size_t>(put); left > 0;) {
            if (offset == pieces[next].size()) {
                ++next, offset = 0;
                continue;
            }
            const size_t step = std::min(left, pieces[next].size() - offset);
            offset += step;
            left -= step;
        }
    }
}

uint64_t File::Tell() const {
    if (m_fd < 0) ThrowErrno(EBADF, m_path);
    const off_t pos = FaultableCall(IoCall::seek, [&] { return ::lseek(m_fd, 0, SEEK_CUR); });
    if (pos < 0) ThrowErrno(errno, m_path);
    return static_cast<uint64_t>(pos);
}

void File::Seek(uint64_t pos) {
    if (m_fd < 0) ThrowErrno(EBADF, m_path);
    // off_t is signed, so a larger position would turn negative; it is refused as a bad seek with
    // EINVAL.
    if (pos > static_cast<uint64_t>(std::numeric_limits<off_t>::max()))
        throw FileException(FileException::badSeek, EINVAL, m_path.string());
    if (FaultableCall(IoCall::seek,
                      [&] { return ::lseek(m_fd, static_cast<off_t>(pos), SEEK_SET); }) < 0) {
        const int err = errno;
        throw FileException(FileException::badSeek, err, m_path.string());
    }
}

uint64_t File::Size() const {
    if (m_fd < 0) ThrowErrno(EBADF, m_path);
    struct stat st;
    if (::fstat(m_fd, &st) != 0) ThrowErrno(errno, m_path);
    return static_cast<uint64_t>(st.st_size);
}

void File::Sync() {
    if (m_fd < 0) ThrowErrno(EBADF, m_path);
    // EINVAL and EROFS are taken as a file that cannot be synced, not as lost data, and are not
    // thrown.
    if (FaultableCall(IoCall::sync, [&] { return ::fsync(m_fd); }) != 0 && errno != EINVAL &&
        errno != EROFS)
        ThrowErrno(errno, m_path);
}

void File::StartWriteback(uint64_t offset, uint64_t n) {
    if (m_fd < 0) ThrowErrno(EBADF, m_path);
    // Only a head start: a file system without it is synced whole later all the same.
    ::sync_file_range(m_fd, static_cast<off_t>(offset), static_cast<off_t>(n),
                      SYNC_FILE_RANGE_WRITE);
}

void File::Truncate(uint64_t size) {
    if (m_fd < 0) ThrowErrno(EBADF, m_path);
    // A size past the off_t range is reported as a full disk with EFBIG, the same as a file grown
    // past its limit.
    if (size > static_cast<uint64_t>(std::numeric_limits<off_t>::max()))
        throw FileException(FileException::diskFull, EFBIG, m_path.string());
    if (FaultableCall(IoCall::truncate,
                      [&] { return ::ftruncate(m_fd, static_cast<off_t>(size)); }) != 0)
        ThrowErrno(errno, m_path);
}

std::vector<uint8_t> File::ReadAll(const std::filesystem::path& path) {
    File file(path, Mode::Read);
    const uint64_t size = file.Size();
    // A size the vector cannot hold fails as generic with EFBIG before anything is allocated.
    if (size > std::vector<uint8_t>().max_size())
        throw FileException(FileException::generic, EFBIG, path.string());
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    bytes.resize(file.Read(bytes.data(), bytes.size()));  // a file shrinking meanwhile
    return bytes;
}

}  // namespace platform
