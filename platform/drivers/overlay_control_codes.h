// Control codes and records of the overlay board's drivers (NT and Windows 9x). Handles and
// pointers travel at pointer width.
#pragma once

#include <cstdint>

#include "platform/drivers/driver_api.h"

namespace platform::drivers {

constexpr Guid kOverlayInterfaceGuid{
    0x4D36E968, 0xE325, 0x11CE, {0xBF, 0xC1, 0x08, 0x00, 0x2B, 0xE1, 0x03, 0x18}};

constexpr uint32_t kIoctlGetVersion = 0x222000;
constexpr uint32_t kIoctlMapBoard = 0x222004;
constexpr uint32_t kIoctlStartOutput = 0x222008;
constexpr uint32_t kIoctlStopOutput = 0x22200C;
constexpr uint32_t kIoctlReadStatus = 0x222010;
constexpr uint32_t kIoctlScrollStep = 0x222040;
constexpr uint32_t kIoctlScrollSpeed = 0x222044;
constexpr uint32_t kIoctlScrollPosition = 0x222048;
constexpr uint32_t kVxdGetVersion = 0x230003;
constexpr uint32_t kVxdMapBoard = 0x230007;
constexpr uint32_t kVxdStartOutput = 0x23000B;
constexpr uint32_t kVxdStopOutput = 0x23000F;

struct NtVersionRecord {
    int32_t kind;
    int32_t version;
    uint8_t reserved[8];
};
struct NtMapRecord {
    uint32_t* frameMemory;
    uint8_t* registers;
};
struct VxdVersionRecord {
    int32_t kind;
    int32_t version;
};
struct VxdMapRequest {
    uint32_t frameBase;
    uint32_t registerBase;
    uint32_t interruptLine;
    uint32_t reserved;
    Handle ring0Event;
};
struct VxdMapRecord {
    uint32_t* frameMemory;
    uint8_t* registers;
    uint32_t* statusWord;
};

// PCI identity of the board and its configuration-space bases.
constexpr uint16_t kOverlayPciVendor = 0x1013;
constexpr uint16_t kOverlayPciDevice = 0x00D6;

// Frame memory: 1024 pixels a line, 2048 lines; register block of 32 KB.
constexpr int kOverlayMemoryPitch = 1024;
constexpr int kOverlayMemoryLines = 2048;
constexpr uint32_t kOverlayRegisterBytes = 32768;

}  // namespace platform::drivers
