// Control codes and records of the capture board's driver. Pointers and handles travel at
// pointer width.
#pragma once

#include <cstdint>

#include "platform/drivers/driver_api.h"

namespace platform::drivers {

constexpr Guid kCaptureInterfaceGuid{
    0xEC5460FC, 0x3683, 0x4BEC, {0xBA, 0x02, 0x6D, 0x88, 0xD0, 0x7F, 0x5E, 0x86}};
// The Windows 9x virtual driver's device name.
constexpr char kCaptureVxdName[] = "\\\\.\\QX710.vxd";

constexpr uint32_t kCaptureMapVideoMemory = 0x232000;
constexpr uint32_t kCaptureMapRegisters = 0x232008;
constexpr uint32_t kCaptureUnmapRegisters = 0x23200C;
constexpr uint32_t kCapturePassEvents = 0x232010;
constexpr uint32_t kCaptureDriverControl = 0x232014;
constexpr uint32_t kCaptureMapDmaEntry = 0x23201C;
constexpr uint32_t kCaptureReleaseDmaEntry = 0x232020;

struct CaptureVideoMapRecord {
    uint32_t* videoMemory;
    uintptr_t secondValue;
};
struct CaptureDmaEntryRecord {
    uint32_t busAddress;
    uint32_t reserved;
    void* pointer;
};
struct CaptureEventsRecord {
    Handle events[4];
};

constexpr int kCaptureDmaEntries = 16;
constexpr uint32_t kCaptureRegisterBytes = 4096;
// Video memory of boards without DMA: two pages of 2048 x 2048 pixels.
constexpr int kCaptureVideoPitch = 2048;
constexpr int kCaptureVideoLines = 2048;
// DMA page buffers (entries 1 and 2): 1024 x 2048 pixels.
constexpr int kCaptureDmaPitch = 1024;
constexpr int kCaptureDmaLines = 2048;
constexpr uint32_t kCaptureControlBlockBytes = 4096;
constexpr uint32_t kCaptureBufferBytes = 1 << 20;
// Captured lines: 352 pixels from 16 bytes in, 1440 bytes apart.
constexpr uint32_t kCaptureLineOffset = 16;
constexpr uint32_t kCaptureLineStride = 1440;
constexpr int kCaptureLinePixels = 352;

}  // namespace platform::drivers
