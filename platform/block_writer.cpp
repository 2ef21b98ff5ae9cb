#include "platform/block_writer.h"

#include <algorithm>
#include <cerrno>

#include "platform/file_exception.h"

namespace platform {

BlockWriter::BlockWriter(ByteStream& target, size_t blockSize)
    : m_target(target),
      m_block(std::make_unique_for_overwrite<uint8_t[]>(std::max<size_t>(blockSize, 1))),
      m_size(std::max<size_t>(blockSize, 1)),
      m_start(target.Tell()),
      m_unsent(m_start) {}

size_t BlockWriter::Read(void*, size_t) {
    throw FileException(FileException::accessDenied, EBADF, {});
}

void BlockWriter::WriteBeyond(const void* src, size_t n) {
    Flush();
    if (n < m_size) {
        std::memcpy(m_block.get(), src, n);
        m_used = n;
        return;
    }
    PassOn(src, n);
}

void BlockWriter::PassOn(const void* src, size_t n) {
    m_target.Write(src, n);
    m_start += n;
    // Whole blocks start on their way to the disk; the sync waits for less later.
    if (m_start >= m_unsent && m_start - m_unsent >= m_size) {
        m_target.StartWriteback(m_unsent, m_start - m_unsent);
        m_unsent = m_start;
    }
}

void BlockWriter::Flush() {
    if (m_used == 0) return;
    const size_t n = m_used;
    m_used = 0;
    PassOn(m_block.get(), n);
}

void BlockWriter::Seek(uint64_t pos) {
    Flush();
    m_target.Seek(pos);
    m_start = pos;
    m_unsent = std::min(m_unsent, pos);
}

uint64_t BlockWriter::Size() const {
    return std::max(m_target.Size(), Tell());
}

}  // namespace platform
