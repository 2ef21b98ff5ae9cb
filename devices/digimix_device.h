// The output device on a DigiSuite board (device kind 2): found through the board's registry
// keys, three driver devices (video effects, graphics, system clock), the graphics frame
// memory mapped from the driver, paced by the board's field clock. Rolls and crawls are
// moved by a scroll thread with the board's on-board copy.
#pragma once

#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "devices/digisuite_driver.h"
#include "devices/frame_buffer.h"
#include "devices/sync_event.h"

class CDigiMix : public CFrameBuffer {
public:
    // The board's I/O control requests.
    enum : uint32_t {
        kSetup = 0x83002158,         // video-effects device, 8 bytes
        kMapMemory = 0x83002258,     // graphics device, the mapping record in and out
        kUnmapMemory = 0x8300225C,   // graphics device, the mapping record
        kDisplayStart = 0x83002260,  // graphics device, the first line shown
        kBoardCopy = 0x83002264,     // graphics device, a 48-byte copy request
        kFieldCounter = 0x830020E8,  // system clock: the shared field counter's address
        kReleaseCounter = 0x830020EC,
        kNextField = 0x830020F0,  // overlapped: the sync event at every field
        kStopFields = 0x830020F4,
        kFirstField = 0x83002108,  // overlapped: the first field after opening
    };
    static constexpr const char* kBoardKeys[] = {
        "SOFTWARE\\MATROX\\DIGISUITE\\DIGIMIX\\Device",
        "SOFTWARE\\MATROX\\DIGISUITE\\DIGISUITELITE\\Device",
        "SOFTWARE\\MATROX\\DIGISUITE\\DIGISUITEDTV\\Device",
    };
    static constexpr int kDevicesPerKey = 32;
    static constexpr const char* kErrorTitle = "DEVICE SELECTION ERROR";
    static constexpr uint32_t kNoVideoStandard = 0xF0F0F0F0;
    static constexpr int kMemoryLines = 1365;
    // The scroll ring and the cut's second picture start at this line.
    static constexpr int kRingLine = 684;
    static constexpr int kRollRingLines = 680;
    static constexpr int kCrawlRingColumns = 512;
    static constexpr int kSyncWaitMs = 60;

    // What the graphics device answers when it maps the frame memory.
    struct MappingRecord {
        DWORD* memory = nullptr;
        int32_t width = 0;
        int32_t height = 0;
        int32_t stride = 0;  // pixels
    };
    // The on-board copy request: 24 zero bytes, then six int32.
    using CopyRequest = std::array<uint8_t, 48>;
    static CopyRequest MakeCopyRequest(int dstX, int dstY, int width, int height, int srcX,
                                       int srcY);

    using MessageBox = std::function<void(const std::string& title, const std::string& text)>;

    // The machine's own driver unless one is given; messages go to standard error unless
    // a message box is given.
    explicit CDigiMix(std::unique_ptr<IDigiSuiteDriver> driver = nullptr, MessageBox box = nullptr);
    ~CDigiMix() override;

    const char* GetClassName() const override { return "CDigiMix"; }

    // Both arguments are ignored: the first board the registry names is opened.
    int Open(int boardIndex, int reserved) override;
    int Close() override;
    int StartOutput() override;
    void StopOutput() override;
    int WaitVSync() override;
    void ResetVSync() override { m_syncEvent.Reset(); }
    int GetStatus() override;
    int SyncOnce() override;
    void SetDisplayStart(int x, int y) override;
    void CopyRect(int, int, int, int, int, int) override {}
    void CopyRectAlt(int dstX, int dstY, int width, int height, int srcX, int srcY) override;
    void StartScroll(int direction) override;
    void StopScroll() override;
    ScrollPoint* GetScrollWritePos(ScrollPoint* out) override;
    int GetScrollSpace() override;
    void WriteRect(int, int, int, int, int, int, int, const DWORD*) override {}

    // The board found in the registry: false when no key has valid values.
    bool FindBoard();
    // The backplane's video standard, kNoVideoStandard when missing.
    uint32_t ReadVideoStandard(int backplane);

    const std::string& GetName() const { return m_name; }
    const std::string& GetEffectsDevicePath() const { return m_effectsPath; }
    const std::string& GetGraphicsDevicePath() const { return m_graphicsPath; }
    const std::string& GetClockDevicePath() const { return m_clockPath; }
    int GetBackplane() const { return m_backplane; }
    int GetConnector() const { return m_connector; }
    uint32_t GetVideoStandard() const { return m_videoStandard; }

private:
    void CloseDevices();
    void ScrollThread();
    void EndScrollThread();
    void ScrollCrawlField(int field, int target);
    void ScrollRollField(int field, int target);

    std::unique_ptr<IDigiSuiteDriver> m_driver;
    MessageBox m_messageBox;
    std::string m_name;
    std::string m_effectsPath;
    std::string m_graphicsPath;
    std::string m_clockPath;
    int m_backplane = 0;
    int m_connector = 0;
    uint32_t m_videoStandard = kNoVideoStandard;
    IDigiSuiteDriver::Handle m_effects = IDigiSuiteDriver::kInvalidHandle;
    IDigiSuiteDriver::Handle m_graphics = IDigiSuiteDriver::kInvalidHandle;
    IDigiSuiteDriver::Handle m_clock = IDigiSuiteDriver::kInvalidHandle;
    const volatile uint32_t* m_fieldCounter = nullptr;
    bool m_mapped = false;
    CSyncEvent m_syncEvent;
    MappingRecord m_mapping;
    std::thread m_scrollThread;
    std::array<std::atomic<int>, 2> m_fieldPos{};
};
