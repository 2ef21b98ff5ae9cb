/*
 * Drives an output device through three driver handles. Open finds the board in the registry,
 * opens the effects device and sends it the output setup, maps the graphics frame memory, takes
 * the clock's shared field counter, and waits for a first field before filling the frame-buffer
 * fields. Any failure along the way goes through CloseDevices, which releases whatever was
 * acquired so far. An overlapped next-field request sets m_syncEvent to pace output. Rolls and
 * crawls run on a time-critical thread that, at each field, uses the board's copy to bring the
 * shown field to the scroll target.
 */
#include "devices/digimix_device.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/thread_priority.h"

namespace {

// "\\.\Name": a driver device in the Win32 device namespace.
std::string DevicePath(const std::string& name) { return std::string(R"(\\.\)") + name; }

// Eight bytes of pointer followed by three int32: width, height and stride.
constexpr size_t kMappingRecordBytes = 20;

// The pointer always takes 64 bits in the record, whatever the process's pointer size.
std::array<uint8_t, kMappingRecordBytes> PackMapping(const CDigiMix::MappingRecord& r) {
    std::array<uint8_t, kMappingRecordBytes> out{};
    const uint64_t pointer = reinterpret_cast<uintptr_t>(r.memory);
    std::memcpy(out.data(), &pointer, 8);
    std::memcpy(out.data() + 8, &r.width, 4);
    std::memcpy(out.data() + 12, &r.height, 4);
    std::memcpy(out.data() + 16, &r.stride, 4);
    return out;
}

CDigiMix::MappingRecord UnpackMapping(const std::array<uint8_t, kMappingRecordBytes>& in) {
    CDigiMix::MappingRecord r;
    uint64_t pointer = 0;
    std::memcpy(&pointer, in.data(), 8);
    r.memory = reinterpret_cast<DWORD*>(static_cast<uintptr_t>(pointer));
    std::memcpy(&r.width, in.data() + 8, 4);
    std::memcpy(&r.height, in.data() + 12, 4);
    std::memcpy(&r.stride, in.data() + 16, 4);
    return r;
}

// Writes in the machine's own byte order.
void PutInt(uint8_t* at, int32_t value) { std::memcpy(at, &value, 4); }

}  // namespace

// Bytes 24 to 47 hold the source left, top, right and bottom (right and bottom are exclusive),
// then the vertical offset in field lines and the horizontal offset. For example, copying 720x288
// from (0,684) to (0,0) gives 0, 684, 720, 972, -342, 0. The division truncates toward zero.
CDigiMix::CopyRequest CDigiMix::MakeCopyRequest(int dstX, int dstY, int width, int height,
                                                int srcX, int srcY) {
    CopyRequest request{};
    // The offset between the pictures counts field lines.
    const int32_t values[6] = {srcX, srcY, srcX + width, srcY + height, (dstY - srcY) / 2,
                               dstX - srcX};
    for (int i = 0; i < 6; ++i) PutInt(request.data() + 24 + 4 * i, values[i]);
    return request;
}

CDigiMix::CDigiMix(std::unique_ptr<IDigiSuiteDriver> driver, MessageBox box)
    : m_driver(driver ? std::move(driver) : CreateSystemDigiSuiteDriver()),
      m_messageBox(box ? std::move(box) : [](const std::string& title, const std::string& text) {
          std::fprintf(stderr, "%s: %s\n", title.c_str(), text.c_str());
      }) {}

CDigiMix::~CDigiMix() { Close(); }

// Tries each base key with suffixes 0 to 31 and takes the first existing key that has Name,
// BACKPLANE, CONNECTOR and both device names. A missing name, backplane or connector is reported
// and the search goes on; missing device names are skipped without a report.
bool CDigiMix::FindBoard() {
    for (const char* base : kBoardKeys) {
        for (int n = 0; n < kDevicesPerKey; ++n) {
            const std::string key = base + std::to_string(n);
            if (!m_driver->KeyExists(key)) continue;
            const auto name = m_driver->ReadText(key, "Name");
            if (!name) {
                m_messageBox(kErrorTitle, "Invalid NAME for the following device:\n" + key);
                continue;
            }
            const auto backplane = m_driver->ReadNumber(key, "BACKPLANE");
            if (!backplane) {
                m_messageBox(kErrorTitle, "Invalid BACKPLANE for the following device:\n" + key);
                continue;
            }
            const auto connector = m_driver->ReadNumber(key, "CONNECTOR");
            if (!connector) {
                m_messageBox(kErrorTitle, "Invalid CONNECTOR for the following device:\n" + key);
                continue;
            }
            const auto effects = m_driver->ReadText(key, "VideoEffectsDevice");
            const auto graphics = m_driver->ReadText(key, "GraphicDevice");
            if (!effects || !graphics) continue;
            m_name = *name;
            m_backplane = static_cast<int>(*backplane);
            m_connector = static_cast<int>(*connector);
            m_effectsPath = DevicePath(*effects);
            m_graphicsPath = DevicePath(*graphics);
            // The clock device's name is numbered by the backplane.
            m_clockPath = DevicePath("DigiSuiteSystemClock" + std::to_string(m_backplane));
            m_videoStandard = ReadVideoStandard(m_backplane);
            return true;
        }
    }
    return false;
}

uint32_t CDigiMix::ReadVideoStandard(int backplane) {
    const std::string key =
        "SOFTWARE\\MOVIE2\\Backplane" + std::to_string(backplane) + "\\Settings";
    // A missing value gives kNoVideoStandard.
    return m_driver->ReadNumber(key, "VideoStandard").value_or(kNoVideoStandard);
}

int CDigiMix::Open(int, int) {
    // An open device answers 1 at once; both arguments are ignored.
    if (m_bOpened) return 1;
    if (!FindBoard()) return 0;
    auto fail = [this] {
        CloseDevices();
        return 0;
    };
    m_effects = m_driver->OpenDevice(m_effectsPath, true);
    if (m_effects == IDigiSuiteDriver::kInvalidHandle) return fail();
    // The setup names the output: connector and backplane.
    uint8_t setup[8];
    PutInt(setup, m_connector);
    PutInt(setup + 4, m_backplane);
    if (!m_driver->IoControl(m_effects, kSetup, setup, sizeof setup, nullptr, 0)) return fail();

    m_graphics = m_driver->OpenDevice(m_graphicsPath, false);
    if (m_graphics == IDigiSuiteDriver::kInvalidHandle) return fail();
    // The record is sent zeroed, and the driver writes its answer into the same buffer.
    auto record = PackMapping({});
    if (!m_driver->IoControl(m_graphics, kMapMemory, record.data(), record.size(), record.data(),
                             record.size()))
        return fail();
    m_mapping = UnpackMapping(record);
    // m_mapped is set before the checks below, so a failed check still unmaps through fail().
    m_mapped = true;
    // The cut's second picture and the ring lie below the frame: it must fit above them.
    if (!m_mapping.memory || m_mapping.width <= 0 || m_mapping.height <= 0 ||
        m_mapping.height > kRingLine || m_mapping.stride < m_mapping.width)
        return fail();

    m_clock = m_driver->OpenDevice(m_clockPath, false);
    if (m_clock == IDigiSuiteDriver::kInvalidHandle) return fail();
    void* counter = nullptr;
    // The counter's address comes back in the output buffer; a null address counts as failure.
    if (!m_driver->IoControl(m_clock, kFieldCounter, nullptr, 0, &counter, sizeof counter) ||
        !counter)
        return fail();
    m_fieldCounter = static_cast<const volatile uint32_t*>(counter);
    // One first field proves the clock runs; a board that never sends one is not used.
    auto first = std::make_shared<CSyncEvent>();
    // The event is shared with the completion callback, so it stays valid if the first field
    // arrives after this call has timed out. The wait is 4 × 60 = 240 ms.
    if (!m_driver->IoControlOverlapped(m_clock, kFirstField, [first] { first->Set(); }) ||
        !first->Wait(std::chrono::milliseconds(4 * kSyncWaitMs)))
        return fail();

    m_pFrameMemory = m_mapping.memory;
    m_nWidth = m_mapping.width;
    m_nHeight = m_mapping.height;
    m_nPitch = m_mapping.stride;
    m_nLines = kMemoryLines;
    m_nScanMode = 2;
    m_dAspect = 4.0 / 3.0;
    m_nFrameRate = 25;
    m_nStandard = 1;  // the board's rate and aspect are PAL's
    m_bOpened = 1;
    return 1;
}

// Works on any partial state, since each handle is checked. Memory is unmapped before the graphics
// handle closes, and the counter is released before the clock closes; every member ends reset.
void CDigiMix::CloseDevices() {
    if (m_effects != IDigiSuiteDriver::kInvalidHandle) m_driver->CloseDevice(m_effects);
    m_effects = IDigiSuiteDriver::kInvalidHandle;
    if (m_graphics != IDigiSuiteDriver::kInvalidHandle) {
        if (m_mapped) {
            auto record = PackMapping(m_mapping);
            m_driver->IoControl(m_graphics, kUnmapMemory, record.data(), record.size(), nullptr, 0);
        }
        m_driver->CloseDevice(m_graphics);
    }
    m_mapped = false;
    m_mapping = {};
    m_graphics = IDigiSuiteDriver::kInvalidHandle;
    if (m_clock != IDigiSuiteDriver::kInvalidHandle) {
        if (m_fieldCounter) m_driver->IoControl(m_clock, kReleaseCounter, nullptr, 0, nullptr, 0);
        m_driver->CloseDevice(m_clock);
    }
    m_fieldCounter = nullptr;
    m_clock = IDigiSuiteDriver::kInvalidHandle;
    m_pFrameMemory = nullptr;
}

int CDigiMix::Close() {
    if (m_bOpened) {
        // The scroll thread ends before output stops, and both happen before the handles close.
        EndScrollThread();
        if (m_bOutputRunning) StopOutput();
    }
    CloseDevices();
    m_bOpened = 0;
    return 1;
}

int CDigiMix::StartOutput() {
    // The event is reset before the request so that an earlier Set does not count as a new field.
    m_syncEvent.Reset();
    m_driver->IoControlOverlapped(m_clock, kNextField, [this] { m_syncEvent.Set(); });
    m_bOutputRunning = 1;
    return 1;
}

void CDigiMix::StopOutput() {
    m_driver->IoControl(m_clock, kStopFields, nullptr, 0, nullptr, 0);
    m_bOutputRunning = 0;
    m_syncEvent.Set();  // releases a waiter
}

// The result is m_bOutputRunning whether or not a field arrived within 60 ms, so a timeout still
// answers 1 while output runs.
int CDigiMix::WaitVSync() {
    m_syncEvent.Wait(std::chrono::milliseconds(kSyncWaitMs));
    return m_bOutputRunning;
}

// The counter is offset by 1, so a running counter of 0 still gives a nonzero status; 0 means
// there is no counter.
int CDigiMix::GetStatus() { return m_fieldCounter ? static_cast<int>(*m_fieldCounter + 1) : 0; }

// Waits for at most one field, or 60 ms, between starting and stopping output.
int CDigiMix::SyncOnce() {
    StartOutput();
    ResetVSync();
    WaitVSync();
    StopOutput();
    return 1;
}

// Only y is used: the first line shown.
void CDigiMix::SetDisplayStart(int, int y) {
    const int32_t line = y;
    m_driver->IoControl(m_graphics, kDisplayStart, &line, sizeof line, nullptr, 0);
}

void CDigiMix::CopyRectAlt(int dstX, int dstY, int width, int height, int srcX, int srcY) {
    const CopyRequest request = MakeCopyRequest(dstX, dstY, width, height, srcX, srcY);
    m_driver->IoControl(m_graphics, kBoardCopy, request.data(), request.size(), nullptr, 0);
}

void CDigiMix::StartScroll(int direction) {
    // Any running scroll thread ends first, so at most one runs.
    EndScrollThread();
    CFrameBuffer::StartScroll(direction);
    // A roll starts from the picture on air: both fields go into the ring.
    if (direction == 0) CopyRectAlt(0, kRingLine, m_nWidth, m_nHeight, 0, 0);
    // Both fields count as showing position 0, which for a roll is the ring start just filled, so
    // the first fields copy nothing.
    m_fieldPos[0] = 0;
    m_fieldPos[1] = 0;
    StartOutput();
    m_scrollThread = std::thread([this] {
        platform::SetCurrentThreadPriority(platform::ThreadPriority::TimeCritical);
        ScrollThread();
    });
}

void CDigiMix::StopScroll() {
    EndScrollThread();
    m_bScrolling = 0;
}

// StopOutput must come first: while output runs WaitVSync keeps answering 1, so the thread would
// never leave its loop and join would block.
void CDigiMix::EndScrollThread() {
    if (!m_scrollThread.joinable()) return;
    StopOutput();  // WaitVSync answers 0 and the thread ends
    m_scrollThread.join();
}

// At each field, the field's parity comes from the counter. m_nScrollPos becomes the lower of the
// two fields' positions, the furthest point still on show. The target advances by the step, capped
// at the length, once every m_nScrollDelay + 1 fields. For example, with delay 1 and step 2, the
// target moves 2 every second field.
void CDigiMix::ScrollThread() {
    int target = 0;
    int fields = 0;
    auto bring = [this](int field, int to) {
        if (m_nScrollDir == 0)
            ScrollRollField(field, to);
        else
            ScrollCrawlField(field, to);
    };
    while (WaitVSync()) {
        const int field = GetStatus() & 1;
        m_nScrollPos = std::min(m_fieldPos[0].load(), m_fieldPos[1].load());
        if (++fields > m_nScrollDelay) {
            fields = 0;
            if (m_bScrolling && !m_bScrollPaused)
                target = std::min(target + m_nScrollStep.load(), m_nScrollLength.load());
        }
        bring(field, target);
    }
    // After output stops, both fields are brought to the final target so they show the same
    // picture, and the length is cleared.
    bring(0, target);
    bring(1, target);
    m_nScrollPos = target;
    m_nScrollLength = 0;
}

// The field now on show gets the ring's picture from the target line on: a pan by one line
// for odd positions and the copies of the ring lines, wrapping at the ring's end.
void CDigiMix::ScrollRollField(int field, int target) {
    if (m_fieldPos[field] == target) return;
    // An odd target is shown by starting the display one line down, and the copy uses the even
    // line. For example, with height 576 and target 1000: first = 1000 % 680 = 320 and run =
    // min(576, 360) = 360, so 216 more lines come from the ring's start.
    SetDisplayStart(0, target & 1);
    const int first = (target & ~1) % kRollRingLines;
    const int run = std::min(m_nHeight, kRollRingLines - first);
    CopyRectAlt(0, 0, m_nWidth, run, 0, kRingLine + first);
    if (run < m_nHeight) CopyRectAlt(0, run, m_nWidth, m_nHeight - run, 0, kRingLine);
    m_fieldPos[field] = target;
}

// The crawl's ring is 512 columns at the ring line, counted modulo its width.
void CDigiMix::ScrollCrawlField(int field, int target) {
    if (m_fieldPos[field] == target) return;
    // For example, with width 720 and target 700: first = 188 and run = min(720, 324) = 324, so
    // the remaining 396 columns come from ring column 0.
    const int first = target % kCrawlRingColumns;
    const int run = std::min(m_nWidth, kCrawlRingColumns - first);
    CopyRectAlt(0, 0, run, m_nHeight, first, kRingLine);
    if (run < m_nWidth) CopyRectAlt(run, 0, m_nWidth - run, m_nHeight, 0, kRingLine);
    m_fieldPos[field] = target;
}

ScrollPoint* CDigiMix::GetScrollWritePos(ScrollPoint* out) {
    const int length = m_nScrollLength;
    if (m_nScrollDir == 0)
        *out = ScrollPoint{0, kRingLine + (length + m_nHeight) % kRollRingLines};
    else
        *out = ScrollPoint{length % kCrawlRingColumns, kRingLine};
    return out;
}

int CDigiMix::GetScrollSpace() {
    // The room is the ring's free part: for a roll, 680 minus the screen height; for a crawl, half
    // the ring.
    const int room = m_nScrollDir == 0 ? kRollRingLines - m_nHeight : kCrawlRingColumns / 2;
    // Content written but not yet passed reduces the room. For example, a roll at height 576 with
    // position 0 and length 50 gives 104 + 0 - 50 = 54.
    return room + m_nScrollPos - m_nScrollLength;
}
