/*
 * Reads and writes of the in-memory streams: both readers copy out through CopyOut, and
 * MemoryStream writes that are not appends within reserved room go to WriteElsewhere.
 */
#include "platform/byte_stream.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/file_exception.h"

namespace platform {

namespace {

size_t CopyOut(std::span<const uint8_t> bytes, uint64_t& pos, void* dst, size_t n) {
    // A position past the end, as after a far seek, reads nothing.
    if (pos >= bytes.size() || n == 0) return 0;
    // The count fits size_t because it is at most n.
    const size_t count = static_cast<size_t>(std::min<uint64_t>(n, bytes.size() - pos));
    std::memcpy(dst, bytes.data() + pos, count);
    pos += count;
    return count;
}

}  // namespace

size_t MemoryStream::Read(void* dst, size_t n) {
    return CopyOut(m_bytes, m_pos, dst, n);
}

void MemoryStream::WriteElsewhere(const void* src, size_t n) {
    if (n == 0) return;
    // Tested as m_pos > max_size - n, so that m_pos + n is never computed when it would pass
    // max_size.
    if (m_pos > m_bytes.max_size() - n) throw FileException(FileException::diskFull, ENOMEM, {});
    const size_t end = static_cast<size_t>(m_pos) + n;
    const auto* from = static_cast<const uint8_t*>(src);
    if (m_pos == m_bytes.size()) {
        // Appending: the bytes go in once, without zeroing first.
        m_bytes.insert(m_bytes.end(), from, from + n);
    } else {
        if (end > m_bytes.size()) m_bytes.resize(end);  // a gap after a far seek reads as zeros
        std::memcpy(m_bytes.data() + m_pos, src, n);
    }
    m_pos = end;
}

size_t MemoryView::Read(void* dst, size_t n) {
    return CopyOut(m_bytes, m_pos, dst, n);
}

void MemoryView::Write(const void*, size_t) {
    throw FileException(FileException::accessDenied, EBADF, {});
}

}  // namespace platform
