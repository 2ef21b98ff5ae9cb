// Reads a stream through a block in memory: an archive takes its small values in place from
// the block, and the block is refilled a large read at a time, so that a file is neither
// read value by value nor copied whole into memory first. The size is taken at the start:
// the stream is read as it was then. Bytes a reader wants to keep as they lie may be lent
// out of the block; the reader then reads on into a new block.
#pragma once

#include <memory>

#include "platform/byte_stream.h"
#include "platform/file_slice.h"
#include "platform/read_ahead.h"

namespace platform {

class BlockReader final : public ByteStream {
public:
    static constexpr size_t kBlockSize = size_t{256} << 10;
    // Ahead: the blocks are read on a thread of their own, a few ahead of the one taken
    // apart; a failed read comes out where its bytes are wanted. The source is then touched
    // only by the reader until it is gone. A seek out of the block ends the reading ahead.
    enum class Ahead { off, on };
    static constexpr size_t kAheadBlocks = 8;
    // The source outlives the reader; reading starts at its position.
    explicit BlockReader(ByteStream& source, size_t blockSize = kBlockSize,
                         Ahead ahead = Ahead::off);
    BlockReader(const BlockReader&) = delete;
    BlockReader& operator=(const BlockReader&) = delete;

    size_t Read(void* dst, size_t n) override;
    void Write(const void* src, size_t n) override;  // throws: read only
    uint64_t Tell() const override { return m_blockStart + m_next; }
    void Seek(uint64_t pos) override;
    uint64_t Size() const override { return m_size; }
    // The next n bytes in place when the block holds them, the position moved past them;
    // null, the position kept, otherwise (Read then refills).
    const uint8_t* Take(size_t n) {
        if (n > m_filled - m_next) return nullptr;
        const uint8_t* p = m_block.get() + m_next;
        m_next += n;
        return p;
    }
    // The bytes of the block after the position, in place; the position is kept.
    std::span<const uint8_t> Peek() const { return {m_block.get() + m_next, m_filled - m_next}; }
    // Like Take (an emptied block refilled first), but the bytes stay where they are for as
    // long as the result is kept: a block that lent bytes is never filled again. What stays
    // in memory is at most the blocks read, the stream's size.
    std::shared_ptr<const uint8_t> TakeShared(size_t n);
    // The file that is the source, shared, for bytes better read from it when wanted than
    // kept in memory: see TakeLater. Positions are the file's own.
    void SetLaterFile(std::shared_ptr<const File> file) { m_laterFile = std::move(file); }
    // Where the next n bytes lie in that file, the position moved past them without keeping
    // them: the blocks go on being reused. Empty, the position kept, without a later file or
    // when fewer than n bytes are left.
    FileSlice TakeLater(size_t n);

private:
    // Reads the next block from the source, or takes the one read ahead; false at the end.
    bool Refill();
    // Starts reading the blocks after the one just read on a thread of their own.
    void StartReadingAhead();
    // Ends the reading ahead: the source stands at pos again.
    void StopReadingAhead(uint64_t pos);

    ByteStream& m_source;
    std::shared_ptr<uint8_t[]> m_block;
    size_t m_capacity;
    bool m_lent = false;    // the block lent bytes: the next fill goes into a new one
    size_t m_filled = 0;    // bytes of the block that hold data
    size_t m_next = 0;      // the next of them to hand out
    uint64_t m_blockStart;  // source position of the block's first byte
    uint64_t m_size;
    bool m_readAhead;
    std::unique_ptr<ReadAhead> m_ahead;
    std::shared_ptr<const File> m_laterFile;
    size_t m_aheadHeld = 0;  // blocks the reading ahead has, filled or to fill
};

}  // namespace platform
