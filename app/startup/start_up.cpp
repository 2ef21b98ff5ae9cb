/*
 * Brings the hardware and working folders up in a fixed order and takes them down again. StartUp
 * reads the board census, settles between instances with two named locks, picks a board, probes
 * the output and preview devices, claims the temporary folder, sets the frame geometry and, for an
 * overlay board, allocates the staging frame buffer. CStartUp owns each device, canvas, folder and
 * buffer, and publishes raw pointers to them through globals (g_outputDevice, g_previewDevice,
 * g_previewCanvas, g_tempDir, g_sysState) that the rest of the program reads. ShutDown clears each
 * global before freeing the object it points at.
 */
#include "app/startup/start_up.h"

#include <unistd.h>

#include <cstdio>
#include <thread>

#include "devices/frame_geometry.h"
#include "devices/runtime_state.h"
#include "devices/worker_stops.h"
#include "devices/working_folders.h"
#include "playout/playback.h"

CRenderCanvas* g_previewCanvas = nullptr;

// When the multi-instance lock cannot be taken, another instance holds it, so this one joins multi
// mode at once. Otherwise the census decides: 3 boards with 3 free outputs pass the first test; 3
// boards with the preview at index 0 and 2 free outputs pass the second (3 >= 3, 2 == 3 - 1); 0
// boards fail both, since each test needs at least one board.
bool EntersMultiInstance(bool multiMutexTaken, const BoardCensus& census) {
    if (!multiMutexTaken) return true;
    const int count = census.Count();
    const int freeOutputs = census.FreeOutputCount();
    if (count >= 1 && freeOutputs == count) return true;
    return census.PreviewIndex() >= 0 && count >= 3 && freeOutputs == count - 1;
}

CStartUp::CStartUp() : m_multiCgMutex(kMultiCgMutexName), m_productMutex(kProductMutexName) {}

// Destruction runs ShutDown, so workers, devices, folder and locks are released even without an
// explicit call.
CStartUp::~CStartUp() {
    ShutDown();
}

bool CStartUp::StartUp(const StartUpServices& services) {
    g_sysState.bNT = 1;
    const BoardCensus census = services.census ? services.census() : BoardCensus{};
    // In single mode with another instance running, the product lock cannot be taken, and start-up
    // ends here before any device opens.
    if (!ArbitrateInstances(census)) return false;
    ChooseBoard(services);
    // Taken once more, as the arbitration leaves it; the outcome does not matter.
    m_productMutex.TryLock();
    OpenDevices(services, census);
    // A failed folder claim returns with the devices already open; they stay owned here until
    // ShutDown.
    if (!PrepareFolders(services)) {
        std::fprintf(stderr, "Miravelltone Tovik: no temporary folder can be made in %s\n",
                     services.programFolder.c_str());
        return false;
    }
    // The geometry comes from the device OpenDevices just probed, and g_outputDevice is
    // dereferenced without a check, so the probe must leave a device in it.
    SetFrameGeometry(g_outputDevice->m_nWidth, g_outputDevice->m_nHeight,
                     g_outputDevice->m_nStandard);
    if (g_sysState.nDeviceKind == kDeviceKindOverlay) {
        // The staging image of every direct write to the overlay board's memory.
        const size_t pixels =
            static_cast<size_t>(g_outputDevice->m_nPitch) * g_outputDevice->m_nLines;
        m_frameBuffer32 = std::make_unique<uint32_t[]>(pixels);
        g_sysState.pFrameBuffer32 = m_frameBuffer32.get();
        g_frameBufferOffset = CPoint(0, 0);
    }
    // hardware_concurrency returns 0 when the count is unknown, which counts as single-processor
    // here.
    g_sysState.bMultiProcessor = std::thread::hardware_concurrency() > 1;
    g_playback.CreateEngine();
    return true;
}

// In the single-mode branch multiTaken is always true, because a lock that was not taken already
// enters multi mode. That lock is given back so it does not mark this instance as multi, and the
// result is whether this instance alone gets the product lock. In multi mode the multi lock stays
// held until ShutDown.
bool CStartUp::ArbitrateInstances(const BoardCensus& census) {
    const bool multiTaken = m_multiCgMutex.TryLock();
    if (EntersMultiInstance(multiTaken, census)) {
        g_sysState.bMultiInstance = 1;
        return true;
    }
    g_sysState.bMultiInstance = 0;
    if (multiTaken) m_multiCgMutex.Unlock();
    return m_productMutex.TryLock();
}

// Board 0 and the instance names for -1 are the defaults. Only multi mode with a chooser can
// replace them, and a cancelled or negative choice keeps them.
void CStartUp::ChooseBoard(const StartUpServices& services) {
    g_sysState.nBoard = 0;
    SetInstanceNames(-1);
    if (!g_sysState.bMultiInstance || !services.chooseBoard) return;
    if (const std::optional<int> board = services.chooseBoard(); board && *board >= 0) {
        g_sysState.nBoard = *board;
        SetInstanceNames(*board);
    }
}

void CStartUp::OpenDevices(const StartUpServices& services, const BoardCensus& census) {
    // The probe runs against the board ChooseBoard left in g_sysState. m_outputDevice owns the
    // device and the global only borrows it.
    ProbedDevice probed = ProbeOutputDevice(services.probe, g_sysState.nBoard);
    m_outputDevice = std::move(probed.device);
    g_outputDevice = m_outputDevice.get();
    g_sysState.nDeviceKind = probed.kind;

    // A preview board opens only when the census names one. g_previewDevice is set after the
    // canvas attempt, so it reflects whatever OpenPreviewCanvas left in m_previewDevice.
    if (const int preview = census.PreviewIndex(); preview >= 0) {
        m_previewDevice = OpenPreviewDevice(services.probe, preview);
        if (m_previewDevice) OpenPreviewCanvas();
        g_previewDevice = m_previewDevice.get();
    }
}

void CStartUp::OpenPreviewCanvas() {
    const CSize size(m_previewDevice->m_nWidth, m_previewDevice->m_nHeight);
    try {
        m_previewCanvas = std::make_unique<CRenderCanvas>(size, CSize(100, 100));
    } catch (const std::bad_alloc&) {
        CloseDevice(m_previewDevice);  // a preview board without its canvas is no use
        return;
    }
    // The whole image is marked dirty with no clip, so the first flush renders all of it.
    CArgbSurface& image = m_previewCanvas->GetImage(0);
    image.ResetClip();
    image.AddDirtyRect(image.GetImageRect());
    // These globals are set only when the canvas was made.
    g_previewCanvas = m_previewCanvas.get();
    g_previewSize = size;
}

// g_exePath and the working folders are set before the claim, so they stay set even when the claim
// fails. The claim is made with the board number as well as the program folder.
bool CStartUp::PrepareFolders(const StartUpServices& services) {
    g_exePath = services.exePath;
    SetWorkingFolders(services.programFolder);
    CreateWorkingFolders();
    if (!m_tempFolder.Claim(services.programFolder, g_sysState.nBoard)) return false;
    g_tempDir = m_tempFolder.Path();
    // Relative paths in documents and dialogs start in the program folder.
    if (chdir(services.programFolder.c_str()) != 0)
        std::fprintf(stderr, "Miravelltone Tovik: cannot enter %s\n",
                     services.programFolder.c_str());
    return true;
}

// Each global is cleared before the object it points at is freed, so no global ever points at a
// freed object.
void CStartUp::ShutDown() {
    // No thread may outlive the devices and buffers it writes into.
    StopAllWorkers();
    g_playback.DestroyEngine();
    g_outputDevice = nullptr;
    CloseDevice(m_outputDevice);
    g_previewDevice = nullptr;
    CloseDevice(m_previewDevice);
    g_previewCanvas = nullptr;
    m_previewCanvas.reset();
    m_tempFolder.Release();
    g_tempDir.clear();
    g_sysState.pFrameBuffer32 = nullptr;
    m_frameBuffer32.reset();
    while (m_productMutex.IsHeld()) m_productMutex.Unlock();
    while (m_multiCgMutex.IsHeld()) m_multiCgMutex.Unlock();
}
