// Finding, opening, initialising, resetting and shutting down a capture board.
#include <cstring>
#include <iostream>
#include <mutex>

#include "boardlib/qx710_board.h"
#include "boardlib/qx710_codes.h"
#include "boardlib/qx710_pause.h"
#include "boardlib/qx710_settings_core.h"
#include "platform/drivers/capture_control_codes.h"

namespace drv = platform::drivers;
using namespace qx710;

namespace {

// Guards the sink, which lives as a function-local static in Sink().
std::mutex g_sinkMutex;
QX710MessageSink& Sink() {
    static QX710MessageSink sink;
    return sink;
}

bool Control(drv::Handle device, uint32_t code, const void* in, uint32_t inLength, void* out, uint32_t outLength) {
    uint32_t returned = 0;
    return drv::DeviceIoControl(device, code, in, inLength, out, outLength, &returned);
}

}  // namespace

void SetQX710MessageSink(QX710MessageSink sink) {
    std::lock_guard lock(g_sinkMutex);
    Sink() = std::move(sink);
}

void QX710Message(const std::string& text) {
    // The sink is copied under the lock and called outside it, so a sink may itself call
    // SetQX710MessageSink without deadlocking; an empty sink falls back to standard error.
    QX710MessageSink sink;
    {
        std::lock_guard lock(g_sinkMutex);
        sink = Sink();
    }
    if (sink)
        sink(text);
    else
        std::cerr << text << '\n';
}

// Error 1 when no interface path exists for the index, 2 when opening fails, 0 on success.
drv::Handle OpenBoardInterface(const drv::Guid& guid, int index, int* error) {
    std::string path = drv::DeviceInterfacePath(guid, index);
    if (path.empty()) {
        if (error) *error = 1;
        return drv::kInvalidHandle;
    }
    drv::Handle h = drv::OpenDevice(path);
    if (error) *error = h == drv::kInvalidHandle ? 2 : 0;
    return h;
}

int QX710CountBoards() {
    // Every handle stays open until an open fails, so the virtual driver hands out each
    // board once; the table holds no more than four boards.
    std::array<drv::Handle, kMaxBoards> held{};
    int count = 0;
    // On non-NT systems the same driver name is opened repeatedly, relying on the held handles to
    // stop it.
    const bool nt = drv::IsWindowsNT();
    while (count < kMaxBoards) {
        drv::Handle h = nt ? OpenBoardInterface(drv::kCaptureInterfaceGuid, count, nullptr)
                           : drv::OpenDevice(drv::kCaptureVxdName);
        if (h == drv::kInvalidHandle) break;
        held[count++] = h;
    }
    for (int i = 0; i < count; ++i) drv::CloseHandle(held[i]);
    return count;
}

CQX710Board::Variant CQX710Board::DecodeBoardId(uint32_t id) {
    // Variant comes from bits 8..9 and level defaults from bit 12. Example: id 0x0205 has bits
    // 10..11 clear (DMA), variant 2 (preview, pair, mix control) and low byte 5 (standard and
    // extended).
    Variant v{2, static_cast<int>((id >> 8) & 3), (id & 0x1000) != 0};
    if ((id & 0x0C00) == 0) v.caps |= kCapDma;
    if (v.variant == 1) v.caps |= kCapPreview | kCapMixControl;
    if (v.variant >= 2) v.caps |= kCapPreview | kCapPreviewPair | kCapMixControl;
    if (v.levelDefaults || (id & 0xFF) > 2) v.caps |= kCapStandard;
    if ((id & 0xFF) >= 5) v.caps |= kCapExtended;
    return v;
}

int CQX710Board::NtscHeight(uint32_t id) {
    // 486 lines when the low byte is 3 or more or bit 12 is set, else 480.
    return ((id & 0xFF) >= 3 || (id & 0x1000)) ? 486 : 480;
}

void CQX710Board::UpdateGeometry() {
    // Width is always 720; standard 1 gives 576 lines, others the NTSC height of this board id.
    m_width = 720;
    m_height = m_standard == 1 ? 576 : NtscHeight(m_id);
}

CQX710Board::CQX710Board(int index, int openFlag) : m_index(index) {
    // On failure the object stays with m_opened false and every handle given back.
    if (!Initialise(openFlag)) {
        // Give back everything the failed attempt took.
        ReleaseAll();
        return;
    }
    // Bit 31 of the open-flag register follows openFlag; the clear colour is 0 with openFlag, else
    // 0xFF000000.
    Write(kRegOpenFlag, (Read(kRegOpenFlag) & 0x7FFFFFFF) | (openFlag ? 0x80000000u : 0));
    m_clearColour = openFlag ? 0 : 0xFF000000u;
}

CQX710Board::~CQX710Board() {
    // Settings are saved and DMA stopped only for an opened board; the configuration copy goes
    // before the handles.
    if (m_opened) {
        SaveIni();
        SetDmaEnable(0, false);
        SetDmaEnable(1, false);
    }
    m_config.reset();
    ReleaseAll();
}

void CQX710Board::Pause(int ms) {
    QX710Pause(*m_port, ms);
}

bool CQX710Board::OpenDevice() {
    // NT opens the interface for this board's index; otherwise the driver name.
    if (drv::IsWindowsNT())
        m_device = OpenBoardInterface(drv::kCaptureInterfaceGuid, m_index, nullptr);
    else
        m_device = drv::OpenDevice(drv::kCaptureVxdName);
    if (m_device == drv::kInvalidHandle) return false;
    uint8_t* regs = nullptr;
    if (!Control(m_device, drv::kCaptureMapRegisters, nullptr, 0, &regs, sizeof regs) || !regs) {
        QX710Message("Control register mapping fail!");
        return false;
    }
    m_registers = regs;
    // When no port is known for the mapping, a raw port is wrapped around it and owned by
    // m_rawPort.
    m_port = drv::FindRegisterPort(regs);
    if (!m_port) {
        m_rawPort = std::make_unique<drv::RawRegisterPort>(regs);
        m_port = m_rawPort.get();
    }
    drv::CaptureVideoMapRecord video{};
    if (!Control(m_device, drv::kCaptureMapVideoMemory, nullptr, 0, &video, sizeof video) || !video.videoMemory) {
        QX710Message("Video memory mapping fail!");
        return false;
    }
    // The driver's second value is written to the board before the video memory pointer is stored.
    Write(kRegVideoSecond, static_cast<uint32_t>(video.secondValue));
    m_videoMemory = video.videoMemory;
    return true;
}

bool CQX710Board::MapDmaTables() {
    // Entry 0 is the control block and 3 the capture buffer; entries 1 and 2 are page buffers,
    // mapped only on DMA boards. Any failed entry aborts.
    const int entries[] = {0, 1, 2, 3};
    for (int e : entries) {
        if ((e == 1 || e == 2) && !IsDmaBoard()) continue;
        uint32_t index = static_cast<uint32_t>(e);
        drv::CaptureDmaEntryRecord r{};
        if (!Control(m_device, drv::kCaptureMapDmaEntry, &index, 4, &r, sizeof r) || !r.pointer) return false;
        m_dma[e] = DmaEntry{r.busAddress, r.pointer};
    }
    return true;
}

void CQX710Board::InitRegisters() {
    // Needs geometry and DMA bus addresses already set; width goes in the high 16 bits. Each write
    // is followed by 10 ms, the last by 20 ms.
    const uint32_t size = static_cast<uint32_t>(m_width) << 16 | static_cast<uint32_t>(m_height);
    const std::pair<uint32_t, uint32_t> writes[] = {
        {kRegCaptureAddress, m_dma[3].busAddress}, {kRegCaptureSize, size},
        {kRegDmaAddress[0], m_dma[1].busAddress},  {kRegDmaAddress[1], m_dma[2].busAddress},
        {kRegWindowPos[0], 0},                     {kRegWindowPos[1], 0},
        {kRegWindowSize[0], size},                 {kRegWindowSize[1], size},
        {kRegControlBlock, m_dma[0].busAddress}};
    for (size_t i = 0; i < std::size(writes); ++i) {
        Write(writes[i].first, writes[i].second);
        Pause(i + 1 == std::size(writes) ? 20 : 10);
    }
    SetWindowPos(0, 0, 0);
    SetWindowSize(0, m_width, m_height);
    SetDisplayStart(0, 0, 0);
}

bool CQX710Board::PassEvents() {
    for (auto& e : m_events) {
        // m_eventsCreated is set only after all four events exist.
        e = drv::CreateEvent(false, false);
        if (!e) return false;
    }
    m_eventsCreated = true;
    drv::CaptureEventsRecord r{};
    if (drv::IsWindowsNT()) {
        for (int i = 0; i < 4; ++i) r.events[i] = m_events[i];
        if (!Control(m_device, drv::kCapturePassEvents, &r, sizeof r, nullptr, 0)) {
            QX710Message("Pass Event fail");
            return false;
        }
        return true;
    }
    // Non-NT drivers take converted handles, one per event; any failed conversion aborts.
    for (int i = 0; i < 4; ++i) {
        r.events[i] = drv::OpenVxDHandle(m_events[i]);
        if (!r.events[i]) return false;
    }
    return Control(m_device, drv::kCapturePassEvents, &r, sizeof r, nullptr, 0);
}

void CQX710Board::DriverControl(uint32_t value) {
    if (m_device == drv::kInvalidHandle) return;
    Control(m_device, drv::kCaptureDriverControl, &value, 4, nullptr, 0);
    // Recorded even if the call fails, so ReleaseAll sends 0 whenever a non-zero value was last
    // sent.
    m_driverControl = value != 0;
}

void CQX710Board::PulseRun() {
    // Bit 31 goes low then high, in that order.
    WriteBit(kRegControl, 31, false);
    WriteBit(kRegControl, 31, true);
}

// Order matters: geometry before register setup, DMA entries before InitRegisters, page pointers
// and chips before settings, and m_opened before ApplySettings, which returns early otherwise.
bool CQX710Board::Initialise(int openFlag) {
    if (!OpenDevice()) return false;
    m_id = Read(kRegBoardId);
    Variant v = DecodeBoardId(m_id);
    m_caps = v.caps;
    m_variant = v.variant;
    m_levelDefaults = v.levelDefaults;
    m_standard = (Read(kRegStandard) >> 31) & 1;
    UpdateGeometry();
    if (!MapDmaTables()) return false;
    InitRegisters();
    if (!PassEvents()) return false;
    if (IsDmaBoard()) {
        m_page0 = static_cast<uint32_t*>(m_dma[1].pointer);
        m_page1 = static_cast<uint32_t*>(m_dma[2].pointer);
    } else {
        m_page0 = m_videoMemory;
        // Without DMA, page 1 starts one full page after page 0 in video memory.
        m_page1 = m_videoMemory + static_cast<size_t>(kVideoPitch) * kPageLines;
    }
    m_bus = std::make_unique<CIicBus>(*m_port, true);
    for (int i = 0; i < kChipCount; ++i) m_chips[i] = std::make_unique<CIicDevice>(*m_bus, i);
    QX710BusyWait(*m_port, 20);
    Write(kRegMix[1], 0x28000);
    Write(kReg244, 0);
    if (!LoadIni()) {
        m_in.standard = m_standard;
        m_in.SetDefaults(m_levelDefaults);
        m_out.SetDefaults(m_standard);
    }
    if (m_in.standard != m_standard) {
        // A saved standard differing from the hardware is switched to only with the standard
        // capability; otherwise the settings follow the hardware.
        if (HasCap(kCapStandard)) {
            m_standard = m_in.standard;
            UpdateGeometry();
            WriteBit(kRegStandard, 31, m_standard == 1);
            PulseRun();
            Pause(10);
        } else {
            m_in.standard = m_standard;
            m_out.SetStandard(m_standard);
        }
    }
    // Driver control is 0 while the chip tables load and 1 once the board is opened.
    DriverControl(0);
    LoadIicTables();
    Write(kRegControl, IsDmaBoard() ? 0x8000A0FFu : 0x8008A0FFu);
    if (IsDmaBoard()) {
        SetDmaFrameMode(0, true);
        SetDmaFrameMode(1, true);
    }
    m_opened = true;
    DriverControl(1);
    ApplySettings(m_in, m_out);
    ApplyOutputSettings(m_in, m_out);
    return true;
}

void CQX710Board::ReleaseAll() {
    // Resets every flag and handle, so it can run again from the destructor after a failed
    // constructor.
    if (m_driverControl) DriverControl(0);
    for (auto& e : m_events)
        if (e) drv::CloseHandle(e);
    m_events = {};
    m_eventsCreated = false;
    if (m_device != drv::kInvalidHandle) {
        if (m_registers && drv::IsWindowsNT())
            Control(m_device, drv::kCaptureUnmapRegisters, &m_registers, sizeof m_registers, nullptr, 0);
        // Releases entries 0..15 whatever was mapped.
        for (uint32_t e = 0; e < 16; ++e) Control(m_device, drv::kCaptureReleaseDmaEntry, &e, 4, nullptr, 0);
        drv::CloseHandle(m_device);
    }
    m_device = drv::kInvalidHandle;
    m_chips = {};
    m_bus.reset();
    m_registers = nullptr;
    m_opened = false;
}

uint32_t CQX710Board::GetBoardID() {
    return m_port ? Read(kRegBoardId) : 0;
}

void CQX710Board::Reset(bool clearPages) {
    // A copy of m_in is passed, while m_out goes by reference and ApplyOutputSettings may change
    // it.
    ResetWith(QX710Settings(m_in), m_out, clearPages);
}

void CQX710Board::ResetWith(const QX710Settings& in, QX710OutputSettings& out, bool clearPages) {
    if (!m_opened) return;
    PulseRun();
    // Waits 400 ms after the run pulse before reloading the chip tables.
    Pause(400);
    LoadIicTables();
    if (clearPages) ClearBothPages();
    ApplySettings(in, out);
    ApplyOutputSettings(in, out);
    Pause(100);
}

CIicDevice* CQX710Board::GetIicDevice(int index) {
    // Null for an index outside the table or before the chips are created.
    if (index < 0 || index >= kChipCount) return nullptr;
    return m_chips[index].get();
}

void CQX710Board::IicSet(int chip, int reg, uint8_t value) {
    if (CIicDevice* d = GetIicDevice(chip)) d->SetReg(reg, value);
}

void CQX710Board::IicSetMask(int chip, int reg, uint8_t clearMask, uint8_t setBits) {
    if (CIicDevice* d = GetIicDevice(chip)) d->SetRegMask(reg, clearMask, setBits);
}

uint8_t CQX710Board::IicRead(int chip, int reg) {
    CIicDevice* d = GetIicDevice(chip);
    return d ? d->ReadReg(reg) : 0;
}

void CQX710Board::LoadIicTables() {
    // Nothing is loaded before chip 0 exists; table A goes to program A and preview A, table B to
    // both B chips, then a few registers are overridden.
    if (!m_chips[0]) return;
    QX710ChipTables t = DefaultChipTables(m_standard == 1);
    m_chips[kChipDecoder]->Load(t.decoder);
    m_chips[kChipSync]->Load(t.sync);
    m_chips[kChipProgramA]->Load(t.encoderA);
    m_chips[kChipPreviewA]->Load(t.encoderA);
    m_chips[kChipProgramB]->Load(t.encoderB);
    m_chips[kChipPreviewB]->Load(t.encoderB);
    m_chips[kChipDecoder]->SetReg(148, 4);
    m_chips[kChipDecoder]->SetReg(152, 15);
    for (int c : {kChipProgramA, kChipPreviewA}) {
        m_chips[c]->SetReg(91, 120);
        m_chips[c]->SetReg(92, 167);
    }
}
