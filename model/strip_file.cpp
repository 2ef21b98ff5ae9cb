/*
 * Reads the strip header and tests coded strips against the packet format. Each packet is a
 * control byte whose low seven bits give 1 to 128 pixels, followed by that many pixels when the
 * top bit is clear, or by one repeated pixel when it is set.
 */
#include "model/strip_file.h"

#include <span>

#include "render/byte_cursor.h"

namespace {

constexpr uint64_t kMaxPacketPixels = 128;
constexpr uint64_t kPixelBytes = 4;
constexpr uint64_t kSmallestPacket = 1 + kPixelBytes;

}  // namespace

StripHeader ParseStripHeader(const uint8_t (&bytes)[kStripHeaderBytes]) {
    ByteCursor in{std::span<const uint8_t>(bytes)};
    StripHeader header;
    header.stampTime = in.I32();
    header.stampCounter = in.I32();
    header.lines = in.I32();
    return header;
}

std::array<uint8_t, 4> Int32Bytes(int32_t value) {
    const auto v = static_cast<uint32_t>(value);
    return {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v >> 16),
            static_cast<uint8_t>(v >> 24)};
}

bool StripLengthFits(int64_t lines, int lineLength, uint64_t codedBytes) {
    if (lines < 0 || lineLength < 0) return false;
    const uint64_t pixels = static_cast<uint64_t>(lines) * static_cast<uint64_t>(lineLength);
    // Example: 300 pixels need at least 3 packets, so 15 bytes, and at most 300 one-pixel packets
    // of 5 bytes, so 1500 bytes.
    const uint64_t fewestPackets = (pixels + kMaxPacketPixels - 1) / kMaxPacketPixels;
    return codedBytes >= fewestPackets * kSmallestPacket && codedBytes <= pixels * kSmallestPacket;
}

bool StripCodeIsWhole(const uint8_t* code, size_t length, int lines, int lineLength) {
    if (lines < 0 || lineLength < 0) return false;
    uint64_t missing = static_cast<uint64_t>(lines) * static_cast<uint64_t>(lineLength);
    size_t pos = 0;
    while (pos < length) {
        const uint8_t control = code[pos++];
        const uint64_t count = (control & 0x7Fu) + 1;
        const uint64_t bytes = control < 0x80 ? count * kPixelBytes : kPixelBytes;
        // Refuses a packet that claims more pixels than are still owed, or more bytes than are
        // left.
        if (count > missing || bytes > length - pos) return false;
        missing -= count;
        pos += bytes;
    }
    return missing == 0;
}
