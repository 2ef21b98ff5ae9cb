/*
 * Simulates the overlay board behind its register block. Byte registers are stored as written, and
 * AfterWrite adds side effects: the two IIC line bytes are driven into their buses, the type byte
 * is restored, and the height register starts either a copy inside frame memory or a host transfer
 * that later window writes fill. Timed work is settled lazily: Advance, called before status
 * reads, host writes and field changes, replays due copy lines and recorded scan lines in time
 * order. The vsync clock calls OnFields at each field and FollowBeam between fields, and m_mutex
 * guards what they share with register access.
 */
#include "platform/drivers/overlay_board_sim.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "platform/atomic_file.h"
#include "platform/drivers/sim_eeprom_image.h"
#include "platform/file.h"
#include "platform/paths.h"

namespace platform::drivers {

namespace {

constexpr uint32_t kMainLine = 642;
constexpr uint32_t kSecondLine = 640;
constexpr uint32_t kStatus = 1024;
constexpr uint32_t kTypeByte = 814;
constexpr uint32_t kHeightReg = 1794;
constexpr uint32_t kWindowStart = 2048;
constexpr uint32_t kWindowEnd = 4096;
constexpr uint32_t kAddressMask = 0x1FFFFF;  // 2048 lines of 1024 pixels
constexpr size_t kMaxBurstLog = 1 << 16;

// True when reg lies in the written span: a 16-bit write at 641 covers 642.
bool Covers(uint32_t offset, uint32_t length, uint32_t reg) {
    return reg >= offset && reg < offset + length;
}

}  // namespace

SimOverlayBoard::SimOverlayBoard(int index, const SimOverlayConfig& config)
    : m_index(index),
      m_config(config),
      m_frame(static_cast<size_t>(kOverlayMemoryPitch) * kOverlayMemoryLines),
      m_regs(new uint8_t[kOverlayRegisterBytes]()),
      m_vsync([this](int fields) { OnFields(fields); }, [this] { FollowBeam(); }) {
    PowerOn();
}

SimOverlayBoard::~SimOverlayBoard() {
    // Stopped first because the clock's callbacks use this board.
    m_vsync.Stop();
}

void SimOverlayBoard::PowerOn() {
    m_regs[kTypeByte] = static_cast<uint8_t>(m_config.typeByte);
    ReloadEeprom();
}

std::filesystem::path SimOverlayBoard::EepromPath() const {
    if (!m_config.eepromFile.empty()) return m_config.eepromFile;
    // Without a configured file, each board index has its own image under the working home.
    return platform::WorkingHome() / "Boards" / ("trimova" + std::to_string(m_index) + ".eeprom");
}

void SimOverlayBoard::ReloadEeprom() {
    // The image is read before m_mutex is taken; only the bus rebuild holds it.
    const std::array<uint8_t, 256> image = PowerOnEeprom(m_config, EepromPath());
    std::lock_guard lock(m_mutex);
    BuildBuses(image);
}

void SimOverlayBoard::BuildBuses(const std::array<uint8_t, 256>& eeprom) {
    // The counts of the buses about to be replaced are kept, so IicWrites keeps growing across
    // reloads.
    m_iicWritesOfOldBuses += m_mainBus.WriteTransfers() + m_secondBus.WriteTransfers();
    m_mainBus = IicBus{};
    m_secondBus = IicBus{};
    m_chips = {};
    m_eeprom = std::make_shared<IicEeprom>(
        eeprom, [this](const std::array<uint8_t, 256>& bytes) { StoreEeprom(bytes); });
    // The EEPROM and the chip at 0x4E are always present; the others depend on the type byte, and
    // only type 0 puts a chip on the second bus.
    m_mainBus.Attach(0xA8, m_eeprom);
    auto chip = [this](uint8_t address, size_t registers) {
        m_chips[address] = std::make_shared<IicRegisterChip>(registers);
        m_mainBus.Attach(address, m_chips[address]);
    };
    chip(0x4E, 26);
    int type = m_config.typeByte;
    if (type == 0 || type == 16) {
        m_inputProcessor = std::make_shared<IicInputProcessor>(m_config.lockStatus);
        m_mainBus.Attach(0xB0, m_inputProcessor);
    }
    if (type == 16) chip(0x4C, 9);
    if (type == 32 || type == 48 || type == 80 || type == 81) chip(0x88, 128);
    if (type == 80) chip(0x4A, 100);
    if (type == 81) chip(0x42, 144);
    if (type == 0) {
        m_encoder = std::make_shared<IicIndirectEncoder>();
        m_secondBus.Attach(0x4E, m_encoder);
    }
    // Fresh buses are idle with both lines high, so both read-back bytes start at 1.
    m_regs[kMainLine + 1] = m_mainBus.ReadBack();
    m_regs[kSecondLine + 1] = m_secondBus.ReadBack();
}

void SimOverlayBoard::StoreEeprom(const std::array<uint8_t, 256>& bytes) {
    try {
        std::filesystem::path path = EepromPath();
        std::filesystem::create_directories(path.parent_path());
        platform::WriteFileAtomically(path, bytes);
    } catch (const std::exception&) {
        // The chip keeps the bytes; only the copy that outlives the process is missing.
    }
}

uint8_t SimOverlayBoard::Read8(uint32_t offset) {
    std::lock_guard lock(m_mutex);
    // Offsets past the block read 0xFF.
    if (offset >= kOverlayRegisterBytes) return 0xFF;
    if (offset == kStatus) {
        const Clock::time_point now = Clock::now();
        // Settled first so copies that have finished no longer show as busy; bit 0 is a running
        // copy, bit 1 an unfinished host transfer, and the stuck bits are ORed on.
        Advance(now);
        return m_stuck | BusyBits(now);
    }
    return m_regs[offset];
}

uint32_t SimOverlayBoard::Read32(uint32_t offset) {
    // The low half comes from offset, the high half from offset + 2.
    return static_cast<uint32_t>(Read16(offset)) | static_cast<uint32_t>(Read16(offset + 2)) << 16;
}

void SimOverlayBoard::Write8(uint32_t offset, uint8_t value) {
    std::lock_guard lock(m_mutex);
    if (offset >= kOverlayRegisterBytes) return;
    m_regs[offset] = value;
    AfterWrite(offset, 1);
}

void SimOverlayBoard::Write16(uint32_t offset, uint16_t value) {
    std::lock_guard lock(m_mutex);
    if (offset + 2 > kOverlayRegisterBytes) return;
    std::memcpy(&m_regs[offset], &value, 2);
    AfterWrite(offset, 2);
}

void SimOverlayBoard::Write32(uint32_t offset, uint32_t value) {
    std::lock_guard lock(m_mutex);
    if (offset + 4 > kOverlayRegisterBytes) return;
    // A 32-bit write into the window is host pixel data: it is not stored and triggers no side
    // effects, whereas 8- and 16-bit writes there are stored as registers.
    if (offset >= kWindowStart && offset < kWindowEnd) {
        FeedHost(&value, 1);
        return;
    }
    std::memcpy(&m_regs[offset], &value, 4);
    AfterWrite(offset, 4);
}

void SimOverlayBoard::WriteBurst32(uint32_t offset, const uint32_t* values, size_t count) {
    // Only a burst lying wholly inside the window is fed and logged; the log keeps at most 65536
    // burst sizes per host transfer.
    if (offset >= kWindowStart && offset + count * 4 <= kWindowEnd) {
        std::lock_guard lock(m_mutex);
        if (m_bursts.size() < kMaxBurstLog) m_bursts.push_back(count);
        FeedHost(values, count);
        return;
    }
    RegisterPort::WriteBurst32(offset, values, count);
}

void SimOverlayBoard::AfterWrite(uint32_t offset, uint32_t length) {
    ++m_registerWrites;
    // The type byte is read-only: any write covering it is undone.
    if (Covers(offset, length, kTypeByte))
        m_regs[kTypeByte] = static_cast<uint8_t>(m_config.typeByte);
    // The byte after each line register holds that bus's line as read back, updated on every
    // drive.
    if (Covers(offset, length, kMainLine))
        m_regs[kMainLine + 1] = m_mainBus.Drive(m_regs[kMainLine]);
    if (Covers(offset, length, kSecondLine))
        m_regs[kSecondLine + 1] = m_secondBus.Drive(m_regs[kSecondLine]);
    // The height register is the trigger, so it must be written after the other copy registers.
    if (Covers(offset, length, kHeightReg)) StartBlit();
}

void SimOverlayBoard::StartBlit() {
    const Clock::time_point now = Clock::now();
    Advance(now);
    auto reg16 = [this](uint32_t offset) {
        return static_cast<int>(m_regs[offset] | m_regs[offset + 1] << 8);
    };
    // Registers are little-endian 16-bit pairs: 1312 and 1314 hold the destination, 1344 and 1346
    // the source, 1792 the width and 1414 the operation.
    int dx = reg16(1312), dy = reg16(1314), sx = reg16(1344), sy = reg16(1346);
    int def = reg16(1414), w = reg16(1792), h = reg16(kHeightReg);
    // Example: a host transfer of 100 by 50 at 1,000,000 pixels per second keeps status bit 1 set
    // for 5 ms; programming another before then counts a busy violation.
    if (def == 0x1122) {
        if (now < m_hostBusyUntil) ++m_busyViolations;
        m_hostBusyUntil = now + Over(static_cast<size_t>(w) * static_cast<size_t>(h),
                                     m_config.hostPixelsPerSecond);
        m_hostX = dx;
        m_hostY = dy;
        m_hostW = w;
        m_hostH = h;
        m_hostDone = 0;
        m_hostTotal = static_cast<size_t>(w) * static_cast<size_t>(h);
        m_bursts.clear();
        return;
    }
    if (def != 0x1111 && def != 0x9111) return;
    // The engine works inside its memory: columns past 1023 and lines past 2047 are dropped.
    if (sx >= kOverlayMemoryPitch || dx >= kOverlayMemoryPitch) return;
    // Example: sx 1000, dx 0 and width 100 give width 24, the columns left before the source
    // reaches the edge.
    w = std::min({w, kOverlayMemoryPitch - sx, kOverlayMemoryPitch - dx});
    if (m_blit.Active()) {
        // Programmed while busy: the engine finishes the old copy first.
        ++m_busyViolations;
        while (m_blit.Active()) CopyBlitLine();
    }
    // With 0x9111 the lines run from sy and dy toward lower line numbers, so those registers name
    // the last line of the area; each line takes width over the blit rate.
    m_blit = BlitJob{sx,
                     sy,
                     dx,
                     dy,
                     w,
                     h,
                     def == 0x9111 ? -1 : 1,
                     0,
                     now,
                     Over(static_cast<size_t>(std::max(w, 0)), m_config.blitPixelsPerSecond)};
    // A rate of 0 or below gives zero line time, and the whole copy is done at once.
    if (m_blit.lineTime == Clock::duration::zero())
        while (m_blit.Active()) CopyBlitLine();
}

void SimOverlayBoard::CopyBlitLine() {
    // done advances even for lines outside memory, which are skipped.
    const int i = m_blit.done++;
    const int s = m_blit.sy + i * m_blit.step, d = m_blit.dy + i * m_blit.step;
    if (m_blit.width <= 0 || s < 0 || d < 0 || s >= kOverlayMemoryLines || d >= kOverlayMemoryLines)
        return;
    // memmove, since source and destination lines may overlap.
    std::memmove(&m_frame[static_cast<size_t>(d) * kOverlayMemoryPitch + m_blit.dx],
                 &m_frame[static_cast<size_t>(s) * kOverlayMemoryPitch + m_blit.sx],
                 static_cast<size_t>(m_blit.width) * 4);
}

SimOverlayBoard::Clock::duration SimOverlayBoard::Over(size_t pixels, double rate) const {
    // Example: 720 pixels at 1,000,000 per second take 720 microseconds.
    if (rate <= 0) return Clock::duration::zero();
    return std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double>(static_cast<double>(pixels) / rate));
}

uint8_t SimOverlayBoard::BusyBits(Clock::time_point now) const {
    return static_cast<uint8_t>((m_blit.Active() ? 1 : 0) | (now < m_hostBusyUntil ? 2 : 0));
}

void SimOverlayBoard::Advance(Clock::time_point now) {
    constexpr Clock::time_point never = Clock::time_point::max();
    for (;;) {
        // Two timelines merge here: copy lines at their due times and, while recording, scan lines
        // at field start plus blanking plus one line time per line.
        const Clock::time_point blit = m_blit.Active() ? m_blit.NextLine() : never;
        const bool scanning = m_recording && m_scanLine >= 0 && m_scanLine < m_height;
        const Clock::time_point beam =
            scanning ? m_fieldStart + m_blanking + m_lineScan * m_scanLine : never;
        const Clock::time_point next = std::min(blit, beam);
        if (next == never || next > now) return;
        // On a tie the copy goes first, so the beam reads a line only after a copy due at the same
        // instant.
        if (blit <= beam)
            CopyBlitLine();
        else
            ScanLine();
    }
}

void SimOverlayBoard::CopyLine(uint32_t start, int y, int width, uint32_t* out) const {
    // Addresses wrap at the end of memory: a line starting at 0x1FFF00 with width 720 takes 256
    // pixels from the end and 464 from address 0.
    const uint32_t a = (start + static_cast<uint32_t>(y) * kOverlayMemoryPitch) & kAddressMask;
    const uint32_t first = std::min<uint32_t>(static_cast<uint32_t>(width), kAddressMask + 1 - a);
    std::memcpy(out, &m_frame[a], first * sizeof(uint32_t));
    std::memcpy(out + first, &m_frame[0],
                (static_cast<uint32_t>(width) - first) * sizeof(uint32_t));
}

void SimOverlayBoard::ScanLine() {
    const int y = m_scanLine++;
    CopyLine(m_scanning->startAddress, y, m_width,
             &m_scanning->pixels[static_cast<size_t>(y) * m_width]);
}

void SimOverlayBoard::FinishField() {
    // Lines the beam has not reached are scanned at the sync, so each recorded field is complete.
    if (!m_recording || m_scanLine < 0) return;
    while (m_scanLine < m_height) ScanLine();
    m_ring.Finish();
    m_scanning = nullptr;
    m_scanLine = -1;
}

bool SimOverlayBoard::OnShow(int x, int y) const {
    const uint32_t a = static_cast<uint32_t>(y) * kOverlayMemoryPitch + static_cast<uint32_t>(x);
    // Unsigned subtraction under the mask gives the distance past the latched start, wrapping
    // around memory.
    const uint32_t offset = (a - m_latchedStart) & kAddressMask;
    return offset / kOverlayMemoryPitch < static_cast<uint32_t>(m_height) &&
           offset % kOverlayMemoryPitch < static_cast<uint32_t>(m_width);
}

void SimOverlayBoard::StartRecording(size_t fields) {
    std::lock_guard lock(m_mutex);
    // Due work is settled before recording begins.
    Advance(Clock::now());
    m_ring.Reset(m_width, m_height, fields);
    m_recording = true;
    m_scanning = nullptr;
    m_scanLine = -1;  // from the next sync on
}

size_t SimOverlayBoard::VisitRecorded(const std::function<void(const ScanOut&)>& look) {
    return m_ring.Drain(look);
}

std::vector<ScanOut> SimOverlayBoard::TakeRecorded() {
    std::vector<ScanOut> fields;
    m_ring.Drain([&](const ScanOut& field) { fields.push_back(field); });
    return fields;
}

std::vector<ScanOut> SimOverlayBoard::StopRecording() {
    {
        std::lock_guard lock(m_mutex);
        Advance(Clock::now());
        m_recording = false;
        m_scanning = nullptr;
        m_scanLine = -1;
    }
    // The field clock no longer writes: the rest is read and the buffers go.
    std::vector<ScanOut> fields = TakeRecorded();
    m_ring.Release();
    return fields;
}

uint64_t SimOverlayBoard::HostWritesOnShow() {
    std::lock_guard lock(m_mutex);
    return m_hostWritesOnShow;
}

int SimOverlayBoard::BusyViolations() {
    std::lock_guard lock(m_mutex);
    return m_busyViolations;
}

void SimOverlayBoard::FeedHost(const uint32_t* values, size_t count) {
    Advance(Clock::now());
    // Values beyond width times height are dropped, and pixels past the right or bottom edge of
    // memory are skipped but still take their place in the rectangle. Example: width 3 with 2 done
    // gives row 0, column 2 and a run of 1, so the next value starts row 1.
    while (count > 0 && m_hostDone < m_hostTotal) {
        int row = static_cast<int>(m_hostDone / static_cast<size_t>(m_hostW));
        int col = static_cast<int>(m_hostDone % static_cast<size_t>(m_hostW));
        size_t run = std::min(count, static_cast<size_t>(m_hostW - col));
        int x = m_hostX + col, y = m_hostY + row;
        if (y < kOverlayMemoryLines && x < kOverlayMemoryPitch) {
            size_t fit = std::min(run, static_cast<size_t>(kOverlayMemoryPitch - x));
            // Writes landing in the displayed area are counted for HostWritesOnShow.
            if (OnShow(x, y)) m_hostWritesOnShow += fit;
            std::memcpy(&m_frame[static_cast<size_t>(y) * kOverlayMemoryPitch + x], values,
                        fit * 4);
        }
        values += run;
        count -= run;
        m_hostDone += run;
    }
}

uint32_t SimOverlayBoard::DecodeDisplayStart() const {
    // Assembles the 21-bit start address: 52 gives bits 0 to 7, 48 bits 8 to 15, 108 bits 16 to 18
    // and 116 bits 19 and 20. Example: 52 = 0x10, 48 = 0x02, 108 = 0x05 gives 0x30210.
    uint32_t a = m_regs[52] | m_regs[48] << 8;
    a |= static_cast<uint32_t>(m_regs[108] & 1) << 16;
    a |= static_cast<uint32_t>((m_regs[108] >> 2) & 3) << 17;
    a |= static_cast<uint32_t>((m_regs[116] >> 3) & 3) << 19;
    return a;
}

uint32_t SimOverlayBoard::DisplayStartAddress() {
    std::lock_guard lock(m_mutex);
    return DecodeDisplayStart();
}

void SimOverlayBoard::Map(std::shared_ptr<SimEvent> vsyncEvent) {
    {
        std::lock_guard lock(m_mutex);
        m_event = std::move(vsyncEvent);
        m_latchedStart = DecodeDisplayStart();
    }
    // VideoStandard takes m_mutex through EepromByte, so it runs between the two locked sections.
    int standard = VideoStandard();
    std::chrono::nanoseconds period =
        standard == 1 ? std::chrono::nanoseconds(20'000'000) : std::chrono::nanoseconds(16'683'333);
    {
        std::lock_guard lock(m_mutex);
        m_width = standard >= 2 ? 960 : 720;
        m_height = standard >= 2 ? 540 : (standard == 1 ? 576 : 486);
        // The sync comes as the vertical blanking begins; the visible lines follow it: 39 of
        // the 525 lines of NTSC, 49 of PAL's 625 and 45 of HD's 1125 are blank.
        const auto [blank, total] = standard >= 2   ? std::pair{45, 1125}
                                    : standard == 1 ? std::pair{49, 625}
                                                    : std::pair{39, 525};
        // Example for standard 0: 16,683,333 ns times 39 over 525 gives 1,239,333 ns of blanking,
        // leaving 31,777 ns for each of the 486 lines.
        m_blanking = period * blank / total;
        m_lineScan = (period - m_blanking) / m_height;
        m_fieldStart = Clock::now();
    }
    // The clock starts only after the timing is set, so the first field sees that timing.
    m_vsync.Start(period, m_config.manualVSync);
}

void SimOverlayBoard::Unmap() {
    // The clock is stopped before the event is dropped, so no later sync signals it.
    m_vsync.Stop();
    m_running = false;
    std::lock_guard lock(m_mutex);
    m_event.reset();
}

bool SimOverlayBoard::StartOutput(int mode) {
    if (m_config.refuseStart) return false;
    m_mode = mode;
    m_running = true;
    return true;
}

void SimOverlayBoard::StopOutput() {
    m_running = false;
}

uint32_t SimOverlayBoard::Status() {
    uint64_t f = m_fields.load();
    // Example: running with 5 fields gives 0x503.
    return (m_running ? 1u : 0u) | static_cast<uint32_t>(f & 1) << 1 |
           static_cast<uint32_t>(f & 0xFFFFFF) << 8;
}

void SimOverlayBoard::SetDriverScroll(uint32_t code, uint32_t value) {
    std::lock_guard lock(m_mutex);
    // Other codes are ignored.
    if (code == 0x222040) m_scrollStep = value;
    if (code == 0x222044) m_scrollSpeed = value;
}

void SimOverlayBoard::FollowBeam() {
    // A recorded field is read as the beam goes, so that little is left for the sync.
    std::lock_guard lock(m_mutex);
    if (m_recording) Advance(Clock::now());
}

void SimOverlayBoard::OnFields(int fields) {
    std::lock_guard lock(m_mutex);
    const Clock::time_point now = Clock::now();
    // Due work up to now comes first, then the rest of the current field, then the new latch;
    // fields exceeds 1 when syncs were missed.
    Advance(now);
    FinishField();
    m_latchedStart = DecodeDisplayStart();
    m_fields += static_cast<uint64_t>(fields);
    m_fieldStart = now;
    if (m_recording) {
        m_scanning = m_ring.Begin(m_width, m_height, m_latchedStart, m_fields.load());
        // When the ring gives no field, nothing is scanned until the next sync.
        m_scanLine = m_scanning ? 0 : -1;
    }
    m_statusWord = Status();
    // Signalled with the latch: a waiter woken by this sync sees the start it latched.
    if (m_running && m_event) m_event->Set();
}

bool SimOverlayBoard::VSyncPending() {
    std::lock_guard lock(m_mutex);
    return m_event && m_event->IsSet();
}

int SimOverlayBoard::VideoStandard() {
    uint8_t code = EepromByte(0);
    int type = m_config.typeByte;
    if (type == 48 || type == 80 || type == 81) return 0;
    // Type 16 always gets the wide geometry: 3 when EEPROM byte 0 is 2, otherwise 2. The remaining
    // types give 1 only when that byte is 5.
    if (type == 16) return code == 2 ? 3 : 2;
    return code == 5 ? 1 : 0;
}

ScanOut SimOverlayBoard::Snapshot() {
    ScanOut out;
    // Sized before m_mutex is taken, because VideoStandard takes it too.
    int standard = VideoStandard();
    out.width = standard >= 2 ? 960 : 720;
    out.height = standard >= 2 ? 540 : (standard == 1 ? 576 : 486);
    out.pixels.resize(static_cast<size_t>(out.width) * out.height);
    std::lock_guard lock(m_mutex);
    Advance(Clock::now());
    out.startAddress = m_latchedStart;
    out.field = m_fields.load();
    for (int y = 0; y < out.height; ++y)
        CopyLine(m_latchedStart, y, out.width, &out.pixels[static_cast<size_t>(y) * out.width]);
    return out;
}

uint64_t SimOverlayBoard::RegisterWrites() {
    std::lock_guard lock(m_mutex);
    return m_registerWrites;
}

uint64_t SimOverlayBoard::IicWrites() {
    std::lock_guard lock(m_mutex);
    return m_iicWritesOfOldBuses + m_mainBus.WriteTransfers() + m_secondBus.WriteTransfers();
}

uint8_t SimOverlayBoard::EepromByte(int address) {
    std::lock_guard lock(m_mutex);
    return m_eeprom->Byte(address);
}

uint8_t SimOverlayBoard::MainChipReg(uint8_t address, size_t reg) {
    std::lock_guard lock(m_mutex);
    // Addresses with no chip read 0xFF.
    return m_chips[address] ? m_chips[address]->Reg(reg) : 0xFF;
}

uint8_t SimOverlayBoard::SecondChipReg(size_t reg) {
    std::lock_guard lock(m_mutex);
    return m_encoder ? m_encoder->Reg(reg) : 0xFF;
}

uint8_t SimOverlayBoard::EncoderTableEntry(size_t index) {
    std::lock_guard lock(m_mutex);
    return m_encoder ? m_encoder->TableEntry(index) : 0;
}

uint8_t SimOverlayBoard::InputProcessorReg(int page, int reg) {
    std::lock_guard lock(m_mutex);
    return m_inputProcessor ? m_inputProcessor->PageReg(page, reg) : 0xFF;
}

uint8_t SimOverlayBoard::GainEntry(int index) {
    std::lock_guard lock(m_mutex);
    // The index is bounded here because Gain itself does not check it.
    return m_inputProcessor && index >= 0 && index < 768 ? m_inputProcessor->Gain(index) : 0;
}

std::vector<size_t> SimOverlayBoard::LastHostBursts() {
    std::lock_guard lock(m_mutex);
    return m_bursts;
}

void SimOverlayBoard::SetStuckStatus(uint8_t bits) {
    std::lock_guard lock(m_mutex);
    m_stuck = bits;
}

}  // namespace platform::drivers
