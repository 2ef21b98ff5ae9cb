/*
 * Opens the lock file and notes the count file in the runtime folder, clears a stale count when no
 * other instance is loaded, and hands out board open flags as one-byte locks. When the folder
 * cannot be used, open flags fall back to an array seen only by this instance.
 */
#include "boardlib/qx710_shared_table.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>

#include "platform/atomic_file.h"
#include "platform/paths.h"

namespace {

// Byte every loaded instance holds a shared lock on; Claim locks the byte at each board's index.
constexpr off_t kLoadedByte = 16;

// Locks one byte with an open-file-description lock, retrying on EINTR; without wait a held lock
// returns false at once.
bool Lock(int fd, short type, off_t start, bool wait = false) {
    struct flock l {};
    l.l_type = type;
    l.l_whence = SEEK_SET;
    l.l_start = start;
    l.l_len = 1;
    for (;;) {
        if (::fcntl(fd, wait ? F_OFD_SETLKW : F_OFD_SETLK, &l) == 0) return true;
        if (errno != EINTR) return false;
    }
}

}  // namespace

QX710SharedTable::QX710SharedTable() {
    try {
        std::filesystem::path dir = platform::RuntimeDir();
        m_countFile = dir / "qx710-count";
        m_fd = ::open((dir / "qx710-table.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    } catch (const std::exception&) {
        m_fd = -1;
    }
    if (m_fd < 0) return;
    // Nobody else has the library loaded: a count left from earlier runs is stale.
    if (Lock(m_fd, F_WRLCK, kLoadedByte)) {
        std::error_code ec;
        std::filesystem::remove(m_countFile, ec);
    }
    // The shared lock lasts until close and waits while another instance holds the write lock.
    Lock(m_fd, F_RDLCK, kLoadedByte, true);
}

QX710SharedTable::~QX710SharedTable() {
    if (m_fd >= 0) ::close(m_fd);
}

bool QX710SharedTable::Claim(int index) {
    if (index < 0 || index >= qx710::kMaxBoards) return false;
    if (m_fd < 0) {
        if (m_local[index]) return false;
        // Without the file only this instance's claims are seen.
        return m_local[index] = true;
    }
    return Lock(m_fd, F_WRLCK, index);
}

void QX710SharedTable::Release(int index) {
    if (index < 0 || index >= qx710::kMaxBoards) return;
    if (m_fd < 0)
        m_local[index] = false;
    else
        Lock(m_fd, F_UNLCK, index);
}

int QX710SharedTable::Count(const std::function<int()>& counter) {
    if (!m_countFile.empty()) {
        std::ifstream in(m_countFile);
        int count = -1;
        // A missing, unreadable or out-of-range count is taken again.
        if (in >> count && count >= 0 && count <= qx710::kMaxBoards) return count;
    }
    const int count = counter();
    if (!m_countFile.empty()) {
        try {
            std::string text = std::to_string(count) + "\n";
            platform::WriteFileAtomically(m_countFile, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
        } catch (const std::exception&) {
            // The next caller counts again.
        }
    }
    return count;
}
