// The frame an opened device reports, as one value: one expectation names the whole frame
// and a failure prints every number of it.
#pragma once

#include <ostream>

#include "devices/frame_buffer.h"

struct DeviceFrame {
    int width = 0, height = 0;
    int pitch = 0, lines = 0;  // the memory behind the frame
    int standard = 0;          // 0 NTSC, 1 PAL, 2 HD
    int frameRate = 0;
    bool operator==(const DeviceFrame&) const = default;
};

inline DeviceFrame FrameOf(const CFrameBuffer& d) {
    return {d.m_nWidth, d.m_nHeight, d.m_nPitch, d.m_nLines, d.m_nStandard, d.m_nFrameRate};
}

inline void PrintTo(const DeviceFrame& f, std::ostream* os) {
    *os << f.width << "x" << f.height << " in " << f.pitch << "x" << f.lines << ", standard "
        << f.standard << ", " << f.frameRate << " frames/s";
}
