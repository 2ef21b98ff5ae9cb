// A simulated capture board: the register block with its IIC engine, reset pulse and DMA
// and capture switches, the video memory, the DMA table memories (control block, two page
// buffers, capture buffer), the seven IIC chips and a field clock that signals the
// driver's events.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

#include "platform/drivers/capture_control_codes.h"
#include "platform/drivers/register_port.h"
#include "platform/drivers/sim_config.h"
#include "platform/drivers/vsync_source.h"

namespace platform::drivers {

// Memory the board exposes to the host, zero-filled and committed as it is touched.
class SimMemory {
public:
    explicit SimMemory(size_t bytes);
    ~SimMemory();
    SimMemory(const SimMemory&) = delete;
    SimMemory& operator=(const SimMemory&) = delete;
    void* Data() const { return m_data; }
    size_t Size() const { return m_size; }

private:
    void* m_data;
    size_t m_size;
};

// What one output shows: display width x height pixels, top line first.
struct CaptureScanOut {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;
    uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

class SimCaptureBoard final : public RegisterPort {
public:
    // IIC chips by the index the board library uses: 0 sync, 1 decoder, 2-5 encoders,
    // 6 EEPROM.
    static constexpr int kChips = 7;

    SimCaptureBoard(int index, int standard, const SimCaptureConfig& config);
    ~SimCaptureBoard() override;

    int Index() const { return m_index; }
    const SimCaptureConfig& Config() const { return m_config; }
    uint8_t* Registers() { return static_cast<uint8_t*>(m_regs.Data()); }
    uint32_t* VideoMemory() { return static_cast<uint32_t*>(m_video.Data()); }
    void* DmaMemory(int entry);  // null for entries the board does not have
    uint32_t DmaBusAddress(int entry) const { return 0x10000000u + static_cast<uint32_t>(entry) * 0x01000000u; }
    bool IsDmaBoard() const { return (m_config.boardId & 0x0C00) == 0; }

    // RegisterPort.
    uint8_t Read8(uint32_t offset) override;
    uint32_t Read32(uint32_t offset) override;
    void Write8(uint32_t offset, uint8_t value) override;
    void Write16(uint32_t offset, uint16_t value) override;
    void Write32(uint32_t offset, uint32_t value) override;
    bool WantsBusTiming() const override { return m_config.realTiming; }

    // Driver side.
    bool MapDmaEntry(int entry);
    void ReleaseDmaEntry(int entry);
    int MappedDmaEntries();
    void SetEvents(const Handle (&events)[4]);
    void DriverControl(uint32_t value);
    void Unmap();  // the device was closed: the clock stops, the events are forgotten
    void LogControl(uint32_t code);

    // Observation and test hooks.
    void Tick(int fields = 1) { OnFields(fields); }
    uint64_t FieldCount() const { return m_fields.load(); }
    uint8_t ChipReg(int chip, int reg);
    void SetChipReg(int chip, int reg, uint8_t value);
    std::vector<uint32_t> IicLog();
    void ClearIicLog();
    std::vector<uint32_t> ControlLog();  // control codes in the order received
    std::vector<uint32_t> DriverControlLog();
    int ResetCount();  // writes that held the run bit low
    int CaptureStarts();
    bool EventsPassed();
    bool ClockRunning();
    // The program (page 0) or preview (page 1) output as the board scans it out.
    CaptureScanOut Snapshot(int page);
    // The picture the board captures from its input.
    static uint32_t CapturePixel(int x, int line) {
        return 0xFF000000u | static_cast<uint32_t>(line & 0x3FF) << 10 | static_cast<uint32_t>(x);
    }

private:
    struct Window {
        int x = 0, y = 0, w = 0, h = 0;
        bool operator==(const Window&) const = default;
    };
    void OnFields(int fields);
    void AfterWrite32(uint32_t offset, uint32_t old, uint32_t value);
    void RunIicCommand(uint32_t word);
    std::vector<uint8_t>* Chip(uint32_t word);
    uint32_t Reg(uint32_t offset) const;
    void FillCaptureBuffer();
    int DisplayHeight() const;

    const int m_index;
    const SimCaptureConfig m_config;
    SimMemory m_regs;
    SimMemory m_video;
    std::array<std::unique_ptr<SimMemory>, 4> m_dma;

    std::mutex m_mutex;  // registers, chips, logs, windows, events
    std::array<std::vector<uint8_t>, kChips> m_chips;
    std::vector<uint32_t> m_iicLog;
    std::vector<uint32_t> m_controlLog;
    std::vector<uint32_t> m_driverControlLog;
    std::array<bool, kCaptureDmaEntries> m_mapped{};
    std::array<Handle, 4> m_events{};
    bool m_eventsPassed = false;
    // Windows fetched since the board was mapped, oldest first: the output shows the page
    // buffer through each of them in turn.
    std::array<std::vector<Window>, 2> m_windows;
    int m_resets = 0;
    int m_captureStarts = 0;
    std::atomic<uint64_t> m_fields{0};
    std::atomic<bool> m_clockRunning{false};
    VSyncSource m_clock;
};

}  // namespace platform::drivers
