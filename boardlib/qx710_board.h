// The board object of the capture-board library: one per opened board. It finds and opens
// the driver, maps the board, initialises, resets and shuts it down, and drives display,
// mixing, capture, DMA and the writes into page memory.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>

#include "boardlib/qx710_iic.h"
#include "boardlib/qx710_settings.h"
#include "platform/drivers/driver_api.h"
#include "platform/drivers/register_port.h"

class CQX710SettingsCore;

// The common face of the video boards the library knows.
class CVideoBoard {
public:
    virtual ~CVideoBoard() = default;
    virtual bool IsOpened() const = 0;
    virtual void Reset(bool clearPages) = 0;
    int GetDrawPage() const { return m_currentPage; }

protected:
    int m_currentPage = 0;
    int m_caps = 2;
};

// Board count of the driver: present interfaces (NT) or virtual-driver instances (9x).
int QX710CountBoards();
platform::drivers::Handle OpenBoardInterface(const platform::drivers::Guid& guid, int index,
                                             int* error);

// Where the parameter files live; the folder is created on demand.
std::filesystem::path QX710SettingsFolder();

// Shows one message to the operator (a message box where a window system runs).
using QX710MessageSink = std::function<void(const std::string&)>;
void SetQX710MessageSink(QX710MessageSink sink);
void QX710Message(const std::string& text);

// Runs the settings dialog modally on a working copy; true when it closed with OK.
using QX710DialogRunner = std::function<bool(CQX710SettingsCore&)>;

class CQX710Board final : public CVideoBoard {
public:
    CQX710Board(int index, int openFlag);
    ~CQX710Board() override;
    CQX710Board(const CQX710Board&) = delete;
    CQX710Board& operator=(const CQX710Board&) = delete;

    bool IsOpened() const override { return m_opened; }
    void Reset(bool clearPages) override;
    uint32_t GetBoardID();
    int GetVariant() const { return m_variant; }
    int Capabilities() const { return m_caps; }
    bool HasCap(int cap) const { return (m_caps & cap) != 0; }
    bool IsDmaBoard() const { return HasCap(0x08); }
    int Index() const { return m_index; }
    int Standard() const { return m_standard; }
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    uint32_t ClearColour() const { return m_clearColour; }
    bool LevelDefaults() const { return m_levelDefaults; }

    // Identification decoding (used at open; public for its table of cases).
    struct Variant {
        int caps;
        int variant;
        bool levelDefaults;
    };
    static Variant DecodeBoardId(uint32_t id);
    static int NtscHeight(uint32_t id);

    // Display and timing.
    void SetDisplayStart(int page, int x, int y);
    void GetDisplayStart(int page, int* x, int* y);
    bool WaitEvent(int index);
    bool WaitFrames(int n);
    int GetCurrentField();
    void SetScrollOffset(int x, int y);
    void DriverControl(uint32_t value);

    // Fade, mix and key.
    void SetFadeLevel(int page, int level);
    void SetFadeByte(int page, int level);
    void SetKeySource(int page, int source);
    void SetMixMode(int page, int mode);
    void UpdateMixer(bool keyerOn, bool dualMix, bool superimpose, int programMode,
                     int previewMode);
    void SetKeyWindow(bool dualOn, bool programBOnTop);
    void SetKeyEnable(bool keyerOn, bool digitalInput);
    void SetHSync(int page, int v);
    void SetKeyDelay(int page, int v, bool plus12);
    void SetKeyPhase(int page, int phase);
    void SetVSync(int standard, int line);
    void SetMixControl(int v);
    void SetReg72Bit31(bool on);

    // Input and routing.
    void SetInputType(int input);
    void SetOutputRouting(int input, int source, int select);
    void SetOutputMode(int mode);
    void SetStandardRegister(int standard);

    // Capture.
    void StartCapture(bool flag);
    void EndCapture(bool flag);
    // false when no field came within 60 ms (capture is then restarted, nothing copied).
    bool ReadCapture(uint32_t* buffer, bool frame);
    void SetCaptureSize(int w, int h);
    size_t CaptureBytes(bool frame) const;

    // DMA (DMA boards only).
    void SetWindowPos(int page, int x, int y);
    void SetWindowSize(int page, int w, int h);
    void SetDmaEnable(int page, bool on);
    void StartDma(int page, int x, int y, int w, int h);
    void EndDma(int page);
    void SetDmaFrameMode(int page, bool on);
    int WaitForDma(int page);  // the field bit, or 99 on a time-out
    int WaitDmaTwice(int page);
    void FlushPage(bool page0);

    // Page memory. The memory writers take a page flag: true page 0, false page 1. Columns
    // wrap at 1024 as the board addresses them (BitBlt on a board without DMA also wraps
    // lines at 1024); whatever would still fall outside the page's memory is not written.
    uint32_t* GetFrameMemory(int page);
    uint32_t* GetDmaPage(int page, int* w, int* h);
    void BitBlt(bool page0, int x, int y, int w, int h, const uint32_t* src, int srcX, int srcY,
                int srcStride);
    void DmaCopyRows(bool page0, int x, int y, int w, int h, const uint32_t* src, int srcX,
                     int srcY, int srcStride, bool wait = true);
    void DmaCopyRect(bool page0, int x, int y, int w, int h, const uint32_t* src, int srcX,
                     int srcY, int srcStride);
    void FillRect(bool page0, int x, int y, int w, int h, uint32_t colour);
    // Blending writes: 1024-pixel rows, x wrapped at 1024 and y at 2048; source pixels equal
    // to the clear colour are skipped, transparent ones stored, others blended; then the page
    // is sent out.
    static uint32_t BlendPixel(uint32_t source, uint32_t destination);
    void FillRectBlend(bool page0, int x, int y, int w, int h, uint32_t colour);
    void BlitBlend(bool page0, int x, int y, int w, int h, const uint32_t* src, int srcX, int srcY,
                   int srcStride);
    // flags: bit 0 source rows from the last, bit 1 transposed, bit 15 key skip and blending.
    void BlitFlags(bool page0, int x, int y, int w, int h, const uint32_t* src, int srcX, int srcY,
                   int srcStride, int flags);
    int PagePitch() const { return IsDmaBoard() ? 1024 : 2048; }

    // Pages and claims.
    void SelectPage0();
    void SelectPage1();
    void SelectDisplayPage();
    bool ClaimPage(int page);
    void ReleasePage(int page);
    bool IsPageClaimed(int page) const;
    bool IsMixIdle() const { return !m_out.noPreview && !m_out.dualMix; }
    bool GetKeyFlag() const { return m_out.editAsProgram != 0; }
    void ClearPage(int page, uint32_t colour);
    void ClearBothPages();

    // IIC.
    CIicDevice* GetIicDevice(int index);
    void IicSet(int chip, int reg, uint8_t value);
    void IicSetMask(int chip, int reg, uint8_t clearMask, uint8_t setBits);
    uint8_t IicRead(int chip, int reg);
    void LoadIicTables();

    // Settings blocks, parameter file, configuration mode.
    const QX710Settings& InputSettings() const { return m_in; }
    const QX710OutputSettings& OutputSettings() const { return m_out; }
    std::filesystem::path GetIniPath() const;
    bool SaveIni();
    bool LoadIni();
    void ApplySettings(const QX710Settings& in, const QX710OutputSettings& out);
    void ApplyOutputSettings(const QX710Settings& in, QX710OutputSettings& out);
    void ApplyLevels(const QX710Settings& in, const QX710OutputSettings& out);
    void ApplyGenlockMode(const QX710OutputSettings& out);
    // Program sync and key delay for the current input and keyer.
    void ApplyProgramTiming(const QX710Settings& in, const QX710OutputSettings& out);
    // Reset that applies the given blocks in place of the board's own.
    void ResetWith(const QX710Settings& in, QX710OutputSettings& out, bool clearPages);
    // Adopts a working copy as the board's settings and saves them.
    void AdoptSettings(const QX710Settings& in, const QX710OutputSettings& out, bool selectDisplay);
    // Puts the board's own settings back after a working copy was abandoned.
    void RestoreSettings(const QX710Settings& workIn, const QX710OutputSettings& workOut);
    bool ShowSettingsDialog(const QX710DialogRunner& runner);
    bool EnterConfigurationMode();
    bool ConfigurationControl(int code, intptr_t value);
    bool InConfigurationMode() const { return m_config != nullptr; }
    void LeaveConfigurationMode(int apply);
    void UpdateGeometry();
    // The board's standard register and geometry, leaving the saved blocks as they are.
    void SwitchStandard(int standard);
    void Pause(int ms);

    platform::drivers::RegisterPort& Port() { return *m_port; }

private:
    bool Initialise(int openFlag);
    bool OpenDevice();
    bool MapDmaTables();
    void InitRegisters();
    bool PassEvents();
    void ReleaseAll();
    uint32_t Read(uint32_t reg) { return m_port->Read32(reg); }
    void Write(uint32_t reg, uint32_t v) { m_port->Write32(reg, v); }
    void WriteMasked(uint32_t reg, uint32_t mask, uint32_t bits) {
        Write(reg, (Read(reg) & ~mask) | (bits & mask));
    }
    void WriteBit(uint32_t reg, int bit, bool on) {
        WriteMasked(reg, 1u << bit, on ? 1u << bit : 0);
    }
    void PulseRun();
    uint32_t* PageMemory(bool page0) { return page0 ? m_page0 : m_page1; }
    int PageLines() const { return 2048; }

    const int m_index;
    bool m_opened = false;
    int m_variant = 0;
    int m_standard = 0;
    int m_width = 720;
    int m_height = 480;
    uint32_t m_id = 0;
    bool m_levelDefaults = false;
    uint32_t m_clearColour = 0;
    std::array<bool, 2> m_wrap2048{};
    std::array<bool, 2> m_claimed{};
    int m_genlockSource = 0;

    platform::drivers::Handle m_device = platform::drivers::kInvalidHandle;
    uint8_t* m_registers = nullptr;
    platform::drivers::RegisterPort* m_port = nullptr;
    std::unique_ptr<platform::drivers::RawRegisterPort> m_rawPort;
    uint32_t* m_videoMemory = nullptr;
    struct DmaEntry {
        uint32_t busAddress = 0;
        void* pointer = nullptr;
    };
    std::array<DmaEntry, 16> m_dma{};
    uint32_t* m_page0 = nullptr;
    uint32_t* m_page1 = nullptr;
    std::array<platform::drivers::Handle, 4> m_events{};
    bool m_eventsCreated = false;
    bool m_driverControl = false;

    std::unique_ptr<CIicBus> m_bus;
    std::array<std::unique_ptr<CIicDevice>, kChipCount> m_chips;

    QX710Settings m_in;
    QX710OutputSettings m_out;
    std::unique_ptr<CQX710SettingsCore> m_config;
};
