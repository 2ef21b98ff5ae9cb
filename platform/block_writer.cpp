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
    const std::span<const uint8_t> piece(static_cast<const uint8_t*>(src), n);
    Failing([&] { PassOn({&piece, 1}, m_start); });
    m_start += n;
}

void BlockWriter::WriteKept(const void* src, size_t n) {
    // Small runs are cheaper copied than sent as pieces of their own.
    constexpr size_t kKeptAtLeast = 4096;
    constexpr size_t kMostPieces = 256;
    if (!m_behind || n < kKeptAtLeast) {
        Write(src, n);
        return;
    }
    CloseBlockPiece();
    m_pieces.emplace_back(static_cast<const uint8_t*>(src), n);
    m_kept += n;
    if (m_used + m_kept >= m_size || m_pieces.size() >= kMostPieces) SendBlock();
}

void BlockWriter::CloseBlockPiece() {
    if (m_used > m_pieceFrom)
        m_pieces.emplace_back(m_block.get() + m_pieceFrom, m_used - m_pieceFrom);
    m_pieceFrom = m_used;
}

void BlockWriter::SendBlock() {
    // The previous block has gone before another follows it; its error surfaces here.
    Settle();
    if (m_used == 0 && m_kept == 0) return;
    const uint64_t at = m_start;
    if (!m_behind) {
        const std::span<const uint8_t> piece(m_block.get(), m_used);
        m_start += m_used;
        m_used = 0;
        Failing([&] { PassOn({&piece, 1}, at); });
        return;
    }
    CloseBlockPiece();
    m_start += m_used + m_kept;
    m_used = m_pieceFrom = 0;
    m_kept = 0;
    // The pieces point into the block's memory, which goes behind with them.
    std::swap(m_block, m_behind);
    std::swap(m_pieces, m_behindPieces);
    m_pieces.clear();
    Failing([&] { m_background.Start([this, at] { PassOn(m_behindPieces, at); }); });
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

void BlockWriter::PassOn(std::span<const std::span<const uint8_t>> pieces, uint64_t at) {
    m_target.WriteGather(pieces);
    uint64_t end = at;
    for (const auto& piece : pieces) end += piece.size();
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
