/*
 * Serves the capture board's device paths, handles and control codes on top of simulated boards. A
 * single process-wide CaptureDriver, guarded by its mutex, reads the configured capture boards
 * lazily, makes each SimCaptureBoard on first use and maps every open handle to its board and a
 * named lock. OpenCaptureDevice picks a board from the interface path on the NT family, or the
 * next unopened board on Windows 9x. CaptureDeviceControl decodes control codes against the
 * handle's board, and CloseCaptureDevice drops the handle and unmaps its board. After
 * ResetCaptureBoards the board list is rebuilt on next use, while open handles keep their old
 * boards.
 */
#include "platform/drivers/capture_driver.h"

#include <cstring>
#include <map>
#include <mutex>
#include <vector>

#include "platform/drivers/sim_config.h"
#include "platform/named_lock.h"

namespace platform::drivers {

namespace {

// Interface paths are this prefix followed by the decimal board index; CaptureInterfacePath builds
// them and OpenCaptureDevice parses them.
const char kInterfacePrefix[] = "\\\\?\\pci#qx710#";
// Capture handles come from their own range so the driver core can tell them apart.
constexpr Handle kFirstHandle = 0x40000000;

// The state of an open handle: the board it uses and the per-board named lock taken when it was
// opened.
struct CaptureDevice {
    std::shared_ptr<SimCaptureBoard> board;
    std::unique_ptr<platform::NamedLock> lock;
};

class CaptureDriver {
public:
    static CaptureDriver& Get() {
        // Never destroyed: the board libraries close boards from their static destructors.
        static CaptureDriver* driver = new CaptureDriver;
        return *driver;
    }

    // Guards the other members; CaptureDeviceControl and CloseCaptureDevice release it before
    // calling into a board.
    std::mutex mutex;
    bool loaded = false;
    SimDriverConfig config;
    // One slot per configured capture board, in configuration order, so the slot position is the
    // board index; the board pointer stays null until Board asks for it.
    std::vector<std::pair<SimBoardEntry, std::shared_ptr<SimCaptureBoard>>> boards;
    std::map<Handle, CaptureDevice> handles;
    // Handles are handed out in increasing order and never reused.
    Handle next = kFirstHandle;

    // Reads the configuration only once until ResetCaptureBoards clears loaded; a reload starts
    // every slot empty, so boards made before a reset are no longer found in the list.
    void Load() {
        if (loaded) return;
        // Read outside our lock would be nicer, but the core's lock is never held here.
        config = CurrentSimDriverConfig();
        boards.clear();
        for (const SimBoardEntry& e : config.boards)
            if (e.family == BoardFamily::Capture) boards.emplace_back(e, nullptr);
        loaded = true;
    }

    // Example: with two capture entries, the first Board(1) makes the second board and later calls
    // return that same object; Board(2) and Board(-1) give null.
    std::shared_ptr<SimCaptureBoard> Board(int index) {
        Load();
        if (index < 0 || index >= static_cast<int>(boards.size())) return nullptr;
        auto& [entry, board] = boards[index];
        if (!board) board = std::make_shared<SimCaptureBoard>(index, entry.standard, entry.capture);
        return board;
    }

    // A board counts as open only when a handle holds this very object, so a board remade after a
    // reset is not open even while its predecessor at the same index is.
    bool IsOpen(const std::shared_ptr<SimCaptureBoard>& board) const {
        for (const auto& [h, d] : handles)
            if (d.board == board) return true;
        return false;
    }
};

// Copies a reply into the caller's buffer; fails without writing when the buffer is null or
// shorter than size, and sets returned only on success.
bool Fill(void* out, uint32_t outLength, const void* src, uint32_t size, uint32_t* returned) {
    if (!out || outLength < size) return false;
    std::memcpy(out, src, size);
    if (returned) *returned = size;
    return true;
}

// Takes the first four bytes of the input as the control word; null or shorter input fails.
bool Word(const void* in, uint32_t inLength, uint32_t* word) {
    if (!in || inLength < 4) return false;
    std::memcpy(word, in, 4);
    return true;
}

}  // namespace

std::shared_ptr<SimCaptureBoard> SimCaptureBoardAt(int index) {
    CaptureDriver& d = CaptureDriver::Get();
    std::lock_guard lock(d.mutex);
    return d.Board(index);
}

int SimCaptureBoardCount() {
    CaptureDriver& d = CaptureDriver::Get();
    std::lock_guard lock(d.mutex);
    d.Load();
    return static_cast<int>(d.boards.size());
}

void ResetCaptureBoards() {
    CaptureDriver& d = CaptureDriver::Get();
    std::lock_guard lock(d.mutex);
    d.loaded = false;  // open boards keep running through their handles
}

bool IsCaptureDevicePath(const std::string& path) {
    return path.rfind(kInterfacePrefix, 0) == 0 || path == kCaptureVxdName;
}

bool IsCaptureHandle(Handle handle) {
    return handle >= kFirstHandle;
}

// On Windows 9x no interfaces are listed; boards are reached there only through the virtual
// driver's name.
int CaptureInterfaceCount() {
    return IsWindowsNT() ? SimCaptureBoardCount() : 0;
}

std::string CaptureInterfacePath(int index) {
    if (index < 0 || index >= CaptureInterfaceCount()) return {};
    return kInterfacePrefix + std::to_string(index);
}

Handle OpenCaptureDevice(const std::string& path) {
    const bool nt = IsWindowsNT();
    CaptureDriver& d = CaptureDriver::Get();
    std::lock_guard lock(d.mutex);
    d.Load();
    int index = -1;
    if (path == kCaptureVxdName) {
        // The virtual driver's name is refused on the NT family, just as interface paths are
        // refused on Windows 9x below.
        if (nt) return kInvalidHandle;
        // The virtual driver hands out the boards one after another.
        for (int i = 0; i < static_cast<int>(d.boards.size()) && index < 0; ++i)
            if (!d.IsOpen(d.Board(i))) index = i;
    } else {
        if (!nt) return kInvalidHandle;
        // The index is the decimal text after the prefix: a suffix of 3 gives board 3, while 3a
        // leaves end short of the terminator, so index stays -1 and Board returns null.
        const char* digits = path.c_str() + std::strlen(kInterfacePrefix);
        char* end = nullptr;
        long v = std::strtol(digits, &end, 10);
        if (end != digits && *end == 0 && v >= 0 && v < 64) index = static_cast<int>(v);
    }
    std::shared_ptr<SimCaptureBoard> board = d.Board(index);
    // Fails for an index with no configured board and for a second open of the same board.
    if (!board || d.IsOpen(board)) return kInvalidHandle;
    // The lock name is built from the configured lock prefix and the board index, so another
    // process using the same prefix contends for the same name.
    auto lockFile = std::make_unique<platform::NamedLock>(d.config.lockPrefix + "-qx710-" +
                                                          std::to_string(index));
    if (!lockFile->TryLock()) return kInvalidHandle;  // held by another process
    Handle h = d.next++;
    d.handles[h] = CaptureDevice{board, std::move(lockFile)};
    return h;
}

bool CloseCaptureDevice(Handle handle) {
    CaptureDriver& d = CaptureDriver::Get();
    CaptureDevice device;
    {
        std::lock_guard lock(d.mutex);
        auto it = d.handles.find(handle);
        if (it == d.handles.end()) return false;
        // The entry is moved out under the mutex and the board is unmapped after the mutex is
        // released; the moved device, lock object included, is destroyed only when this function
        // returns.
        device = std::move(it->second);
        d.handles.erase(it);
    }
    device.board->Unmap();
    return true;
}

bool CaptureDeviceControl(Handle device, uint32_t code, const void* in, uint32_t inLength, void* out,
                          uint32_t outLength, uint32_t* returned) {
    // The board is copied out under the mutex so it stays alive for the whole call even if the
    // handle is closed meanwhile; the control code itself runs without the driver's mutex.
    std::shared_ptr<SimCaptureBoard> board;
    {
        CaptureDriver& d = CaptureDriver::Get();
        std::lock_guard lock(d.mutex);
        auto it = d.handles.find(device);
        if (it == d.handles.end()) return false;
        board = it->second.board;
    }
    // returned reads 0 on every failing path and for codes that send no reply.
    if (returned) *returned = 0;
    board->LogControl(code);
    const SimCaptureConfig& c = board->Config();
    uint32_t word = 0;
    switch (code) {
        case kCaptureMapRegisters: {
            if (c.refuseRegisterMap) return false;
            uint8_t* regs = board->Registers();
            // The reply is the register block's address itself, pointer-sized.
            return Fill(out, outLength, &regs, sizeof regs, returned);
        }
        case kCaptureMapVideoMemory: {
            if (c.refuseVideoMap) return false;
            CaptureVideoMapRecord r{board->VideoMemory(), 0x5A5A0000u + static_cast<uint32_t>(board->Index())};
            return Fill(out, outLength, &r, sizeof r, returned);
        }
        case kCaptureUnmapRegisters: {
            void* regs = nullptr;
            if (!in || inLength < sizeof regs) return false;
            std::memcpy(&regs, in, sizeof regs);
            // Nothing is unmapped here: the call only checks that the pointer is this board's
            // register block.
            return regs == board->Registers();
        }
        case kCapturePassEvents: {
            if (c.refuseEvents || !in || inLength < sizeof(CaptureEventsRecord)) return false;
            CaptureEventsRecord r;
            std::memcpy(&r, in, sizeof r);
            board->SetEvents(r.events);
            return true;
        }
        case kCaptureDriverControl:
            if (!Word(in, inLength, &word)) return false;
            board->DriverControl(word);
            return true;
        case kCaptureMapDmaEntry: {
            // Entries 0 to 15 are accepted, and the board may still refuse to map one.
            if (!Word(in, inLength, &word) || word >= kCaptureDmaEntries) return false;
            int entry = static_cast<int>(word);
            if (!board->MapDmaEntry(entry)) return false;
            CaptureDmaEntryRecord r{board->DmaBusAddress(entry), 0, board->DmaMemory(entry)};
            return Fill(out, outLength, &r, sizeof r, returned);
        }
        case kCaptureReleaseDmaEntry:
            if (!Word(in, inLength, &word) || word >= kCaptureDmaEntries) return false;
            board->ReleaseDmaEntry(static_cast<int>(word));
            return true;
        default:
            return false;
    }
}

// Open handles are searched before the current list, so a board kept alive only by a handle after
// a reset is still found.
RegisterPort* FindCaptureRegisterPort(const void* registers) {
    if (!registers) return nullptr;
    CaptureDriver& d = CaptureDriver::Get();
    std::lock_guard lock(d.mutex);
    for (auto& [h, device] : d.handles)
        if (device.board->Registers() == registers) return device.board.get();
    for (auto& [entry, board] : d.boards)
        if (board && board->Registers() == registers) return board.get();
    return nullptr;
}

int CaptureHandleCount() {
    CaptureDriver& d = CaptureDriver::Get();
    std::lock_guard lock(d.mutex);
    return static_cast<int>(d.handles.size());
}

}  // namespace platform::drivers
