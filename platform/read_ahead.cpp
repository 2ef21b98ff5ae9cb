/*
 * A producer thread fills buffers taken from a free pool and queues them in order for Next, and
 * the consumer hands buffers back through GiveBack. One mutex and one condition variable guard
 * everything; m_taking and m_reading record which side waits, so a notify goes out only to a
 * waiter. A read error or a short stream ends the queue, and the error surfaces only after the
 * blocks ready before it.
 */
#include "platform/read_ahead.h"

#include <algorithm>
#include <utility>

#include "platform/byte_stream.h"

namespace platform {

ReadAhead::ReadAhead(ByteStream& source, uint64_t size, size_t blockSize, size_t depth)
    : m_source(source),
      m_size(size),
      m_blockSize(std::max<size_t>(blockSize, 1)),
      m_wakeAt(std::max<size_t>(depth / 2, 1)) {
    // A depth of 0 still yields one buffer, so the thread always has something to fill.
    for (size_t i = 0; i < std::max<size_t>(depth, 1); ++i)
        m_free.push_back(std::make_shared_for_overwrite<uint8_t[]>(m_blockSize));
    m_thread = std::thread([this] { Run(); });
}

ReadAhead::~ReadAhead() {
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_cv.notify_all();
    m_thread.join();
}

ReadAhead::Block ReadAhead::Next() {
    std::unique_lock lock(m_mutex);
    if (m_ready.empty() && !m_ended) {
        m_taking = true;
        m_cv.wait(lock, [this] { return !m_ready.empty() || m_ended; });
        m_taking = false;
    }
    if (m_ready.empty()) {
        if (m_error) std::rethrow_exception(m_error);
        return {};
    }
    Block block = std::move(m_ready.front());
    m_ready.pop_front();
    return block;
}

void ReadAhead::GiveBack(std::shared_ptr<uint8_t[]> bytes) {
    bool wake;
    {
        std::lock_guard lock(m_mutex);
        m_free.push_back(std::move(bytes));
        wake = m_reading && m_free.size() >= Wanted();
    }
    if (wake) m_cv.notify_all();
}

size_t ReadAhead::Wanted() const {
    // Blocks left, rounded up: with size 10000, position 4096 and block size 4096, rest is 2, so a
    // depth-8 reader (m_wakeAt 4) wakes with 2 free blocks instead of 4.
    const uint64_t rest = (m_size - std::min(m_pos, m_size) + m_blockSize - 1) / m_blockSize;
    return static_cast<size_t>(std::min<uint64_t>(m_wakeAt, rest));
}

void ReadAhead::Run() {
    std::unique_lock lock(m_mutex);
    m_pos = m_source.Tell();
    while (m_pos < m_size) {
        // It waits only when no buffer is free, and then until Wanted are free, so each single
        // GiveBack does not wake it for one read.
        if (m_free.empty() && !m_stop) {
            m_reading = true;
            m_cv.wait(lock, [this] { return m_free.size() >= Wanted() || m_stop; });
            m_reading = false;
        }
        if (m_stop) break;
        std::shared_ptr<uint8_t[]> into = std::move(m_free.front());
        m_free.pop_front();
        const uint64_t pos = m_pos;
        // The lock is dropped during Read so Next and GiveBack can run meanwhile; pos is copied
        // first and m_pos is advanced only after the read returns.
        lock.unlock();
        const size_t want = static_cast<size_t>(std::min<uint64_t>(m_blockSize, m_size - pos));
        size_t got = 0;
        std::exception_ptr error;
        try {
            got = m_source.Read(into.get(), want);
        } catch (...) {
            error = std::current_exception();
        }
        lock.lock();
        if (error) {
            m_error = error;
            break;
        }
        if (got == 0) break;  // the source shrank meanwhile
        m_ready.push_back({std::move(into), got});
        m_pos = pos + got;
        if (m_taking) m_cv.notify_all();
    }
    m_ended = true;
    if (m_taking) m_cv.notify_all();
}

}  // namespace platform
