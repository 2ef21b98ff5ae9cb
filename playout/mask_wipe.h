// The grey-mask wipe: a grey picture scaled to the frame decides when each pixel is
// revealed, grey level k at step k of 256. The frame's pixels are kept as runs of equal grey
// per line, one list per level, each run packed as line << 20 | x << 8 | (length - 1)
// (at most 256 pixels) and each list ended by 0xFFFFFFFF.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/geometry.h"

class CMaskWipe {
public:
    static constexpr uint32_t kEndOfList = 0xFFFFFFFFu;
    static constexpr int kSteps = 256;

    // Area-averages the low byte of 32-bit pixels (rows top-down) to width x height, in
    // sixteenths of a source pixel.
    static std::vector<uint8_t> ScaleGrey(const uint32_t* pixels, int srcWidth, int srcHeight,
                                          int width, int height);
    // Sorts a grey plane into the per-level run lists.
    void BuildRuns(const std::vector<uint8_t>& grey, int width, int height);

    // The runs of level k (ending with kEndOfList).
    const std::vector<uint32_t>& Runs(int level) const {
        return m_runs[static_cast<size_t>(level)];
    }
    static int RunLine(uint32_t run) { return static_cast<int>(run >> 20); }
    static int RunX(uint32_t run) { return static_cast<int>((run >> 8) & 0xFFF); }
    static int RunLength(uint32_t run) { return static_cast<int>(run & 0xFF) + 1; }

    // The file the runs were made from (a new name makes the owner load again).
    const std::string& FileName() const { return m_fileName; }
    void SetFileName(std::string name) { m_fileName = std::move(name); }
    bool HasRuns() const { return m_built; }

private:
    std::array<std::vector<uint32_t>, 256> m_runs;
    std::string m_fileName;
    bool m_built = false;
};
