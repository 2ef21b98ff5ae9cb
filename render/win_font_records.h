// The Windows font records: LOGFONTA (60 bytes, the document's font table) here, and
// TEXTMETRICA (56 bytes, the realised font's metrics) from render/text_metrics.h.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "render/text_metrics.h"

constexpr int kFaceNameSize = 32;  // LF_FACESIZE, terminator included

constexpr uint8_t ANSI_CHARSET = 0;
constexpr uint8_t DEFAULT_CHARSET = 1;
constexpr uint8_t HANGEUL_CHARSET = 129;
constexpr uint8_t FIXED_PITCH = 1;
constexpr uint8_t VARIABLE_PITCH = 2;
constexpr uint8_t FF_DONTCARE = 0x00;
constexpr uint8_t FF_ROMAN = 0x10;
constexpr uint8_t FF_SWISS = 0x20;
constexpr uint8_t FF_MODERN = 0x30;
constexpr int32_t FW_NORMAL = 400;
constexpr int32_t FW_BOLD = 700;

struct LOGFONTA {
    int32_t lfHeight = 0;
    int32_t lfWidth = 0;
    int32_t lfEscapement = 0;
    int32_t lfOrientation = 0;
    int32_t lfWeight = 0;
    uint8_t lfItalic = 0;
    uint8_t lfUnderline = 0;
    uint8_t lfStrikeOut = 0;
    uint8_t lfCharSet = 0;
    uint8_t lfOutPrecision = 0;
    uint8_t lfClipPrecision = 0;
    uint8_t lfQuality = 0;
    uint8_t lfPitchAndFamily = 0;
    char lfFaceName[kFaceNameSize] = {};

    // The face name up to its terminator (CP949 bytes).
    std::string_view FaceName() const;
    // Stores up to 31 bytes, never cutting a double-byte character in half.
    void SetFaceName(std::string_view cp949);
};
static_assert(sizeof(LOGFONTA) == 60);

constexpr size_t kLogFontBytes = 60;
using LogFontBytes = std::array<uint8_t, kLogFontBytes>;

// Little-endian, field by field, as the record sits in a file.
LogFontBytes LogFontToBytes(const LOGFONTA& lf);
// The face name is always terminated, whatever the bytes hold.
LOGFONTA LogFontFromBytes(const LogFontBytes& bytes);
