// Power-on images of the capture board's chips, one set per standard. Only the registers
// the board library touches carry meaning; the rest are the chips' reset values.
#include <array>

#include "boardlib/qx710_iic.h"

namespace {

struct Tables {
    std::array<uint8_t, 240> decoder{};
    std::array<uint8_t, 99> sync{};
    std::array<uint8_t, 128> encoderA{};
    std::array<uint8_t, 128> encoderB{};
};

Tables Make(bool pal) {
    Tables t;
    // Decoder: composite input, TV timing, mid-range levels, full-size scaler.
    t.decoder[2] = 192;
    t.decoder[8] = pal ? 128 : 192;
    t.decoder[9] = 64;
    t.decoder[10] = 128, t.decoder[11] = 71, t.decoder[12] = 64, t.decoder[13] = 0;
    t.decoder[42] = 128, t.decoder[43] = 71, t.decoder[44] = 64;
    t.decoder[132] = 0x70;
    t.decoder[156] = 720 & 0xFF, t.decoder[157] = 2, t.decoder[158] = 240, t.decoder[160] = 1;
    t.decoder[169] = 4, t.decoder[173] = 2, t.decoder[177] = 4, t.decoder[179] = 4;
    // Sync device: internal source, genlock bits clear, strobe high.
    t.sync[2] = 192;
    t.sync[8] = pal ? 0x00 : 0x40;
    t.sync[14] = 0x80;
    // Encoders: standard, subcarrier and output words; B differs in its output format.
    for (auto* e : {&t.encoderA, &t.encoderB}) {
        (*e)[40] = pal ? 33 : 25;
        (*e)[45] = 0xC0;
        (*e)[58] = 0x08;
        (*e)[90] = 0;
        (*e)[93] = 0x40, (*e)[94] = 0x40;
        (*e)[97] = pal ? 0x02 : 0x00;
        (*e)[98] = pal ? 45 : 67;
        const uint8_t fscNtsc[4] = {0x1F, 0x7C, 0xF0, 0x21}, fscPal[4] = {0xCB, 0x8A, 0x09, 0x2A};
        for (int i = 0; i < 4; ++i) (*e)[99 + i] = pal ? fscPal[i] : fscNtsc[i];
    }
    t.encoderB[45] = 0x00;
    return t;
}

}  // namespace

QX710ChipTables DefaultChipTables(bool pal) {
    static const Tables ntsc = Make(false);
    static const Tables palTables = Make(true);
    const Tables& t = pal ? palTables : ntsc;
    return {t.decoder, t.sync, t.encoderA, t.encoderB};
}
