// A page's resident clock, kept on air across later pages: its own worker saves the frame
// on air as the background and rewrites the whole frame once a second as that background
// plus the clock, and puts the background back when it is stopped. The playout engine stops
// it around every transition.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <ctime>
#include <memory>
#include <mutex>
#include <thread>

#include "devices/frame_buffer.h"
#include "platform/geometry.h"
#include "platform/local_clock.h"

class CClockObject;
class CRenderCanvas;
class CResidentClockObject;

class CResidentClock {
public:
    // The command word the worker follows.
    enum Command : int { kNone = 0, kQuit = 1, kRun = 2, kStop = 3 };

    // Clones the object (no page), builds its frame-size canvas and starts the worker idle.
    // A null device means the current output device, looked up at every frame copy.
    explicit CResidentClock(const CResidentClockObject& clock, CFrameBuffer* device = nullptr,
                            LocalClock& time = LocalClock::System());
    // Stops the clock, ends and joins the worker, frees the clone.
    ~CResidentClock();
    CResidentClock(const CResidentClock&) = delete;
    CResidentClock& operator=(const CResidentClock&) = delete;

    // Puts the clock on air over the frame on air now; nothing when it already runs.
    // Returns once the worker has saved that frame (or could not, and stays off).
    void Start();
    // Returns only after the background is back on air; nothing when the clock is off.
    void Stop();
    // The output was cleared: while the clock runs, its saved background becomes black and
    // the frame is rewritten at once as black plus the clock on show. False when the clock
    // is off (the caller blacks the device itself; the next start saves the black frame).
    bool ClearBackground();
    bool IsRunning() const { return m_running.load() != 0; }

    // The visible frame of the device into a bottom-up frame-size buffer (device line y to
    // buffer row height - 1 - y), and back.
    void SaveFrame(DWORD* buffer) const;
    void RestoreFrame(const DWORD* buffer) const;

private:
    void Worker();
    // One start: saves the background, ticks until told otherwise, restores it.
    void RunClock();
    // Wakes the Start that is waiting for the worker to take its command.
    void AcknowledgeStart();
    CFrameBuffer* Device() const;
    // The part of the frame both the buffer and the device's frame memory hold.
    CSize CopyableSize(const CFrameBuffer& device) const;
    // Canvas := saved background; then, with a time, the clock drawn for it on top.
    void PaintCanvas(const std::tm* time);
    // Paints the canvas for the current time + 1 s, the value shown at the next second.
    void PaintNextSecond();

    std::unique_ptr<CClockObject> m_clock;
    std::unique_ptr<CRenderCanvas> m_canvas;
    const CSize m_size;
    CFrameBuffer* const m_device;
    LocalClock& m_time;

    std::atomic<int> m_command{kNone};
    // Set from the start taken by the worker until the background is back on air.
    std::atomic<int> m_running{0};

    // The event (auto-reset) and the start acknowledgements, under m_lock.
    std::mutex m_lock;
    std::condition_variable m_wake;
    std::condition_variable m_changed;
    bool m_signalled = false;
    uint64_t m_startsTaken = 0;

    // The background, the canvas and the clock, shared by the worker and ClearBackground.
    // While the lock is free and a background is held, the canvas holds the background
    // plus the clock drawn for m_next.
    std::mutex m_frameLock;
    std::unique_ptr<DWORD[]> m_background;
    std::tm m_next{};
    std::tm m_shown{};
    bool m_hasShown = false;

    // Last: started once everything it uses exists, joined before any of it goes.
    std::thread m_worker;
};
