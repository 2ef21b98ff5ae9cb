// Devices for probe tests: an overlay-board stand-in that opens only on chosen boards.
#pragma once

#include <functional>
#include <set>
#include <vector>

#include "devices/device_probe.h"
#include "devices/null_frame_buffer.h"

// Shared by all the fakes of one probe. opens records every Open attempt in order, including the
// ones that fail, and destroyed counts destructor calls.
struct FakeBoardLog {
    std::vector<std::pair<const char*, int>> opens;  // class name, board
    int destroyed = 0;
};

class FakeBoardDevice : public CNullFrameBuffer {
public:
    FakeBoardDevice(const char* name, std::set<int> boards, FakeBoardLog* log)
        : m_name(name), m_boards(std::move(boards)), m_log(log) {}
    ~FakeBoardDevice() override { ++m_log->destroyed; }
    const char* GetClassName() const override { return m_name; }
    // Every attempt is logged before the board check. On a listed board it sizes the memory 1024
    // by 1024 and then reports a 720x486 frame with standard 0.
    int Open(int board, int reserved) override {
        m_log->opens.emplace_back(m_name, board);
        if (!m_boards.count(board)) return 0;
        // A board's memory is wider than its frame.
        if (!OpenSize(1024, 1024)) return 0;
        m_nWidth = 720;
        m_nHeight = 486;
        m_nStandard = 0;
        return 1;
    }

private:
    const char* m_name;
    std::set<int> m_boards;
    FakeBoardLog* m_log;
};

// Each call builds a new device, and the log pointer is copied into it. The log must therefore
// outlive every device, because each destructor increments it.
inline std::function<std::unique_ptr<CFrameBuffer>()> FakeFactory(const char* name,
                                                                  std::set<int> boards,
                                                                  FakeBoardLog* log) {
    return [=] { return std::make_unique<FakeBoardDevice>(name, boards, log); };
}
