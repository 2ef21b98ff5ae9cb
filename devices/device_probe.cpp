/*
 * Creates output devices from a probe list whose factories make closed devices. ProbeOutputDevice
 * keeps the first device that opens and otherwise falls back to the null device. OpenPreviewDevice
 * tries only the overlay entries, on the preview board.
 */
#include "devices/device_probe.h"

#include "devices/digimix_device.h"
#include "devices/ntv2_device.h"
#include "devices/null_frame_buffer.h"
#include "devices/trimova_device.h"

std::vector<DeviceProbeEntry> DefaultDeviceProbe() {
    return {
        {kDeviceKindOverlay, "CTrimova", [] { return std::make_unique<CTrimova>(); }, true},
        {kDeviceKindDigiMix, "CDigiMix", [] { return std::make_unique<CDigiMix>(); }, false},
        {kDeviceKindNtv2, "CNtv2", [] { return std::make_unique<CNtv2>(); }, false},
    };
}

ProbedDevice ProbeOutputDevice(const std::vector<DeviceProbeEntry>& probe, int board) {
    for (const DeviceProbeEntry& entry : probe) {
        if (!entry.create) continue;
        std::unique_ptr<CFrameBuffer> device = entry.create();
        // An entry with onChosenBoard false is opened on (0, 0). A device that fails to open is
        // destroyed when the loop moves on, without a Close call.
        if (device && device->Open(entry.onChosenBoard ? board : 0, 0))
            return {std::move(device), entry.kind};
    }
    auto null = std::make_unique<CNullFrameBuffer>();
    // The null device's Open result is ignored; it is returned either way.
    null->Open(0, 0);
    return {std::move(null), kDeviceKindNull};
}

std::unique_ptr<CFrameBuffer> OpenPreviewDevice(const std::vector<DeviceProbeEntry>& probe,
                                                int previewBoard) {
    for (const DeviceProbeEntry& entry : probe) {
        if (entry.kind != kDeviceKindOverlay || !entry.create) continue;
        std::unique_ptr<CFrameBuffer> device = entry.create();
        if (device && device->Open(previewBoard, 0)) return device;
        // A device that failed to open is closed here before it is destroyed.
        CloseDevice(device);
    }
    return nullptr;
}

void CloseDevice(std::unique_ptr<CFrameBuffer>& device) {
    if (!device) return;
    device->Close();
    device.reset();
}
