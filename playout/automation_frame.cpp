/*
 * Gives each command code its parameter count, which the receiver uses to size frames, and builds
 * outgoing frames.
 */
#include "playout/automation_frame.h"

namespace automation {

int ParameterCount(uint8_t code) {
    switch (code) {
        case kStatus:
        case kStopRange:
        case kTakeOut:
        case kClear:
            return 0;
        case kPrepare:
            return 1;
        case kTakeIn:
        case kCutIn:
            return 2;
        case kPlayRange:
            return 4;
        // Reply codes and unknown codes give -1, which the receiver treats as a framing error.
        default:
            return -1;
    }
}

// For example, code 0x20, sequence 5 and value 3 give 20 05 03 00, checksum 28, then FF FF FF FF.
std::vector<uint8_t> BuildFrame(uint8_t code, uint8_t sequence, const std::vector<int>& values) {
    std::vector<uint8_t> frame{code, sequence};
    for (int v : values) {
        // Values are cut to 16 bits, low byte first.
        frame.push_back(static_cast<uint8_t>(v & 0xFF));
        frame.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
    }
    unsigned sum = 0;
    for (uint8_t b : frame) sum += b;
    frame.push_back(static_cast<uint8_t>(sum & 0xFF));
    frame.insert(frame.end(), 4, 0xFF);
    return frame;
}

}  // namespace automation
