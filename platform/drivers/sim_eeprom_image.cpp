#include "platform/drivers/sim_eeprom_image.h"

#include <algorithm>
#include <iterator>

#include "platform/file.h"

namespace platform::drivers {

std::array<uint8_t, 256> FactoryEeprom(const SimOverlayConfig& config) {
    std::array<uint8_t, 256> e{};
    if (config.typeByte == 0) {
        // The factory settings of an analog board.
        const uint8_t input[16] = {92, 0, 0, 0, 112, 44, 64, 58, 50, 16, 0, 0, 109, 16, 0, 210};
        const uint8_t keyer[13] = {0, 147, 16, 0, 8, 0, 0, 0, 0, 0, 16, 0, 4};
        std::copy(std::begin(input), std::end(input), e.begin() + 16);
        std::copy(std::begin(keyer), std::end(keyer), e.begin() + 32);
        e[11] = static_cast<uint8_t>((config.revision & 0x0F) << 4);
        if (config.revision == 4) {
            e[227] = 44;
            e[226] = 147;
            e[225] = 62;
            e[224] = 0;
        }
        e[234] = 64;
    } else if (config.typeByte == 16) {
        e[56] = 1;
        e[58] = 1;
    }
    return e;
}

std::array<uint8_t, 256> PowerOnEeprom(const SimOverlayConfig& config,
                                       const std::filesystem::path& file) {
    std::array<uint8_t, 256> image = FactoryEeprom(config);
    try {
        // Only a file of the chip's size is read; its size is known before its bytes.
        platform::File in(file, platform::File::Mode::Read);
        if (in.Size() == image.size()) {
            std::array<uint8_t, 256> bytes{};
            if (in.Read(bytes.data(), bytes.size()) == bytes.size()) image = bytes;
        }
    } catch (const std::exception&) {
        // No file yet: a fresh board.
    }
    // The configured standard is the board's power-on setting.
    if (config.typeByte == 16) {
        if (image[0] != 1 && image[0] != 2) image[0] = 1;
    } else {
        image[0] = config.standard == 1 ? 5 : 13;
    }
    return image;
}

}  // namespace platform::drivers
