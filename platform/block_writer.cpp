#include "platform/block_writer.h"

#include <algorithm>
#include <cerrno>

#include "platform/file_exception.h"

namespace platform {

BlockWriter::BlockWriter(ByteStream& target, size_t blockSize, Behind behind)
    : m_target(target),
      m_block(std::make_unique_for_overwrite<uint8_t[]>(std::max<size_t>(blockSize, 1))),
      m_behind(behind == Behind::on
                   ? std::make_unique_for_overwrite<uint8_t[]>(std::max<size_t>(blockSize, 1))
                   : nullptr),
      m_size(std::max<size_t>(blockSize, 1)),
      m_start(target.Tell()),
      m_unsent(m_start) {}

size_t BlockWriter::Read(void*, size_t) {
    throw FileException(FileException::accessDenied, EBADF, {});
}

void BlockWriter::WriteBeyond(const void* src, size_t n) {
    SendBlock();
    if (n < m_size) {
        std::memcpy(m_block.get(), src, n);
        m_used = n;
        return;
    }
    // The caller's bytes are written before it has them back.
    Settle();
    Failing([&] { PassOn(src, n, m_start); });
    m_start += n;
}

void BlockWriter::SendBlock() {
    // The previous block has gone before another follows it; its error surfaces here.
    Settle();
    if (m_used == 0) return;
    const size_t n = m_used;
    m_used = 0;
    const uint64_t at = m_start;
    m_start += n;
    if (!m_behind) {
        Failing([&] { PassOn(m_block.get(), n, at); });
        return;
    }
    std::swap(m_block, m_behind);
    m_background.Start([this, n, at] { PassOn(m_behind.get(), n, at); });
}

void BlockWriter::Settle() const {
    if (m_failed) std::rethrow_exception(m_failed);
    Failing([this] { m_background.Wait(); });
}

template <class F>
void BlockWriter::Failing(F&& write) const {
    try {
        write();
    } catch (...) {
        m_failed = std::current_exception();
        throw;
    }
}

void BlockWriter::PassOn(const void* src, size_t n, uint64_t at) {
    m_target.Write(src, n);
    const uint64_t end = at + n;
    // Whole blocks start on their way to the disk; the sync waits for less later.
    if (end >= m_unsent && end - m_unsent >= m_size) {
        m_target.StartWriteback(m_unsent, end - m_unsent);
        m_unsent = end;
    }
}

void BlockWriter::Flush() {
    SendBlock();
    Settle();
}

void BlockWriter::Seek(uint64_t pos) {
    Flush();
    m_target.Seek(pos);
    m_start = pos;
    m_unsent = std::min(m_unsent, pos);
}

uint64_t BlockWriter::Size() const {
    Settle();
    return std::max(m_target.Size(), Tell());
}

}  // namespace platform
