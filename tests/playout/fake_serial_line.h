// A serial line in memory: what was written, queued reads, and a CTS input the test sets.
#pragma once

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/serial_line.h"

class FakeSerialLine : public platform::ISerialLine {
public:
    // Held by shared pointer, so the test can still read written, queue reads and set cts after
    // the line has gone to the code under test; each field is used under lock.
    struct Shared {
        std::mutex lock;
        std::condition_variable changed;
        std::vector<uint8_t> written;
        std::deque<std::vector<uint8_t>> reads;  // each entry is returned by one Read
        bool cts = false;
        // Counts every Read, also those that time out empty; WaitForReads waits on this count.
        int readCalls = 0;
        int drains = 0;
    };

    explicit FakeSerialLine(std::shared_ptr<Shared> shared) : m(std::move(shared)) {}

    void Write(const uint8_t* data, size_t size) override {
        std::lock_guard<std::mutex> lock(m->lock);
        m->written.insert(m->written.end(), data, data + size);
    }
    void Drain() override {
        std::lock_guard<std::mutex> lock(m->lock);
        ++m->drains;
    }
    size_t Read(uint8_t* buffer, size_t capacity, int timeoutMs) override {
        std::unique_lock<std::mutex> lock(m->lock);
        // Waits up to timeoutMs for a queued chunk, then notifies so that a WaitForReads caller
        // rechecks the count.
        m->changed.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                            [&] { return !m->reads.empty(); });
        ++m->readCalls;
        m->changed.notify_all();
        if (m->reads.empty()) return 0;
        std::vector<uint8_t> chunk = std::move(m->reads.front());
        m->reads.pop_front();
        // A chunk longer than capacity is cut to capacity and the rest is lost, because the whole
        // entry has been popped.
        const size_t n = std::min(capacity, chunk.size());
        std::copy_n(chunk.begin(), n, buffer);
        return n;
    }
    bool IsCtsSet() override {
        std::lock_guard<std::mutex> lock(m->lock);
        return m->cts;
    }
    using platform::ISerialLine::Write;

private:
    std::shared_ptr<Shared> m;
};

// Waits until the reader has made `turns` more reads after this call.
inline void WaitForReads(FakeSerialLine::Shared& s, int turns) {
    std::unique_lock<std::mutex> lock(s.lock);
    // The target counts from the reads made so far, so earlier reads never satisfy it; the wait
    // has no time limit.
    const int target = s.readCalls + turns;
    s.changed.wait(lock, [&] { return s.readCalls >= target; });
}
