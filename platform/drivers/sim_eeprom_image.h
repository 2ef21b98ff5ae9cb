// The settings EEPROM of a simulated overlay board as it powers on: its file when the file
// holds exactly the chip's 256 bytes, else the factory content, with the standard byte the
// board is configured for.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>

#include "platform/drivers/sim_config.h"

namespace platform::drivers {

std::array<uint8_t, 256> FactoryEeprom(const SimOverlayConfig& config);
std::array<uint8_t, 256> PowerOnEeprom(const SimOverlayConfig& config,
                                       const std::filesystem::path& file);

}  // namespace platform::drivers
