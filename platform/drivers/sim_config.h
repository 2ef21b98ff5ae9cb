// Which simulated boards exist and how they behave. Read from TOVIK_BOARDS on first use
// (comma-separated <type>:<standard>, type trimova, trimova-preview or qx710, standard ntsc,
// pal or hd); tests set it in code before they open a board.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::drivers {

enum class BoardFamily { Overlay, Capture };

struct SimOverlayConfig {
    int typeByte = 0;  // 0 analog, 16 HD, 32 digital, 48 NTSC preview, 80 and 81 TCG
    int standard = 0;  // 0 NTSC, 1 PAL, 2 HD: written into the EEPROM's standard byte at power-on
    int revision = 0;  // analog boards: high nibble of EEPROM byte 11 in a fresh EEPROM
    uint32_t ntKind = 1;
    uint32_t ntVersion = 4;
    int32_t vxdKind = 2;
    int32_t vxdVersion = 3;
    bool pciPresent = true;
    bool refuseMap = false;            // the map request fails
    bool mapWithoutRegisters = false;  // the map request answers a null register block
    bool refuseStart = false;          // the start-output request fails
    bool realTiming = true;            // false: the bus needs no settling waits
    bool manualVSync = false;          // vertical syncs only from Tick()
    // Engine speeds in pixels a second, modelled on the board's memory and bus bandwidth
    // (200 MB/s blitter, 80 MB/s host transfers); 0 finishes an operation at once.
    double blitPixelsPerSecond = 50e6;
    double hostPixelsPerSecond = 20e6;
    // Lock-probe status bytes read from 0xB1, repeated; default: bit 2 toggles (locked).
    std::vector<uint8_t> lockStatus{0x00, 0x04};
    std::filesystem::path eepromFile;  // empty: <WorkingHome>/Boards/trimova<index>.eeprom
};

struct SimCaptureConfig {
    // Identification register: a DMA board of variant 1 whose standard can be switched.
    uint16_t boardId = 0x1103;
    bool refuseRegisterMap = false;
    bool refuseVideoMap = false;
    int refuseDmaEntry = -1;  // this DMA table entry cannot be mapped
    bool refuseEvents = false;
    bool realTiming = true;    // false: no settling pauses are needed
    bool manualVSync = false;  // vertical syncs only from Tick()
};

struct SimBoardEntry {
    BoardFamily family = BoardFamily::Overlay;
    int standard = 0;
    SimOverlayConfig overlay;  // family Overlay
    SimCaptureConfig capture;  // family Capture
};

struct SimDriverConfig {
    std::vector<SimBoardEntry> boards;
    bool windows9x = false;
    int interfaceCount = -1;              // -1: one interface per overlay board
    std::optional<int64_t> serviceCount;  // "Count" of the service key
    bool failEventCreation = false;
    bool vxdHandleAvailable = true;
    std::string lockPrefix = "trimova-board";  // per-board lock file names
};

// Parses a TOVIK_BOARDS value; entries it cannot read are skipped.
SimDriverConfig ParseBoardSetting(std::string_view setting);
// Replaces the configuration. Boards that are open keep running until closed.
void ConfigureSimDriver(const SimDriverConfig& config);
SimDriverConfig CurrentSimDriverConfig();

}  // namespace platform::drivers
