/*
 * Converts LOGFONTA records to and from their 60-byte little-endian file layout, and reads or
 * writes the CP949 face name inside its 32-byte array. The five LONGs sit at offsets 0 to 16, the
 * eight byte fields at 20 to 27 and the face name at 28. The byte form therefore does not depend
 * on host byte order or struct padding.
 */
#include "render/win_font_records.h"

#include <cstring>

#include "platform/cp949.h"

namespace {

// Stores the two's-complement value low byte first, so -1 becomes FF FF FF FF.
void PutLong(uint8_t* p, int32_t v) {
    const auto u = static_cast<uint32_t>(v);
    p[0] = static_cast<uint8_t>(u);
    p[1] = static_cast<uint8_t>(u >> 8);
    p[2] = static_cast<uint8_t>(u >> 16);
    p[3] = static_cast<uint8_t>(u >> 24);
}

int32_t GetLong(const uint8_t* p) {
    // The top byte is widened to unsigned before the 24-bit shift, so a byte of 0x80 or more does
    // not shift into the sign bit of a plain int.
    return static_cast<int32_t>(p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24);
}

}  // namespace

std::string_view LOGFONTA::FaceName() const {
    return std::string_view(lfFaceName, strnlen(lfFaceName, kFaceNameSize));
}

void LOGFONTA::SetFaceName(std::string_view cp949) {
    size_t n = 0;
    while (n < cp949.size()) {
        // A CP949 lead byte takes its trail byte with it. If the lead byte is the last byte of the
        // input, it counts alone.
        const size_t step =
            platform::cp949::IsLeadByte(static_cast<uint8_t>(cp949[n])) && n + 1 < cp949.size() ? 2
                                                                                                : 1;
        // Stops before any character that would pass 31 bytes, so slot 31 stays a zero terminator.
        // For example, 30 single bytes followed by a lead byte keep only the 30.
        if (n + step > kFaceNameSize - 1) break;
        n += step;
    }
    std::memset(lfFaceName, 0, sizeof lfFaceName);
    std::memcpy(lfFaceName, cp949.data(), n);
}

LogFontBytes LogFontToBytes(const LOGFONTA& lf) {
    LogFontBytes b{};
    PutLong(&b[0], lf.lfHeight);
    PutLong(&b[4], lf.lfWidth);
    PutLong(&b[8], lf.lfEscapement);
    PutLong(&b[12], lf.lfOrientation);
    PutLong(&b[16], lf.lfWeight);
    const uint8_t bytes[8] = {lf.lfItalic,  lf.lfUnderline,     lf.lfStrikeOut,
                              lf.lfCharSet, lf.lfOutPrecision,  lf.lfClipPrecision,
                              lf.lfQuality, lf.lfPitchAndFamily};
    std::memcpy(&b[20], bytes, sizeof bytes);
    std::memcpy(&b[28], lf.lfFaceName, kFaceNameSize);
    return b;
}

LOGFONTA LogFontFromBytes(const LogFontBytes& b) {
    LOGFONTA lf;
    lf.lfHeight = GetLong(&b[0]);
    lf.lfWidth = GetLong(&b[4]);
    lf.lfEscapement = GetLong(&b[8]);
    lf.lfOrientation = GetLong(&b[12]);
    lf.lfWeight = GetLong(&b[16]);
    lf.lfItalic = b[20];
    lf.lfUnderline = b[21];
    lf.lfStrikeOut = b[22];
    lf.lfCharSet = b[23];
    lf.lfOutPrecision = b[24];
    lf.lfClipPrecision = b[25];
    lf.lfQuality = b[26];
    lf.lfPitchAndFamily = b[27];
    // Copies 31 bytes and forces the last slot to zero.
    std::memcpy(lf.lfFaceName, &b[28], kFaceNameSize - 1);
    lf.lfFaceName[kFaceNameSize - 1] = 0;
    return lf;
}
