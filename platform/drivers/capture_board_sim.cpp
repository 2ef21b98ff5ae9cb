/*
 * Emulates a capture board in memory: registers, video memory and DMA tables are anonymous
 * mappings, and every register access goes through m_mutex. Writes are stored first and then acted
 * on by AfterWrite32, which runs IIC commands against the seven chip arrays and counts resets and
 * capture starts. DriverControl(1) starts the VSyncSource clock, whose callback OnFields flips the
 * field bit in the control block, latches page windows and signals the events passed to SetEvents.
 * Snapshot rebuilds what each output shows, from the latched windows on DMA boards and from video
 * memory otherwise.
 */
#include "platform/drivers/capture_board_sim.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstring>
#include <new>

namespace platform::drivers {

namespace {

constexpr uint32_t kRegStandard = 4;
constexpr uint32_t kRegIicCommand = 48;
constexpr uint32_t kRegWindowPos[2] = {260, 308};
constexpr uint32_t kRegWindowSize[2] = {264, 312};
constexpr uint32_t kRegDisplayStart[2] = {384, 388};
constexpr uint32_t kRegBoardId = 412;
constexpr uint32_t kRegIicResult = 416;
constexpr uint32_t kRegControl = 512;
constexpr uint32_t kRun = 1u << 31;
constexpr uint32_t kCapture = 1u << 29;
constexpr uint32_t kPage0Dma = 1u << 11;
constexpr uint32_t kPage1Dma = 1u << 10;
constexpr uint32_t kFieldBit = 1u << 24;

constexpr size_t kChipSizes[SimCaptureBoard::kChips] = {99, 240, 128, 128, 128, 128, 256};
// Cap on entries kept in the IIC and control logs; later entries are dropped, not rotated.
constexpr size_t kMaxLog = 1 << 16;

}  // namespace

// Anonymous private mappings start zero-filled; a failed mapping throws std::bad_alloc rather than
// leaving the board with no memory.
SimMemory::SimMemory(size_t bytes) : m_size(bytes) {
    m_data = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (m_data == MAP_FAILED) throw std::bad_alloc();
}

SimMemory::~SimMemory() {
    ::munmap(m_data, m_size);
}

SimCaptureBoard::SimCaptureBoard(int index, int standard, const SimCaptureConfig& config)
    : m_index(index),
      m_config(config),
      m_regs(kCaptureRegisterBytes),
      m_video(static_cast<size_t>(kCaptureVideoPitch) * kCaptureVideoLines * 2 * 4),
      m_clock([this](int fields) { OnFields(fields); }) {
    m_dma[0] = std::make_unique<SimMemory>(kCaptureControlBlockBytes);
    // Entries 1 and 2, the page buffers, exist only on DMA boards; on other boards DmaMemory
    // returns null for them and MapDmaEntry refuses them.
    if (IsDmaBoard()) {
        m_dma[1] = std::make_unique<SimMemory>(static_cast<size_t>(kCaptureDmaPitch) * kCaptureDmaLines * 4);
        m_dma[2] = std::make_unique<SimMemory>(static_cast<size_t>(kCaptureDmaPitch) * kCaptureDmaLines * 4);
    }
    m_dma[3] = std::make_unique<SimMemory>(kCaptureBufferBytes);
    for (int i = 0; i < kChips; ++i) m_chips[i].assign(kChipSizes[i], 0);
    // Bit 31 of the standard register is what DisplayHeight and DriverControl read later to choose
    // 576 lines and a 20 ms field.
    uint32_t power = standard == 1 ? 0x80000000u : 0;
    std::memcpy(Registers() + kRegStandard, &power, 4);
}

SimCaptureBoard::~SimCaptureBoard() {
    // Stopped before any member is destroyed, because the clock's callback reaches into the board.
    m_clock.Stop();
}

void* SimCaptureBoard::DmaMemory(int entry) {
    if (entry < 0 || entry >= static_cast<int>(m_dma.size()) || !m_dma[entry]) return nullptr;
    return m_dma[entry]->Data();
}

uint32_t SimCaptureBoard::Reg(uint32_t offset) const {
    uint32_t v;
    std::memcpy(&v, static_cast<const uint8_t*>(m_regs.Data()) + offset, 4);
    return v;
}

uint8_t SimCaptureBoard::Read8(uint32_t offset) {
    // Reads the containing word and shifts out the byte little-endian: offset 6 reads word 4 and
    // returns bits 16-23.
    uint32_t word = Read32(offset & ~3u);
    return static_cast<uint8_t>(word >> (8 * (offset & 3)));
}

uint32_t SimCaptureBoard::Read32(uint32_t offset) {
    // Out-of-range reads see all ones. The board id comes from the config, not from register
    // memory, and needs no lock because the config is const.
    if (offset > kCaptureRegisterBytes - 4) return 0xFFFFFFFF;
    if (offset == kRegBoardId) return m_config.boardId;
    std::lock_guard lock(m_mutex);
    return Reg(offset);
}

void SimCaptureBoard::Write8(uint32_t offset, uint8_t value) {
    uint32_t aligned = offset & ~3u;
    uint32_t shift = 8 * (offset & 3);
    // Read-modify-write of the aligned word. Offset 5 with 0xAB replaces bits 8-15 only, and the
    // whole word goes through Write32, so its side effects fire.
    uint32_t word = Read32(aligned);
    Write32(aligned, (word & ~(0xFFu << shift)) | static_cast<uint32_t>(value) << shift);
}

void SimCaptureBoard::Write16(uint32_t offset, uint16_t value) {
    // Two separate byte writes, low byte first, so a register with side effects sees two writes.
    Write8(offset, static_cast<uint8_t>(value));
    Write8(offset + 1, static_cast<uint8_t>(value >> 8));
}

void SimCaptureBoard::Write32(uint32_t offset, uint32_t value) {
    // The board id register is read-only: writes to it are dropped.
    if (offset > kCaptureRegisterBytes - 4 || offset == kRegBoardId) return;
    std::lock_guard lock(m_mutex);
    // The previous value is kept so AfterWrite32 can tell an edge from a repeated write.
    uint32_t old = Reg(offset);
    std::memcpy(Registers() + offset, &value, 4);
    // Runs with m_mutex still held, so the handlers it calls must not take the lock again.
    AfterWrite32(offset, old, value);
}

void SimCaptureBoard::AfterWrite32(uint32_t offset, uint32_t old, uint32_t value) {
    if (offset == kRegIicCommand) {
        RunIicCommand(value);
    } else if (offset == kRegControl) {
        // A reset is the run bit held low and raised again.
        if (!(value & kRun)) ++m_resets;
        // Only the 0-to-1 edge of the capture bit counts and refills the buffer; writing the bit
        // set again does nothing.
        if (!(old & kCapture) && (value & kCapture)) {
            ++m_captureStarts;
            FillCaptureBuffer();
        }
    }
}

std::vector<uint8_t>* SimCaptureBoard::Chip(uint32_t word) {
    // The chip is chosen by bits 16-23 of the command and, for the encoders, by the 4-bit select
    // in bits 24-27.
    uint32_t address = (word >> 16) & 0xFF;
    uint32_t select = (word >> 24) & 0xF;
    switch (address) {
        case 0x4A:
            return &m_chips[0];
        case 0x42:
            return &m_chips[1];
        case 0xA0:
            return &m_chips[6];
        case 0x88:
            // The encoders answer to a select line held low; exactly one may be.
            for (int k = 0; k < 4; ++k)
                if (select == (0xFu & ~(1u << k))) return &m_chips[2 + k];
            // Select 0xE picks chip 2 and 0x7 picks chip 5; 0xF, or two lines low, matches no
            // encoder.
            return nullptr;
        default:
            return nullptr;
    }
}

void SimCaptureBoard::RunIicCommand(uint32_t word) {
    if (m_iicLog.size() < kMaxLog) m_iicLog.push_back(word);
    std::vector<uint8_t>* chip = Chip(word);
    uint32_t sub = (word >> 8) & 0xFF;
    // Bit 28 writes the command's low byte to the sub-register in bits 8-15 and takes precedence
    // over bit 29, which reads. With an unknown chip or an out-of-range sub-register, a write is
    // ignored and a read gives 0xFF.
    if (word & (1u << 28)) {
        if (chip && sub < chip->size()) (*chip)[sub] = static_cast<uint8_t>(word);
    } else if (word & (1u << 29)) {
        uint32_t byte = chip && sub < chip->size() ? (*chip)[sub] : 0xFF;
        // The result goes straight into register memory rather than through Write32, which would
        // take m_mutex again while Write32 already holds it.
        std::memcpy(Registers() + kRegIicResult, &byte, 4);
    }
}

void SimCaptureBoard::FillCaptureBuffer() {
    auto* base = static_cast<uint8_t*>(m_dma[3]->Data());
    // All 576 lines are filled with CapturePixel, so any captured pixel can be checked against
    // that formula.
    for (int line = 0; line < 576; ++line) {
        auto* row = reinterpret_cast<uint32_t*>(base + kCaptureLineOffset + line * kCaptureLineStride);
        for (int x = 0; x < kCaptureLinePixels; ++x) row[x] = CapturePixel(x, line);
    }
}

bool SimCaptureBoard::MapDmaEntry(int entry) {
    std::lock_guard lock(m_mutex);
    // Fails for the entry the config says to refuse and for entries the board lacks.
    if (entry == m_config.refuseDmaEntry || !DmaMemory(entry)) return false;
    m_mapped[entry] = true;
    return true;
}

void SimCaptureBoard::ReleaseDmaEntry(int entry) {
    std::lock_guard lock(m_mutex);
    if (entry >= 0 && entry < kCaptureDmaEntries) m_mapped[entry] = false;
}

int SimCaptureBoard::MappedDmaEntries() {
    std::lock_guard lock(m_mutex);
    int n = 0;
    for (bool m : m_mapped) n += m;
    return n;
}

void SimCaptureBoard::SetEvents(const Handle (&events)[4]) {
    std::lock_guard lock(m_mutex);
    std::copy(std::begin(events), std::end(events), m_events.begin());
    // OnFields signals events only once this is set; Unmap clears it.
    m_eventsPassed = true;
}

void SimCaptureBoard::DriverControl(uint32_t value) {
    bool pal;
    {
        std::lock_guard lock(m_mutex);
        m_driverControlLog.push_back(value);
        pal = (Reg(kRegStandard) & 0x80000000u) != 0;
    }
    // The clock's callback takes the board lock: start and stop it without holding that.
    m_clock.Stop();
    m_clockRunning = false;
    // Any value stops the clock; only 1 starts it again, with a 20 ms period when bit 31 of the
    // standard register is set and 16683350 ns otherwise.
    if (value == 1) {
        using namespace std::chrono;
        auto period = pal ? duration_cast<VSyncSource::Clock::duration>(20ms)
                          : duration_cast<VSyncSource::Clock::duration>(nanoseconds(16683350));
        m_clock.Start(period, m_config.manualVSync);
        m_clockRunning = true;
    }
}

void SimCaptureBoard::Unmap() {
    // The clock is stopped before taking m_mutex, for the same reason as in DriverControl.
    m_clock.Stop();
    m_clockRunning = false;
    std::lock_guard lock(m_mutex);
    m_events = {};
    m_eventsPassed = false;
    m_mapped = {};
    // With the window lists empty, a DMA board's Snapshot shows all-zero pixels until fields latch
    // new windows.
    m_windows[0].clear();
    m_windows[1].clear();
}

void SimCaptureBoard::LogControl(uint32_t code) {
    std::lock_guard lock(m_mutex);
    if (m_controlLog.size() < kMaxLog) m_controlLog.push_back(code);
}

void SimCaptureBoard::OnFields(int fields) {
    Handle vsync = 0, page1 = 0;
    {
        std::lock_guard lock(m_mutex);
        m_fields += static_cast<uint64_t>(fields);
        auto* control = static_cast<uint32_t*>(m_dma[0]->Data());
        // An odd field count flips the field bit in the control block's second word, and an even
        // count leaves it as it was. The xor is atomic because that word lies in memory the host
        // also sees.
        if (fields & 1) __atomic_fetch_xor(&control[1], kFieldBit, __ATOMIC_RELAXED);
        uint32_t run = Reg(kRegControl);
        const uint32_t pageBits[2] = {kPage0Dma, kPage1Dma};
        for (int page = 0; page < 2; ++page) {
            if (!(run & pageBits[page])) continue;
            // The board fetches the window once a field: latch where it goes.
            uint32_t pos = Reg(kRegWindowPos[page]);
            uint32_t size = Reg(kRegWindowSize[page]);
            // The position packs x in bits 16-26 and y in bits 0-9; the size packs the width in
            // the high half and the height in the low half.
            Window w{static_cast<int>((pos >> 16) & 0x7FF), static_cast<int>(pos & 0x3FF),
                     static_cast<int>(size >> 16), static_cast<int>(size & 0xFFFF)};
            auto& windows = m_windows[page];
            // A window equal to the last one latched is not added again, and only the newest 32
            // are kept.
            if (!windows.empty() && windows.back() == w) continue;
            windows.push_back(w);
            if (windows.size() > 32) windows.erase(windows.begin());
        }
        if (m_eventsPassed) {
            vsync = m_events[0];
            // Event 0 is signalled on every call; event 1 only while page 1 DMA is on.
            if (run & kPage1Dma) page1 = m_events[1];
        }
    }
    // Signalled after the lock is released.
    if (vsync) SetEvent(vsync);
    if (page1) SetEvent(page1);
}

int SimCaptureBoard::DisplayHeight() const {
    if (Reg(kRegStandard) & 0x80000000u) return 576;
    uint16_t id = m_config.boardId;
    // Example: with bit 31 clear, board id 0x0002 gives 480 lines, and 0x0003 or 0x1002 gives 486.
    return ((id & 0xFF) >= 3 || (id & 0x1000)) ? 486 : 480;
}

CaptureScanOut SimCaptureBoard::Snapshot(int page) {
    std::lock_guard lock(m_mutex);
    // Any nonzero page means page 1.
    page = page ? 1 : 0;
    CaptureScanOut out;
    out.width = 720;
    out.height = DisplayHeight();
    out.pixels.assign(static_cast<size_t>(out.width) * out.height, 0);
    if (IsDmaBoard()) {
        const auto* buffer = static_cast<const uint32_t*>(m_dma[1 + page]->Data());
        // Output pixel (x, y) = buffer pixel (x - window x, y - window y) inside each window.
        for (const Window& w : m_windows[page]) {
            const int x0 = std::max(w.x, 0), x1 = std::min({w.x + w.w, out.width, w.x + kCaptureDmaPitch});
            const int y0 = std::max(w.y, 0), y1 = std::min({w.y + w.h, out.height, w.y + kCaptureDmaLines});
            for (int y = y0; y < y1; ++y)
                for (int x = x0; x < x1; ++x)
                    out.pixels[static_cast<size_t>(y) * out.width + x] =
                        buffer[static_cast<size_t>(y - w.y) * kCaptureDmaPitch + (x - w.x)];
        }
        return out;
    }
    const uint32_t* memory = VideoMemory() + static_cast<size_t>(page) * kCaptureVideoPitch * kCaptureVideoLines;
    uint32_t start = Reg(kRegDisplayStart[page]);
    // The display start packs x in bits 0-10 and y in bits 16-25; coordinates past the start wrap
    // through the 0x7FF mask.
    int sx = static_cast<int>(start & 0x7FF), sy = static_cast<int>((start >> 16) & 0x3FF);
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x)
            out.pixels[static_cast<size_t>(y) * out.width + x] =
                memory[static_cast<size_t>((sy + y) & 0x7FF) * kCaptureVideoPitch + ((sx + x) & 0x7FF)];
    return out;
}

uint8_t SimCaptureBoard::ChipReg(int chip, int reg) {
    std::lock_guard lock(m_mutex);
    // An out-of-range chip or register reads as 0xFF, like an IIC read of an absent chip;
    // SetChipReg ignores the same cases.
    if (chip < 0 || chip >= kChips || reg < 0 || static_cast<size_t>(reg) >= m_chips[chip].size()) return 0xFF;
    return m_chips[chip][reg];
}

void SimCaptureBoard::SetChipReg(int chip, int reg, uint8_t value) {
    std::lock_guard lock(m_mutex);
    if (chip < 0 || chip >= kChips || reg < 0 || static_cast<size_t>(reg) >= m_chips[chip].size()) return;
    m_chips[chip][reg] = value;
}

std::vector<uint32_t> SimCaptureBoard::IicLog() {
    std::lock_guard lock(m_mutex);
    // Logs are returned as copies taken under the lock, so a caller can read them while the clock
    // runs.
    return m_iicLog;
}

void SimCaptureBoard::ClearIicLog() {
    std::lock_guard lock(m_mutex);
    m_iicLog.clear();
}

std::vector<uint32_t> SimCaptureBoard::ControlLog() {
    std::lock_guard lock(m_mutex);
    return m_controlLog;
}

std::vector<uint32_t> SimCaptureBoard::DriverControlLog() {
    std::lock_guard lock(m_mutex);
    return m_driverControlLog;
}

int SimCaptureBoard::ResetCount() {
    std::lock_guard lock(m_mutex);
    return m_resets;
}

int SimCaptureBoard::CaptureStarts() {
    std::lock_guard lock(m_mutex);
    return m_captureStarts;
}

bool SimCaptureBoard::EventsPassed() {
    std::lock_guard lock(m_mutex);
    return m_eventsPassed;
}

bool SimCaptureBoard::ClockRunning() {
    // Atomic, so it is read without the board lock.
    return m_clockRunning.load();
}

}  // namespace platform::drivers
