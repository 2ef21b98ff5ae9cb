// The recorded fields of a simulated board: a ring of scan-out buffers allocated when the
// recording starts. The field clock fills one buffer per field and hands it on by moving an
// index; a reader copies or looks at the finished fields outside the board's lock. When the
// reader falls behind by the whole ring, later fields are not recorded (and counted) rather
// than the clock waiting for it.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

namespace platform::drivers {

// What the board scans out: the visible frame read from the latched display start. A
// recorded field reads each line at its raster time, so a write racing the beam shows.
struct ScanOut {
    int width = 0;
    int height = 0;
    uint32_t startAddress = 0;
    uint64_t field = 0;
    std::vector<uint32_t> pixels;  // width x height, top line first
};

class ScanOutRing {
public:
    static constexpr size_t kDefaultFields = 16;

    // Writer and reader both stopped: buffers for `fields` fields of the size.
    void Reset(int width, int height, size_t fields);
    // Frees the buffers (writer and reader stopped).
    void Release();

    // Writer (the field clock, under the board's lock): the buffer for the next field, or
    // null when every buffer still waits for the reader.
    ScanOut* Begin(int width, int height, uint32_t startAddress, uint64_t field);
    void Finish();  // the field begun last is complete

    // Reader: each finished field, oldest first, then their buffers are free again. Returns
    // how many there were.
    size_t Drain(const std::function<void(const ScanOut&)>& look);
    // Fields left out because the reader was a whole ring behind.
    uint64_t Overruns() const { return m_overruns.load(); }

private:
    std::vector<ScanOut> m_slots;
    std::atomic<uint64_t> m_written{0};  // fields finished by the writer
    std::atomic<uint64_t> m_read{0};     // fields the reader is done with
    std::atomic<uint64_t> m_overruns{0};
    std::mutex m_reader;  // one reader at a time; the writer never takes it
};

}  // namespace platform::drivers
