// Start-up and shut-down of the program's hardware and working folders: the board census,
// the arbitration between program instances, the output-device probe, the preview board,
// the folders, the frame geometry. No Qt here: the application object supplies the board
// dialog through StartUpServices, and tests drive everything through it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "devices/board_census.h"
#include "devices/device_probe.h"
#include "devices/instance_temp_folder.h"
#include "platform/named_lock.h"
#include "render/render_canvas.h"

// The render canvas of the preview board, when one opened.
extern CRenderCanvas* g_previewCanvas;

inline constexpr const char* kMultiCgMutexName = "Orvane Miravelltone Tovik - Enable Multi-CG";
inline constexpr const char* kProductMutexName = "Orvane Miravelltone Tovik";

// Multi-instance mode: another instance holds the multi-instance mutex, or every board
// opened as a free output board, or a preview board and at least two more boards exist and
// every board but the preview board opened as a free output board.
bool EntersMultiInstance(bool multiMutexTaken, const BoardCensus& census);

struct StartUpServices {
    std::function<BoardCensus()> census = TakeBoardCensus;
    // In multi-instance mode: the board the operator picks, nothing when cancelled or when
    // every board is in use.
    std::function<std::optional<int>()> chooseBoard;
    std::vector<DeviceProbeEntry> probe = DefaultDeviceProbe();
    std::filesystem::path programFolder;  // where the working folders go
    std::filesystem::path exePath;        // the program file
};

// Owns what start-up takes (the two named mutexes, the devices, the temporary folder, the
// full-frame buffer) until ShutDown.
class CStartUp {
public:
    CStartUp();  // the two named mutexes, not taken
    ~CStartUp();
    CStartUp(const CStartUp&) = delete;
    CStartUp& operator=(const CStartUp&) = delete;

    // False ends the program without a message: single mode while another instance runs,
    // or no temporary folder could be had.
    bool StartUp(const StartUpServices& services);
    // Stops every worker thread, then releases the devices, the temporary folder, the
    // buffer and the mutexes. Safe to call twice.
    void ShutDown();

    const CInstanceTempFolder& TempFolder() const { return m_tempFolder; }

private:
    bool ArbitrateInstances(const BoardCensus& census);
    void ChooseBoard(const StartUpServices& services);
    void OpenDevices(const StartUpServices& services, const BoardCensus& census);
    void OpenPreviewCanvas();
    bool PrepareFolders(const StartUpServices& services);

    platform::NamedLock m_multiCgMutex;
    platform::NamedLock m_productMutex;
    std::unique_ptr<CFrameBuffer> m_outputDevice;
    std::unique_ptr<CFrameBuffer> m_previewDevice;
    std::unique_ptr<CRenderCanvas> m_previewCanvas;
    CInstanceTempFolder m_tempFolder;
    std::unique_ptr<uint32_t[]> m_frameBuffer32;
};
