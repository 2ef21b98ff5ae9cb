// A simulated overlay board: frame memory, the register block with its blitter, host-data
// window, display start and status byte, the two IIC buses with their chips, the settings
// EEPROM kept in a file, and the vertical-sync source that signals the driver's event
// while output runs.
#pragma once

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/drivers/iic_bus.h"
#include "platform/drivers/iic_chips.h"
#include "platform/drivers/overlay_control_codes.h"
#include "platform/drivers/register_port.h"
#include "platform/drivers/scan_out_ring.h"
#include "platform/drivers/sim_config.h"
#include "platform/drivers/sim_event.h"
#include "platform/drivers/vsync_source.h"
#include "platform/inheriting_mutex.h"
#include "platform/zeroed_buffer.h"

namespace platform::drivers {

class SimOverlayBoard final : public RegisterPort {
public:
    SimOverlayBoard(int index, const SimOverlayConfig& config);
    ~SimOverlayBoard() override;

    int Index() const { return m_index; }
    const SimOverlayConfig& Config() const { return m_config; }
    uint32_t* FrameMemory() { return m_frame.data(); }
    uint8_t* Registers() { return m_regs.get(); }
    uint32_t* StatusWord() { return &m_statusWord; }

    // RegisterPort.
    uint8_t Read8(uint32_t offset) override;
    uint32_t Read32(uint32_t offset) override;
    void Write8(uint32_t offset, uint8_t value) override;
    void Write16(uint32_t offset, uint16_t value) override;
    void Write32(uint32_t offset, uint32_t value) override;
    void WriteBurst32(uint32_t offset, const uint32_t* values, size_t count) override;
    bool WantsBusTiming() const override { return m_config.realTiming; }

    // Driver side.
    void ReloadEeprom();  // power-on: the EEPROM file as it is now
    void Map(std::shared_ptr<SimEvent> vsyncEvent);
    void Unmap();
    bool StartOutput(int mode);
    void StopOutput();
    uint32_t Status();
    void SetDriverScroll(uint32_t code, uint32_t value);
    uint32_t DriverScrollPosition() const { return m_scrollPosition; }

    // Observation and test hooks.
    void Tick(int fields = 1) { m_vsync.Tick(fields); }
    // The memory at the latched display start as it is now.
    ScanOut Snapshot();
    // Recording of the fields scanned out line by line at their raster times, into a ring
    // of `fields` buffers made here, so that the field clock never allocates.
    void StartRecording(size_t fields = ScanOutRing::kDefaultFields);
    std::vector<ScanOut> TakeRecorded();   // the fields completed since the last take
    std::vector<ScanOut> StopRecording();  // the same, and the recording ends
    // The fields completed since the last take, looked at in place; returns their count.
    size_t VisitRecorded(const std::function<void(const ScanOut&)>& look);
    // Fields not recorded because the reader was the whole ring behind.
    uint64_t RecordingOverruns() const { return m_ring.Overruns(); }
    // Host-data pixels that landed in the frame on show, and operations programmed while
    // their engine was still busy (a driver that did not wait), since the board was made.
    uint64_t HostWritesOnShow();
    int BusyViolations();
    // Register writes through the register block, and IIC register-write transfers on
    // either bus, since the board was made.
    uint64_t RegisterWrites();
    uint64_t IicWrites();
    uint64_t FieldCount() const { return m_fields.load(); }
    bool VSyncPending();  // a sync is signalled and no waiter took it yet
    bool OutputRunning() const { return m_running.load(); }
    int OutputMode() const { return m_mode.load(); }
    int VideoStandard();  // 0 NTSC, 1 PAL, 2 and 3 HD, from the type and EEPROM byte 0
    uint8_t EepromByte(int address);
    uint8_t MainChipReg(uint8_t address, size_t reg);  // register-file chips on the main bus
    uint8_t SecondChipReg(size_t reg);                 // the second bus's encoder
    uint8_t EncoderTableEntry(size_t index);
    uint8_t InputProcessorReg(int page, int reg);
    uint8_t GainEntry(int index);
    uint32_t DisplayStartAddress();  // decoded from the registers now
    std::vector<size_t> LastHostBursts();
    void SetStuckStatus(uint8_t bits);  // busy bits that never clear

private:
    void PowerOn();
    void BuildBuses(const std::array<uint8_t, 256>& eeprom);
    void StoreEeprom(const std::array<uint8_t, 256>& bytes);
    void OnFields(int fields);
    void FollowBeam();  // between syncs
    void AfterWrite(uint32_t offset, uint32_t length);
    using Clock = std::chrono::steady_clock;
    // Frame-to-frame copy in progress: line i of `lines` lands at start + (i + 1) x lineTime.
    struct BlitJob {
        int sx = 0, sy = 0, dx = 0, dy = 0, width = 0, lines = 0, step = 1;
        int done = 0;
        Clock::time_point start;
        Clock::duration lineTime{};
        bool Active() const { return done < lines; }
        Clock::time_point NextLine() const { return start + lineTime * (done + 1); }
    };

    void StartBlit();
    void FeedHost(const uint32_t* values, size_t count);
    // Brings the blitter and the beam up to `now`, in the order their steps fall.
    void Advance(Clock::time_point now);
    void CopyBlitLine();
    void ScanLine();
    // Frame line y as the beam reads it from `start` (memory wraps at its end).
    void CopyLine(uint32_t start, int y, int width, uint32_t* out) const;
    void FinishField();  // at a sync: the rest of the field, then the next one begins
    Clock::duration Over(size_t pixels, double rate) const;
    uint8_t BusyBits(Clock::time_point now) const;
    bool OnShow(int x, int y) const;
    uint32_t DecodeDisplayStart() const;
    std::filesystem::path EepromPath() const;

    const int m_index;
    const SimOverlayConfig m_config;
    platform::ZeroedBuffer<uint32_t> m_frame;  // untouched memory reads as black
    std::unique_ptr<uint8_t[]> m_regs;
    uint32_t m_statusWord = 0;

    // Registers, buses, blitter, latch. The field clock and the scroll thread take it at
    // real-time priority: whoever holds it meanwhile runs at theirs.
    platform::InheritingMutex m_mutex;
    IicBus m_mainBus;
    IicBus m_secondBus;
    std::shared_ptr<IicEeprom> m_eeprom;
    std::shared_ptr<IicInputProcessor> m_inputProcessor;
    std::shared_ptr<IicIndirectEncoder> m_encoder;
    std::array<std::shared_ptr<IicRegisterChip>, 256> m_chips{};

    // Host-to-frame transfer in progress.
    int m_hostX = 0, m_hostY = 0, m_hostW = 0, m_hostH = 0;
    size_t m_hostDone = 0, m_hostTotal = 0;
    std::vector<size_t> m_bursts;
    uint8_t m_stuck = 0;

    BlitJob m_blit;
    Clock::time_point m_hostBusyUntil{};
    int m_busyViolations = 0;
    uint64_t m_registerWrites = 0;
    uint64_t m_iicWritesOfOldBuses = 0;  // buses rebuilt at a power-on
    uint64_t m_hostWritesOnShow = 0;
    // Beam: the field began at m_fieldStart; line y is read at m_fieldStart + m_blanking +
    // y x m_lineScan.
    Clock::time_point m_fieldStart{};
    Clock::duration m_blanking{};
    Clock::duration m_lineScan{};
    bool m_recording = false;
    int m_scanLine = -1;            // -1: this field is not recorded
    ScanOut* m_scanning = nullptr;  // the ring's buffer of this field
    ScanOutRing m_ring;
    int m_width = 720, m_height = 486;  // the visible frame, from the standard

    uint32_t m_latchedStart = 0;
    std::shared_ptr<SimEvent> m_event;
    std::atomic<bool> m_running{false};
    std::atomic<int> m_mode{0};
    std::atomic<uint64_t> m_fields{0};
    uint32_t m_scrollStep = 0, m_scrollSpeed = 0, m_scrollPosition = 0;
    VSyncSource m_vsync;
};

}  // namespace platform::drivers
