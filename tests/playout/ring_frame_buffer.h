// A device with a scroll ring in memory for feeder tests: lines (or columns) are written
// below (or right of) the frame; a ticking thread moves them into view at "field" rate,
// step lines every delay + 1 ticks, and records each line as it comes into view.
#pragma once

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

#include "devices/frame_buffer.h"
#include "support/stub_frame_buffer.h"

class RingFrameBuffer final : public StubFrameBuffer {
public:
    static constexpr int kCapacity = 200;

    RingFrameBuffer(int width, int height, int standard) {
        m_nWidth = width;
        m_nHeight = height;
        m_nStandard = standard;
        m_nPitch = 2048;
        m_nLines = 2048;
        memory.assign(static_cast<size_t>(m_nPitch) * m_nLines, 0);
        m_pFrameMemory = memory.data();
        m_bOpened = 1;
    }
    ~RingFrameBuffer() override { StopTicking(); }

    void WriteRect(int dx, int dy, int sx, int sy, int w, int h, int stride,
                   const DWORD* src) override {
        ++dmaWrites;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                memory[dx + x + static_cast<size_t>(dy + y) * m_nPitch] =
                    src[sx + x + static_cast<size_t>(sy + y) * stride];
    }

    // Ring slot of line n: rows below the frame (roll) or columns right of it (crawl).
    ScrollPoint* GetScrollWritePos(ScrollPoint* out) override {
        const int slot = m_nScrollLength.load() % kCapacity;
        *out = m_nScrollDir == 0 ? ScrollPoint{0, 600 + slot} : ScrollPoint{1000 + slot, 0};
        return out;
    }
    int GetScrollSpace() override {
        return hasRing ? kCapacity + m_nScrollPos.load() - m_nScrollLength.load() : 0;
    }

    // One field: moves the picture when it is due.
    void Tick() {
        if (!m_bScrolling.load() || m_bScrollPaused.load()) return;
        if (m_skip > 0) {
            --m_skip;
            return;
        }
        const int pos = m_nScrollPos.load();
        const int n = std::min(m_nScrollStep.load(), m_nScrollLength.load() - pos);
        if (n <= 0) return;
        std::lock_guard<std::mutex> lock(shownMutex);
        for (int i = 0; i < n; ++i) {
            const int slot = (pos + i) % kCapacity;
            std::vector<DWORD> l;
            if (m_nScrollDir == 0)
                l.assign(&memory[static_cast<size_t>(600 + slot) * m_nPitch],
                         &memory[static_cast<size_t>(600 + slot) * m_nPitch + m_nWidth]);
            else
                for (int y = 0; y < m_nHeight; ++y)
                    l.push_back(memory[1000 + slot + static_cast<size_t>(y) * m_nPitch]);
            shown.push_back(std::move(l));
        }
        m_nScrollPos.store(pos + n);
        ++moves;
        m_skip = m_nScrollDelay.load();
    }
    void StartTicking() {
        m_ticking = true;
        m_ticker = std::thread([this] {
            while (m_ticking.load()) {
                Tick();
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            }
        });
    }
    void StopTicking() {
        m_ticking = false;
        if (m_ticker.joinable()) m_ticker.join();
    }

    std::vector<DWORD> memory;
    bool hasRing = true;
    std::mutex shownMutex;
    std::vector<std::vector<DWORD>> shown;  // lines in the order they came into view
    std::atomic<int> dmaWrites{0}, moves{0};

private:
    std::atomic<bool> m_ticking{false};
    std::thread m_ticker;
    int m_skip = 0;
};
