// Reads a stream a block after another on a thread of its own, up to a few blocks ahead of
// the one who takes them: a reader taking a file apart waits for the disk, or the copy out
// of the page cache, only at the start. The source is the thread's alone until it is gone.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>

namespace platform {

class ByteStream;

class ReadAhead {
public:
    struct Block {
        std::shared_ptr<uint8_t[]> bytes;
        size_t filled = 0;  // 0 at the end
    };
    // Reads from the source's position up to size. Throws std::system_error, with nothing
    // started, when the thread cannot be made.
    ReadAhead(ByteStream& source, uint64_t size, size_t blockSize, size_t depth);
    // Stops the reading; the source stands somewhere after where it started.
    ~ReadAhead();
    ReadAhead(const ReadAhead&) = delete;
    ReadAhead& operator=(const ReadAhead&) = delete;

    // The next block, waiting for it; rethrows what its read threw, then ends.
    Block Next();
    // A block whose bytes nobody keeps, for a later read.
    void GiveBack(std::shared_ptr<uint8_t[]> bytes);

private:
    void Run();
    // Free blocks worth waking the thread for: enough for the rest of the stream, or half.
    size_t Wanted() const;

    ByteStream& m_source;
    const uint64_t m_size;
    const size_t m_blockSize;
    // A thread that ran out of blocks is woken when this many are free again, not for each
    // (or fewer, enough for the rest).
    const size_t m_wakeAt;
    std::mutex m_mutex;
    std::condition_variable m_cv;
    // Under the mutex:
    std::deque<std::shared_ptr<uint8_t[]>> m_free;  // blocks for the thread to fill
    std::deque<Block> m_ready;                      // filled, in order
    std::exception_ptr m_error;                     // after the ready blocks
    uint64_t m_pos = 0;                             // where the thread reads next
    bool m_ended = false;                           // nothing more will be ready
    bool m_stop = false;
    bool m_taking = false;   // Next waits
    bool m_reading = false;  // the thread waits for a free block
    std::thread m_thread;    // last: started when everything else is there
};

}  // namespace platform
