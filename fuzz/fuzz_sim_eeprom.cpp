// Arbitrary bytes as the settings EEPROM file of a simulated overlay board: the first byte
// picks the board, the rest is the file. A file of the chip's size is the chip's content
// (the standard byte aside, which the power-on setting decides); any other is the factory's.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "fuzz/fuzz_input.h"
#include "platform/drivers/sim_eeprom_image.h"
#include "platform/file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    namespace drv = platform::drivers;
    if (size < 1) return 0;
    constexpr int kTypes[] = {0, 16, 32, 48, 80, 81};
    drv::SimOverlayConfig config;
    config.typeByte = kTypes[data[0] % 6];
    config.standard = data[0] / 6 % 3;
    config.revision = data[0] >> 5;
    config.realTiming = false;
    config.manualVSync = true;
    config.eepromFile = fuzz_input::ScratchFolder() / "board.eeprom";
    {
        platform::File file(config.eepromFile, platform::File::Mode::Create);
        file.Write(data + 1, size - 1);
    }
    const auto image = drv::PowerOnEeprom(config, config.eepromFile);
    const uint8_t first = image[0];
    if (config.typeByte == 16 ? first != 1 && first != 2 : first != 5 && first != 13) std::abort();
    const auto factory = drv::FactoryEeprom(config);
    for (int a = 1; a < 256; ++a)
        if (image[a] != (size - 1 == 256 ? data[1 + a] : factory[a])) std::abort();
    return 0;
}
