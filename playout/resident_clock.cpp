/*
 * Runs a resident clock on its own worker thread over whatever frame is on air. Start posts kRun
 * and waits for AcknowledgeStart. RunClock calls that after saving the device frame as the
 * background. It then keeps a canvas holding the background plus the next second's value, and
 * copies that canvas onto the device as each second begins. Stop posts kStop and waits until the
 * worker has put the background back and cleared m_running at the top of its loop. m_lock guards
 * the command handshake. m_frameLock guards the background, canvas and shown values against
 * ClearBackground, and the worker releases it only while polling.
 */
#include "playout/resident_clock.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <new>

#include "devices/frame_geometry.h"
#include "model/clock_object.h"
#include "model/page_command.h"
#include "platform/thread_priority.h"
#include "render/render_canvas.h"

namespace {

// How often the worker looks for the change of the second.
constexpr int kPollMilliseconds = 5;

}  // namespace

CResidentClock::CResidentClock(const CResidentClockObject& clock, CFrameBuffer* device,
                               LocalClock& time)
    : m_size(std::max(g_frameSize.cx, 0), std::max(g_frameSize.cy, 0)),
      m_device(device),
      m_time(time) {
    // Attribute copies are shared through marks left on the source's attributes; stale
    // marks from an earlier clone would hand this clone attributes that are gone.
    const_cast<CResidentClockObject&>(clock).DoCommand(CMD_RESET_MARKS, 0);
    m_clock.reset(static_cast<CClockObject*>(clock.Clone(nullptr)));
    m_canvas = std::make_unique<CRenderCanvas>(m_size, g_canvasMargin);
    // Started last in the body: the worker first waits on m_wake with m_running at 0, and touches
    // the canvas and the clone only after a kRun.
    m_worker = std::thread(&CResidentClock::Worker, this);
}

CResidentClock::~CResidentClock() {
    // Stopping first puts the background back on air before the worker is told to quit. The worker
    // then sees kQuit at its next wait and returns, so join ends.
    Stop();
    {
        std::lock_guard lock(m_lock);
        m_command = kQuit;
        m_signalled = true;
    }
    m_wake.notify_all();
    m_worker.join();
}

void CResidentClock::Start() {
    std::unique_lock lock(m_lock);
    if (m_running.load()) return;
    // The wait ends when the worker bumps m_startsTaken. It does that both after a successful save
    // and when the background cannot be allocated, so Start returns in either case.
    const uint64_t taken = m_startsTaken;
    m_command = kRun;
    m_signalled = true;
    m_wake.notify_all();
    m_changed.wait(lock, [&] { return m_startsTaken != taken; });
}

void CResidentClock::Stop() {
    std::unique_lock lock(m_lock);
    if (!m_running.load()) return;
    // No wake is posted here: the worker is inside RunClock polling m_command and leaves within
    // one poll interval. m_running drops to 0 only after the background has been restored.
    m_command = kStop;
    m_changed.wait(lock, [&] { return m_running.load() == 0; });
}

bool CResidentClock::ClearBackground() {
    // Holding m_frameLock means this runs only while the worker is polling between seconds, never
    // during a tick's copy or repaint.
    std::lock_guard frame(m_frameLock);
    if (!m_background) return false;
    std::fill_n(m_background.get(), static_cast<size_t>(m_size.cx) * m_size.cy, 0);
    // Black plus the value on show now, then the canvas as the worker expects it.
    PaintCanvas(m_hasShown ? &m_shown : nullptr);
    RestoreFrame(m_canvas->GetImage(0).GetBits());
    PaintCanvas(&m_next);
    return true;
}

CFrameBuffer* CResidentClock::Device() const {
    return m_device ? m_device : g_outputDevice;
}

CSize CResidentClock::CopyableSize(const CFrameBuffer& device) const {
    CSize size = m_size;
    // A non-positive device dimension counts as unknown and keeps the frame size. Example: a
    // 720x576 frame on a 720x480 device copies 480 lines, and buffer rows 0 to 95 are left as they
    // were.
    if (device.m_nWidth > 0) size.cx = std::min(size.cx, device.m_nWidth);
    if (device.m_nHeight > 0) size.cy = std::min(size.cy, device.m_nHeight);
    return size;
}

void CResidentClock::SaveFrame(DWORD* buffer) const {
    const CFrameBuffer* device = Device();
    if (!device || !device->m_pFrameMemory) return;
    const CSize size = CopyableSize(*device);
    for (int y = 0; y < size.cy; ++y)
        std::memcpy(buffer + static_cast<size_t>(m_size.cy - 1 - y) * m_size.cx,
                    device->GetPixelAddress(0, y), size.cx * sizeof(DWORD));
}

void CResidentClock::RestoreFrame(const DWORD* buffer) const {
    const CFrameBuffer* device = Device();
    if (!device || !device->m_pFrameMemory) return;
    const CSize size = CopyableSize(*device);
    for (int y = 0; y < size.cy; ++y)
        std::memcpy(device->GetPixelAddress(0, y),
                    buffer + static_cast<size_t>(m_size.cy - 1 - y) * m_size.cx,
                    size.cx * sizeof(DWORD));
}

void CResidentClock::PaintCanvas(const std::tm* time) {
    // The canvas image is bottom-up at frame size, like the background.
    std::copy_n(m_background.get(), static_cast<size_t>(m_size.cx) * m_size.cy,
                m_canvas->GetImage(0).GetBits());
    if (!time) return;
    m_canvas->GetImage(0).InvalidateFrame();
    m_clock->DrawTimeDirect(*m_canvas, *time);
}

void CResidentClock::PaintNextSecond() {
    m_next = LocalClock::Later(m_time.Now(), 1);
    PaintCanvas(&m_next);
}

void CResidentClock::AcknowledgeStart() {
    {
        std::lock_guard lock(m_lock);
        // Bumped under m_lock so the waiting Start cannot miss it between its check and its wait.
        ++m_startsTaken;
    }
    m_changed.notify_all();
}

void CResidentClock::Worker() {
    platform::SetCurrentThreadPriority(platform::ThreadPriority::AboveNormal);
    for (;;) {
        int command;
        {
            std::unique_lock lock(m_lock);
            // Each return here, at first or after a run, clears m_running and wakes any Stop
            // waiting on m_changed.
            m_running = 0;
            m_changed.notify_all();
            // Only Start and the destructor set m_signalled. A kStop posted when no run is active
            // leaves the worker asleep here.
            m_wake.wait(lock, [&] { return m_signalled; });
            m_signalled = false;
            command = m_command.load();
            if (command == kRun) m_running = 1;
        }
        if (command == kQuit) return;
        if (command == kRun) RunClock();
    }
}

void CResidentClock::RunClock() {
    // Allocated with nothrow, so a frame-size buffer that cannot be had ends this run without
    // throwing out of the worker.
    std::unique_ptr<DWORD[]> background(new (std::nothrow)
                                            DWORD[static_cast<size_t>(m_size.cx) * m_size.cy]);
    if (!background) {
        // No clock this time; the start still returns.
        AcknowledgeStart();
        return;
    }
    std::unique_lock frame(m_frameLock);
    SaveFrame(background.get());
    m_background = std::move(background);
    // No value has been shown yet, so a ClearBackground before the first tick paints plain black.
    m_hasShown = false;
    AcknowledgeStart();
    try {
        // Example: at 12:00:05.3, second is 5 and the canvas is painted for 12:00:06. The poll
        // below runs until tm_sec leaves 5, and then that canvas goes on air.
        int second = m_time.Now().tm_sec;
        PaintNextSecond();
        while (m_command.load() == kRun) {
            // Unlocked while polling so that ClearBackground is not held off for up to a second.
            frame.unlock();
            for (std::tm now = m_time.Now(); now.tm_sec == second && m_command.load() == kRun;
                 now = m_time.Now())
                m_time.Sleep(kPollMilliseconds);
            frame.lock();
            // A stop that arrives during the poll skips the pending copy, so the background goes
            // straight back.
            if (m_command.load() != kRun) break;
            // The new second has begun: show its value, then prepare the next one.
            RestoreFrame(m_canvas->GetImage(0).GetBits());
            m_shown = m_next;
            m_hasShown = true;
            // Seconds missed while late are skipped, not replayed.
            second = m_time.Now().tm_sec;
            PaintNextSecond();
        }
    } catch (const std::exception&) {
        // A clock that cannot be drawn leaves the air; the background goes back below.
        if (!frame.owns_lock()) frame.lock();
    }
    // Reached after a stop or a drawing failure, with m_frameLock held. The device gets the saved
    // frame back, and no background is held until the next start.
    RestoreFrame(m_background.get());
    m_background.reset();
}
