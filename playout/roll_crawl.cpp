// Rolls and crawls: the feeder keeps the device's scroll ring filled from the strip; the
// device moves the picture by itself on vertical sync.
#include <algorithm>
#include <optional>
#include <thread>
#include <vector>

#include "platform/byte_stream.h"
#include "platform/thread_priority.h"
#include "playout/transition_engine.h"
#include "render/run_length_decoder.h"

namespace {

struct SpeedRow {
    int step[10];
    int delay[10];
};

// Lines (roll) or columns (crawl) per move, and syncs skipped between moves, by level.
constexpr SpeedRow kRollSd{{1, 2, 2, 4, 6, 8, 10, 12, 14, 16}, {1, 1, 0, 0, 0, 0, 0, 0, 0, 0}};
constexpr SpeedRow kRollHd{{1, 1, 2, 3, 4, 5, 6, 7, 8, 9}, {1, 0, 0, 0, 0, 0, 0, 0, 0, 0}};
constexpr SpeedRow kCrawlSd{{1, 2, 3, 4, 6, 8, 10, 12, 14, 16}, {}};
constexpr SpeedRow kCrawlHd{{2, 4, 6, 8, 10, 12, 14, 16, 18, 20}, {}};

}  // namespace

int CTransitionEngine::SpeedToLevel(int speed) {
    return std::clamp((99 - speed) / 10, 0, 9);
}

void CTransitionEngine::SetSpeedLevel(int level) {
    level = std::clamp(level, 0, 9);
    m_nSpeedLevel.store(level);
    CFrameBuffer* device = m_output.device;
    if (!device) return;
    const bool hd = device->m_nStandard == 2;
    const SpeedRow& row =
        device->m_nScrollDir == 0 ? (hd ? kRollHd : kRollSd) : (hd ? kCrawlHd : kCrawlSd);
    device->SetScrollSpeed(row.step[level], row.delay[level]);
}

void CTransitionEngine::SetScrollPause(bool paused) {
    if (m_output.device) m_output.device->SetScrollPause(paused ? 1 : 0);
}

bool CTransitionEngine::Roll(const uint8_t* strip, size_t codedBytes, int rows, int speed,
                             bool runOut, const FeedStarted& started) {
    return Feed(strip, codedBytes, rows, speed, runOut, 0, started);
}

bool CTransitionEngine::Crawl(const uint8_t* strip, size_t codedBytes, int columns, int speed,
                              bool runOut, const FeedStarted& started) {
    return Feed(strip, codedBytes, columns, speed, runOut, 1, started);
}

bool CTransitionEngine::Feed(const uint8_t* strip, size_t codedBytes, int lines, int speed,
                             bool runOut, int direction, const FeedStarted& started) {
    CFrameBuffer* device = m_output.device;
    if (!device || !m_pOutput) return false;
    const bool roll = direction == 0;
    const int across = roll ? m_output.frame.cx : m_output.frame.cy;   // pixels per strip line
    const int through = roll ? m_output.frame.cy : m_output.frame.cx;  // lines to leave the frame
    lines = std::max(lines, 0);
    const int target = lines + (runOut ? through : 0);

    platform::MemoryView memory(strip, strip ? codedBytes : 0);
    CRunLengthFileReader reader(4, strip ? codedBytes : 0, memory);

    device->StartScroll(direction);
    SetSpeedLevel(SpeedToLevel(speed));
    // An abort of an earlier feed must not end this one.
    ClearAbort();
    if (started) started();
    // A device without a ring (null, NTV2) never gives room: nothing can be fed.
    if (target > 0 && device->GetScrollSpace() <= 0) {
        device->StopScroll();
        return false;
    }
    std::optional<platform::ScopedThreadPriority> priority;
    if (roll && m_output.multiInstance) priority.emplace(platform::ThreadPriority::TimeCritical);

    std::vector<DWORD> line(static_cast<size_t>(across));
    bool damaged = false;
    for (;;) {
        if (device->GetScrollPosition() >= target || IsAborted()) break;
        const int length = device->GetScrollLength();
        if (length < target && device->GetScrollSpace() > 0) {
            ScrollPoint at;
            device->GetScrollWritePos(&at);
            if (length < lines) {
                if (!reader.Decode(line.data(), across)) {
                    damaged = true;
                    break;
                }
            } else {
                std::fill(line.begin(), line.end(), 0);  // run-out: blank lines
            }
            if (m_output.deviceKind == 1) {
                if (roll)
                    device->WriteRect(at.x, at.y, 0, 0, across, 1, across, line.data());
                else
                    device->WriteRect(at.x, at.y, 0, 0, 1, across, 1, line.data());
            } else if (roll) {
                std::copy(line.begin(), line.end(), device->GetPixelAddress(at.x, at.y));
            } else {
                for (int y = 0; y < across; ++y) *device->GetPixelAddress(at.x, at.y + y) = line[y];
            }
            device->CommitScrollLine();
            continue;
        }
        // The ring is full (or everything is written): start the movement once it has filled.
        if (!device->m_bScrolling.load()) device->ResumeScroll();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    priority.reset();
    device->StopScroll();
    m_bOutputClear.store(device->GetScrollPosition() >= lines + through ? 1 : 0);
    return !damaged;
}
