// What the transition engine writes to on an open overlay board: the board itself and a
// staging image of the board's whole memory, through which every write goes by DMA.
#pragma once

#include <vector>

#include "devices/trimova_device.h"
#include "playout/transition_engine.h"

class BoardOutput {
public:
    explicit BoardOutput(CTrimova& device, double frameAspect = 1.0)
        : m_staging(static_cast<size_t>(device.m_nPitch) * device.m_nLines, 0) {
        m_output.device = &device;
        m_output.deviceKind = 1;
        m_output.staging = m_staging.data();
        m_output.frame = CSize(device.m_nWidth, device.m_nHeight);
        m_output.frameAspect = frameAspect;
    }
    BoardOutput(const BoardOutput&) = delete;
    BoardOutput& operator=(const BoardOutput&) = delete;
    const TransitionOutput& Output() const { return m_output; }

private:
    std::vector<DWORD> m_staging;
    TransitionOutput m_output;
};
