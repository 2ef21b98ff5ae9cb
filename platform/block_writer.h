// Gathers the many small writes of an archive into large blocks for a file. Each block goes
// to the file whole and is set on its way to the disk while the next one fills, so that the
// sync before a file replaces another has little left to wait for. Writes as large as a
// block go straight through. With write-behind, bytes the caller keeps until the flush go
// with the block from where they lie, uncopied.
#pragma once

#include <cstring>
#include <exception>
#include <memory>
#include <span>
#include <vector>

#include "platform/background_job.h"
#include "platform/byte_stream.h"

namespace platform {

class BlockWriter final : public ByteStream {
public:
    static constexpr size_t kBlockSize = size_t{1} << 20;
    enum class Behind { off, on };
    // The target outlives the writer; writing starts at its position. With write-behind a
    // full block goes to the target on a thread of its own while the next one fills, and
    // nothing else may use the target until the writer is gone.
    explicit BlockWriter(ByteStream& target, size_t blockSize = kBlockSize,
                         Behind behind = Behind::off);
    // Whatever was not flushed is dropped: an unfinished write is abandoned anyway.
    ~BlockWriter() override = default;
    BlockWriter(const BlockWriter&) = delete;
    BlockWriter& operator=(const BlockWriter&) = delete;

    size_t Read(void* dst, size_t n) override;  // throws: write only
    void Write(const void* src, size_t n) override {
        if (n <= m_size - m_used) {
            if (n > 0) std::memcpy(m_block.get() + m_used, src, n);
            m_used += n;
            return;
        }
        WriteBeyond(src, n);
    }
    // Writes n bytes that the caller leaves as they are until the next Flush: with
    // write-behind they go from where they lie instead of being copied.
    void WriteKept(const void* src, size_t n);
    uint64_t Tell() const override { return m_start + m_kept + m_used; }
    void Seek(uint64_t pos) override;
    uint64_t Size() const override;
    // Writes the gathered bytes to the target; rethrows what a write behind threw.
    void Flush() override;

private:
    void WriteBeyond(const void* src, size_t n);
    // Sends the gathered bytes on, behind when write-behind is on.
    void SendBlock();
    // Waits for the block written behind. A failed write fails every later flush too: the
    // bytes it held are gone.
    void Settle() const;
    // Runs a write, keeping what it threw for the later calls.
    template <class F>
    void Failing(F&& write) const;
    // Writes the pieces, whose bytes belong from target position `at` on, and starts the
    // writing-out of what the target holds but has not yet sent on.
    void PassOn(std::span<const std::span<const uint8_t>> pieces, uint64_t at);
    // Ends the batch's run of block bytes that follow the last kept bytes.
    void CloseBlockPiece();

    using Pieces = std::vector<std::span<const uint8_t>>;

    ByteStream& m_target;
    std::unique_ptr<uint8_t[]> m_block;
    std::unique_ptr<uint8_t[]> m_behind;  // the block being written behind
    size_t m_size;
    size_t m_used = 0;
    // With write-behind, the batch to send: runs of the block and kept bytes, in order. The
    // block's bytes from m_pieceFrom on are not in it yet.
    Pieces m_pieces;
    Pieces m_behindPieces;  // the batch being written behind
    size_t m_pieceFrom = 0;
    uint64_t m_kept = 0;  // kept bytes in the batch
    uint64_t m_start;     // target position of the block's first byte
    uint64_t m_unsent;    // target position from which writing-out has not started
    mutable std::exception_ptr m_failed;
    mutable BackgroundJob m_background;  // last: waited for before the blocks go
};

}  // namespace platform
