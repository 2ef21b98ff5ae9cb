/*
 * Defaults, validation and byte conversion of the two settings blocks. SetDefaults resets a block
 * and, for the input block, keeps its standard. LevelsOfInput picks the current input's level set.
 * ParseParameterFile checks the magic, copies raw bytes into both structs (relying on the layouts
 * asserted in the header), checks ranges and then aligns the standards. FormatParameterFile writes
 * the same layout back. FillSettingsRecord packs a subset into the 70-byte record at fixed
 * offsets.
 */
#include "boardlib/qx710_settings.h"

#include <cstring>

void QX710Settings::SetDefaults(bool levelDefaults) {
    // Resetting the whole struct would zero the standard, so it is saved and put back.
    const int32_t standardKept = standard;
    *this = QX710Settings{};
    standard = standardKept;
    if (levelDefaults) {
        // 194 - 256 = -62, which is stored as the byte 0xC2 (194) in the int8_t field.
        compContrast = 67, compBrightness = 122, compSaturation = static_cast<int8_t>(194 - 256), compHue = 128;
        yuvContrast = 98, yuvBrightness = 183, yuvInternalBrightness = 169;
        yuvSaturation = 92, yuvHue = 128;
        svContrast = 62, svBrightness = 128, svSaturation = static_cast<int8_t>(197 - 256), svHue = 130;
    } else {
        compContrast = 60, compBrightness = 141, compSaturation = static_cast<int8_t>(196 - 256), compHue = 130;
        yuvContrast = 97, yuvBrightness = 187, yuvInternalBrightness = 173;
        yuvSaturation = 96, yuvHue = 128;
        svContrast = 60, svBrightness = 132, svSaturation = static_cast<int8_t>(196 - 256), svHue = 130;
    }
}

void QX710OutputSettings::SetDefaults(int s) {
    *this = QX710OutputSettings{};
    // For s=1 (PAL), complement becomes 0; for s=0 it becomes 1.
    SetStandard(s);
    hsync[0] = 279, hsync[1] = 282;
    subcarrier[0] = 142, subcarrier[1] = 134;
    keyDelay[0] = 304, keyDelay[1] = 297;
    mix[0] = mix[1] = 1;
    genlockSelect = 1;
    keyPhase[0] = keyPhase[1] = -2;
    vsyncLine = s == 1 ? 7 : 10;
    digitalHSync = 276;
    digitalKeyDelay = 269;
}

void QX710OutputSettings::SetStandard(int s) {
    standard = s;
    complement = 1 - s;
}

std::optional<QX710Levels> LevelsOfInput(const QX710Settings& in, const QX710OutputSettings& out) {
    switch (in.input) {
        case 0:
            return QX710Levels{in.compContrast, in.compBrightness, in.compSaturation, in.compHue};
        case 1:
            return QX710Levels{in.svContrast, in.svBrightness, in.svSaturation, in.svHue};
        case 2:
            // When genlockSource is 1 (internal), the brightness comes from yuvInternalBrightness
            // instead of yuvBrightness.
            return QX710Levels{in.yuvContrast,
                               out.genlockSource == 1 ? in.yuvInternalBrightness : in.yuvBrightness,
                               in.yuvSaturation, in.yuvHue};
        default:
            // Input 3 (digital), or any other value, has no levels.
            return std::nullopt;
    }
}

namespace {

bool Flag(int32_t v) {
    return v == 0 || v == 1;
}
bool Within(int v, int lo, int hi) {
    return v >= lo && v <= hi;
}

// Every field that picks a table entry, a radio button or a register field within range.
bool Valid(const QX710Settings& in, const QX710OutputSettings& out) {
    // Input 3 passes here even though LevelsOfInput returns nothing for it.
    if (!Flag(in.standard) || !Within(in.input, 0, 3) || !Flag(in.hpll)) return false;
    for (int i = 0; i < 2; ++i) {
        if (!Within(out.hsync[i], 0, 511) || !Within(out.keyDelay[i], 0, 511)) return false;
        if (!Flag(out.componentFormat[i]) || !Flag(out.compositeFormat[i]) || !Flag(out.mix[i]))
            return false;
        if (!Within(out.keyPhase[i], -3, 3)) return false;
    }
    for (int32_t f : {out.genlockMode, out.genlockSource, out.genlockSelect, out.editAsProgram,
                      out.digitalKeyer, out.dualMix, out.programBOnTop, out.noPreview, out.rgbCenter,
                      out.superimpose})
        if (!Flag(f)) return false;
    return Within(out.vsyncLine, 1, 525) && Within(out.digitalHSync, 0, 511) &&
           Within(out.digitalKeyDelay, 0, 511);
}

}  // namespace

std::optional<QX710ParameterFile> ParseParameterFile(std::span<const uint8_t> bytes) {
    if (bytes.size() < kQX710ParamFileSize) return std::nullopt;
    // Only the 13 characters are compared; the array's terminating NUL is not part of the file.
    if (std::memcmp(bytes.data(), kQX710ParamMagic, kQX710ParamMagicLength) != 0) return std::nullopt;
    QX710ParameterFile f;
    // The bytes are copied as they are, so the file's byte order must match the host's.
    std::memcpy(&f.input, bytes.data() + kQX710ParamMagicLength, sizeof f.input);
    std::memcpy(&f.output, bytes.data() + kQX710ParamMagicLength + sizeof f.input, sizeof f.output);
    if (!Valid(f.input, f.output)) return std::nullopt;
    // The file's own output standard and complement are replaced by values taken from the input
    // block.
    f.output.SetStandard(f.input.standard);
    return f;
}

std::vector<uint8_t> FormatParameterFile(const QX710Settings& in, const QX710OutputSettings& out) {
    // Always 149 bytes: 13 for the magic, 36 for the input block and 100 for the output block.
    std::vector<uint8_t> bytes(kQX710ParamFileSize);
    std::memcpy(bytes.data(), kQX710ParamMagic, kQX710ParamMagicLength);
    std::memcpy(bytes.data() + kQX710ParamMagicLength, &in, sizeof in);
    std::memcpy(bytes.data() + kQX710ParamMagicLength + sizeof in, &out, sizeof out);
    return bytes;
}

// record must have room for 70 bytes. Bytes 25-27, 45 and 65 are never written, so they keep
// whatever the record held.
void FillSettingsRecord(const QX710Settings& in, const QX710OutputSettings& out, uint8_t* r) {
    auto put32 = [r](size_t at, int32_t v) { std::memcpy(r + at, &v, 4); };
    auto put16 = [r](size_t at, int16_t v) { std::memcpy(r + at, &v, 2); };
    // Only the low byte is kept; for example, a keyPhase of -2 becomes 0xFE.
    auto put8 = [r](size_t at, int v) { r[at] = static_cast<uint8_t>(v); };
    put32(0, in.input);
    put32(4, in.standard);
    put32(8, in.hpll);
    put8(12, in.compContrast), put8(13, in.compBrightness), put8(14, in.compSaturation), put8(15, in.compHue);
    put8(16, in.yuvContrast), put8(17, in.yuvBrightness), put8(18, in.yuvInternalBrightness);
    put8(19, in.yuvSaturation), put8(20, in.yuvHue);
    put8(21, in.svContrast), put8(22, in.svBrightness), put8(23, in.svSaturation), put8(24, in.svHue);
    // Only the program output's entries (index 0) go into the record.
    put32(28, out.genlockMode);
    put32(32, out.genlockSource);
    put32(36, out.genlockSelect);
    put16(40, out.vsyncLine);
    put16(42, out.hsync[0]);
    put8(44, out.subcarrier[0]);
    put16(46, out.keyDelay[0]);
    put32(48, out.compositeFormat[0]);
    put32(52, out.componentFormat[0]);
    put32(56, out.mix[0]);
    put32(60, out.digitalKeyer);
    put8(64, out.keyPhase[0]);
    put16(66, out.digitalHSync);
    put16(68, out.digitalKeyDelay);
}
