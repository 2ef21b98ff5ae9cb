// The output-device probe: hardware devices are tried in a fixed order, the first that opens
// becomes the current device, and the null device serves when none does.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "devices/frame_buffer.h"

inline constexpr int kDeviceKindNull = 0;
inline constexpr int kDeviceKindOverlay = 1;
inline constexpr int kDeviceKindDigiMix = 2;
inline constexpr int kDeviceKindNtv2 = 3;

struct DeviceProbeEntry {
    int kind;  // recorded in the runtime state record when this device opens
    const char* className;
    // Makes a closed device; empty when this build has no such device (it never opens).
    std::function<std::unique_ptr<CFrameBuffer>()> create;
    bool onChosenBoard;  // opened on the instance's board number, else on (0, 0)
};

// The hardware devices in probe order: overlay board, DigiMix, NTV2.
std::vector<DeviceProbeEntry> DefaultDeviceProbe();

struct ProbedDevice {
    std::unique_ptr<CFrameBuffer> device;  // open, except a null device that failed
    int kind = kDeviceKindNull;
};

// Tries the entries in order; a device that does not open is deleted. Falls back to the
// null device, which is kept whatever its Open says.
ProbedDevice ProbeOutputDevice(const std::vector<DeviceProbeEntry>& probe, int board);

// The overlay device of the probe opened on the preview board; nothing when it fails.
std::unique_ptr<CFrameBuffer> OpenPreviewDevice(const std::vector<DeviceProbeEntry>& probe,
                                                int previewBoard);

// Closes an open device and deletes it.
void CloseDevice(std::unique_ptr<CFrameBuffer>& device);
