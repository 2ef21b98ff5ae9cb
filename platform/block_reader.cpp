#include "platform/block_reader.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <system_error>

#include "platform/file_exception.h"

namespace platform {

// The source stands at m_blockStart + m_filled between calls, unless it is read ahead.
BlockReader::BlockReader(ByteStream& source, size_t blockSize, Ahead ahead)
    : m_source(source),
      m_block(std::make_shared_for_overwrite<uint8_t[]>(std::max<size_t>(blockSize, 1))),
      m_capacity(std::max<size_t>(blockSize, 1)),
      m_blockStart(source.Tell()),
      m_size(source.Size()),
      m_readAhead(ahead == Ahead::on) {}

void BlockReader::Write(const void*, size_t) {
    throw FileException(FileException::accessDenied, EBADF, {});
}

std::shared_ptr<const uint8_t> BlockReader::TakeShared(size_t n) {
    if (m_next == m_filled && n > 0) Refill();
    const uint8_t* p = Take(n);
    if (!p) return nullptr;
    m_lent = true;
    return std::shared_ptr<const uint8_t>(m_block, p);
}

FileSlice BlockReader::TakeLater(size_t n) {
    const uint64_t pos = Tell();
    if (!m_laterFile || n > m_size - std::min(m_size, pos)) return {};
    FileSlice slice{m_laterFile, pos};
    // Passed block by block: a seek would end the reading ahead.
    for (size_t left = n; left > 0;) {
        if (m_next == m_filled && !Refill()) break;  // the file shrank: the slice reads zeros
        const size_t step = std::min(left, m_filled - m_next);
        m_next += step;
        left -= step;
    }
    return slice;
}

bool BlockReader::Refill() {
    m_blockStart += m_filled;
    m_filled = m_next = 0;
    if (m_blockStart >= m_size) return false;
    if (m_ahead) {
        ReadAhead::Block next = m_ahead->Next();  // a failed read throws here
        if (!next.bytes) return false;
        --m_aheadHeld;
        // The reading ahead gets a block back while the blocks it holds do not cover the
        // rest: this one, unless it lent bytes.
        const uint64_t unread = m_size - std::min(m_size, m_blockStart + next.filled);
        if (unread > uint64_t{m_aheadHeld} * m_capacity) {
            m_ahead->GiveBack(m_lent ? std::make_shared_for_overwrite<uint8_t[]>(m_capacity)
                                     : std::move(m_block));
            ++m_aheadHeld;
        }
        m_block = std::move(next.bytes);
        m_lent = false;
        m_filled = next.filled;
        return true;
    }
    if (m_lent) {  // what the block lent stays as it is
        m_block = std::make_shared_for_overwrite<uint8_t[]>(m_capacity);
        m_lent = false;
    }
    const size_t want = static_cast<size_t>(std::min<uint64_t>(m_capacity, m_size - m_blockStart));
    m_filled = m_source.Read(m_block.get(), want);  // fewer when the source shrank meanwhile
    // The blocks after the first are read on a thread of their own while this one is taken
    // apart: the first is read here, so that nobody waits for the thread to start.
    if (m_readAhead && m_filled == want && m_size - m_blockStart > want) StartReadingAhead();
    return m_filled > 0;
}

void BlockReader::StartReadingAhead() {
    const uint64_t rest = m_size - (m_blockStart + m_filled);
    // No more blocks than the rest of the stream fills.
    m_aheadHeld =
        static_cast<size_t>(std::min<uint64_t>(kAheadBlocks, (rest + m_capacity - 1) / m_capacity));
    try {
        m_ahead = std::make_unique<ReadAhead>(m_source, m_size, m_capacity, m_aheadHeld);
    } catch (const std::system_error&) {
        m_readAhead = false;  // without a thread of its own, each block when it is wanted
    }
}

void BlockReader::StopReadingAhead(uint64_t pos) {
    m_readAhead = false;
    if (!m_ahead) return;
    m_ahead.reset();
    m_source.Seek(pos);
}

size_t BlockReader::Read(void* dst, size_t n) {
    auto* out = static_cast<uint8_t*>(dst);
    size_t done = 0;
    while (done < n) {
        if (m_next == m_filled) {
            const uint64_t pos = Tell();
            if (pos >= m_size) break;
            // What fills a block or more goes straight to its place.
            if (n - done >= m_capacity) {
                StopReadingAhead(pos);
                const size_t want = static_cast<size_t>(std::min<uint64_t>(n - done, m_size - pos));
                const size_t got = m_source.Read(out + done, want);
                done += got;
                m_blockStart = pos + got;
                m_filled = m_next = 0;
                if (got < want) break;
                continue;
            }
            if (!Refill()) break;
        }
        const size_t count = std::min(n - done, m_filled - m_next);
        std::memcpy(out + done, m_block.get() + m_next, count);
        m_next += count;
        done += count;
    }
    return done;
}

void BlockReader::Seek(uint64_t pos) {
    if (pos >= m_blockStart && pos - m_blockStart <= m_filled) {
        m_next = static_cast<size_t>(pos - m_blockStart);
        return;
    }
    StopReadingAhead(pos);
    m_source.Seek(pos);
    m_blockStart = pos;
    m_filled = m_next = 0;
}

}  // namespace platform
