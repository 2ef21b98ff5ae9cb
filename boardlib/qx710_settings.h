// The capture board's two settings blocks, their defaults, the 70-byte settings record and
// the parameter file that keeps them.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

// Input block: standard, input and the levels of each input (36 bytes, little-endian).
struct QX710Settings {
    int32_t standard = 0;     // 0 NTSC, 1 PAL
    int32_t decoderMode = 0;  // passed to the decoder with the standard
    int32_t input = 0;        // 0 composite, 1 S-Video, 2 YUV, 3 digital
    int8_t compContrast = 0;
    uint8_t compBrightness = 0;
    int8_t compSaturation = 0;
    uint8_t compHue = 0;
    uint8_t unused16[4] = {};
    uint8_t yuvInternalBrightness = 0;  // YUV brightness while the genlock source is internal
    uint8_t unused21[3] = {};
    int32_t hpll = 0;  // 1 VTR, 0 TV
    int8_t yuvContrast = 0;
    uint8_t yuvBrightness = 0;
    int8_t yuvSaturation = 0;
    uint8_t yuvHue = 0;
    int8_t svContrast = 0;
    uint8_t svBrightness = 0;
    int8_t svSaturation = 0;
    uint8_t svHue = 0;

    // Every byte but the standard; levelDefaults is bit 12 of the board's identification.
    void SetDefaults(bool levelDefaults);
    bool operator==(const QX710Settings&) const = default;
};

// Output block: timing per output, formats, genlock and mixing (100 bytes, little-endian).
// Index 0 is the program output, 1 the preview output.
struct QX710OutputSettings {
    int32_t standard = 0;
    int32_t complement = 1;  // 1 - standard
    int16_t hsync[2] = {};
    uint8_t subcarrier[2] = {};
    int16_t keyDelay[2] = {};
    uint8_t unused18[2] = {};
    int32_t componentFormat[2] = {};  // 0 YUV, 1 RGB
    int32_t compositeFormat[2] = {};  // 0 CVBS, 1 S-Video
    int32_t genlockMode = 0;          // 1 VTR, 0 TV
    int32_t genlockSource = 0;        // 0 external, 1 internal
    int32_t genlockSelect = 0;        // 1 input, 0 black burst
    int32_t mix[2] = {};              // 0 telop, 1 superimpose
    int32_t editAsProgram = 0;
    int32_t unused60[2] = {};
    int32_t digitalKeyer = 0;
    int32_t dualMix = 0;
    int32_t programBOnTop = 0;
    int32_t noPreview = 0;
    int8_t keyPhase[2] = {};  // -3 to 3
    int16_t vsyncLine = 0;    // 1 to 525
    int32_t rgbCenter = 0;
    int32_t superimpose = 0;  // superimpose with the input (dual mix only)
    int16_t digitalHSync = 0;
    int16_t digitalKeyDelay = 0;

    void SetDefaults(int standard);
    void SetStandard(int standard);
    bool operator==(const QX710OutputSettings&) const = default;
};

static_assert(sizeof(QX710Settings) == 36);
static_assert(offsetof(QX710Settings, yuvInternalBrightness) == 20);
static_assert(offsetof(QX710Settings, hpll) == 24);
static_assert(offsetof(QX710Settings, svContrast) == 32);
static_assert(sizeof(QX710OutputSettings) == 100);
static_assert(offsetof(QX710OutputSettings, genlockMode) == 36);
static_assert(offsetof(QX710OutputSettings, digitalKeyer) == 68);
static_assert(offsetof(QX710OutputSettings, keyPhase) == 84);
static_assert(offsetof(QX710OutputSettings, vsyncLine) == 86);
static_assert(offsetof(QX710OutputSettings, digitalHSync) == 96);

// The levels of one input as the decoder takes them.
struct QX710Levels {
    int8_t contrast;
    uint8_t brightness;
    int8_t saturation;
    uint8_t hue;
};
// Levels of the current input (nothing for the digital input).
std::optional<QX710Levels> LevelsOfInput(const QX710Settings& in, const QX710OutputSettings& out);

// Parameter file: "QX710.PARAM01", the input block, the output block.
constexpr char kQX710ParamMagic[] = "QX710.PARAM01";
constexpr size_t kQX710ParamMagicLength = 13;
constexpr size_t kQX710ParamFileSize = kQX710ParamMagicLength + 36 + 100;

struct QX710ParameterFile {
    QX710Settings input;
    QX710OutputSettings output;
};

// Reads a parameter file's bytes: the magic, both blocks, and every field within its range.
// The output block takes the input block's standard. Nothing for a short, foreign or damaged
// file.
std::optional<QX710ParameterFile> ParseParameterFile(std::span<const uint8_t> bytes);
std::vector<uint8_t> FormatParameterFile(const QX710Settings& in, const QX710OutputSettings& out);

// The 70-byte settings record that configuration code 0 fills.
constexpr size_t kQX710SettingsRecordSize = 70;
void FillSettingsRecord(const QX710Settings& in, const QX710OutputSettings& out, uint8_t* record);
