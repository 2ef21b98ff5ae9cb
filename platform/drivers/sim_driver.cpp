// The driver core: configuration, the boards, the handle table and control-code dispatch.
#include "platform/drivers/sim_driver.h"

#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <string>

#include "platform/drivers/capture_control_codes.h"
#include "platform/drivers/capture_driver.h"
#include "platform/drivers/driver_api.h"
#include "platform/drivers/overlay_control_codes.h"
#include "platform/drivers/sim_config.h"
#include "platform/named_lock.h"

namespace platform::drivers {

namespace {

// One open of a board. The board is shared with the driver's list and with other opens, while the
// named lock belongs to this entry and lives as long as it does. mapped records that a map request
// succeeded, so that closing can unmap.
struct OpenDeviceEntry {
    std::shared_ptr<SimOverlayBoard> board;
    std::unique_ptr<platform::NamedLock> lock;
    bool vxd = false;
    bool mapped = false;
};

// Device handles and event handles share one table: a device entry has no event, and an event
// entry has no device.
struct HandleEntry {
    std::shared_ptr<OpenDeviceEntry> device;
    std::shared_ptr<SimEvent> event;
};

// Lives for the whole process: boards may be reached from static destructors of the
// libraries that use them.
class Driver {
public:
    static Driver& Get() {
        static Driver* driver = new Driver;
        return *driver;
    }

    std::mutex mutex;
    SimDriverConfig config;
    std::vector<std::shared_ptr<SimOverlayBoard>> boards;  // per overlay entry, made on demand
    std::map<Handle, HandleEntry> handles;
    // Handles are numbered upward from 0x100 and never reused, so a closed handle stays unknown.
    Handle nextHandle = 0x100;

    Driver() {
        // An unset variable parses as an empty setting, which yields no boards.
        const char* setting = std::getenv("TOVIK_BOARDS");
        SetConfig(ParseBoardSetting(setting ? setting : ""));
    }

    void SetConfig(const SimDriverConfig& c) {
        config = c;
        // Old boards leave the list but stay alive through any handle that still holds them.
        boards.clear();
        for (const SimBoardEntry& e : config.boards)
            if (e.family == BoardFamily::Overlay) boards.push_back(nullptr);
    }

    std::shared_ptr<SimOverlayBoard> Board(int index) {
        if (index < 0 || index >= static_cast<int>(boards.size())) return nullptr;
        // Boards are made on demand, and a slot's position counts only overlay entries: with
        // entries capture, overlay, overlay, index 1 builds its board from the third entry.
        if (!boards[index]) {
            int n = 0;
            for (const SimBoardEntry& e : config.boards) {
                if (e.family != BoardFamily::Overlay) continue;
                if (n++ == index) {
                    boards[index] = std::make_shared<SimOverlayBoard>(index, e.overlay);
                    break;
                }
            }
        }
        return boards[index];
    }

    int InterfaceCount() const {
        // A configured count of zero or more overrides the default, so interfaces can be hidden or
        // can outnumber the boards.
        return config.interfaceCount >= 0 ? config.interfaceCount : static_cast<int>(boards.size());
    }

    Handle Add(HandleEntry entry) {
        Handle h = nextHandle++;
        handles[h] = std::move(entry);
        return h;
    }

    HandleEntry* Find(Handle h) {
        auto it = handles.find(h);
        return it == handles.end() ? nullptr : &it->second;
    }
};

const char kInterfacePrefix[] = "\\\\?\\pci#trimova#";
const char kDeviceNamePrefix[] = "\\\\.\\TrimovaDevice";

// Board index named by a device path, or -1.
int BoardOfPath(const Driver& d, const std::string& path, bool* vxd) {
    *vxd = false;
    // Parses a decimal index right after the prefix; only 0 to 63 count, and a bare prefix gives
    // -1.
    auto indexAfter = [&](const char* prefix) {
        size_t n = std::strlen(prefix);
        if (path.compare(0, n, prefix) != 0 || path.size() == n) return -1;
        char* end = nullptr;
        long v = std::strtol(path.c_str() + n, &end, 10);
        return (v >= 0 && v < 64) ? static_cast<int>(v) : -1;
    };
    // Under Windows 9x only the two VxD names open anything, and both reach board 0 in VxD mode.
    if (d.config.windows9x) {
        if (path == "\\\\.\\TMVA.VXD" || path == "\\\\.\\TMVA") {
            *vxd = true;
            return 0;
        }
        return -1;
    }
    int i = indexAfter(kInterfacePrefix);
    // An interface index past the interface count is refused even when a board exists at it.
    if (i >= 0) return i < d.InterfaceCount() ? i : -1;
    return indexAfter(kDeviceNamePrefix);
}

// Copies a reply only when the caller's buffer is present and large enough; otherwise nothing is
// written and the request fails.
bool Fill(void* out, uint32_t outLength, const void* src, uint32_t size, uint32_t* returned) {
    if (!out || outLength < size) return false;
    std::memcpy(out, src, size);
    if (returned) *returned = size;
    return true;
}

bool Control(Driver& d, OpenDeviceEntry& dev, uint32_t code, const void* in, uint32_t inLength,
             void* out, uint32_t outLength, uint32_t* returned) {
    SimOverlayBoard& board = *dev.board;
    const SimOverlayConfig& c = board.Config();
    // returned is cleared first, so every failing request reports zero bytes.
    if (returned) *returned = 0;
    uint32_t word = 0;
    // Requests with a 32-bit argument read it here; input that is shorter or absent leaves it 0.
    if (in && inLength >= 4) std::memcpy(&word, in, 4);
    if (dev.vxd) {
        switch (code) {
            case kVxdGetVersion: {
                VxdVersionRecord r{c.vxdKind, c.vxdVersion};
                return Fill(out, outLength, &r, sizeof r, returned);
            }
            case kVxdMapBoard: {
                // The VxD map request carries the event handle inside its record, and that handle
                // must name an event in this driver's table.
                if (!in || inLength < sizeof(VxdMapRequest) || c.refuseMap) return false;
                VxdMapRequest req;
                std::memcpy(&req, in, sizeof req);
                HandleEntry* ev = d.Find(req.ring0Event);
                if (!ev || !ev->event) return false;
                board.Map(ev->event);
                dev.mapped = true;
                // With mapWithoutRegisters the reply carries a null register block, while the
                // board is still mapped and marked so.
                VxdMapRecord r{board.FrameMemory(),
                               c.mapWithoutRegisters ? nullptr : board.Registers(),
                               board.StatusWord()};
                return Fill(out, outLength, &r, sizeof r, returned);
            }
            case kVxdStartOutput:
                // VxD start takes no argument and always uses mode 0.
                return board.StartOutput(0);
            case kVxdStopOutput:
                board.StopOutput();
                return true;
            default:
                return false;
        }
    }
    switch (code) {
        case kIoctlGetVersion: {
            NtVersionRecord r{
                static_cast<int32_t>(c.ntKind), static_cast<int32_t>(c.ntVersion), {}};
            return Fill(out, outLength, &r, sizeof r, returned);
        }
        case kIoctlMapBoard: {
            // The NT map input is the event handle itself, at pointer width.
            if (!in || inLength < sizeof(Handle) || c.refuseMap) return false;
            Handle eventHandle;
            std::memcpy(&eventHandle, in, sizeof eventHandle);
            HandleEntry* ev = d.Find(eventHandle);
            if (!ev || !ev->event) return false;
            board.Map(ev->event);
            dev.mapped = true;
            NtMapRecord r{board.FrameMemory(), c.mapWithoutRegisters ? nullptr : board.Registers()};
            return Fill(out, outLength, &r, sizeof r, returned);
        }
        case kIoctlStartOutput:
            // The mode must come from a full 32-bit input; a short buffer fails without touching
            // the board.
            return inLength >= 4 && board.StartOutput(static_cast<int>(word));
        case kIoctlStopOutput:
            board.StopOutput();
            return true;
        case kIoctlReadStatus: {
            uint32_t status = board.Status();
            return Fill(out, outLength, &status, 4, returned);
        }
        case kIoctlScrollStep:
        case kIoctlScrollSpeed:
            if (inLength < 4) return false;
            // Step and speed share one call, and the board tells them apart by the code.
            board.SetDriverScroll(code, word);
            return true;
        case kIoctlScrollPosition: {
            uint32_t pos = board.DriverScrollPosition();
            return Fill(out, outLength, &pos, 4, returned);
        }
        default:
            return false;
    }
}

}  // namespace

void ConfigureSimDriver(const SimDriverConfig& config) {
    {
        Driver& d = Driver::Get();
        std::lock_guard lock(d.mutex);
        d.SetConfig(config);
    }
    // Capture boards are reset only after the driver lock is released, so the two families' locks
    // are not held together here.
    ResetCaptureBoards();
}

SimDriverConfig CurrentSimDriverConfig() {
    Driver& d = Driver::Get();
    std::lock_guard lock(d.mutex);
    return d.config;
}

std::shared_ptr<SimOverlayBoard> SimOverlayBoardAt(int index) {
    Driver& d = Driver::Get();
    std::lock_guard lock(d.mutex);
    return d.Board(index);
}

int SimOverlayBoardCount() {
    Driver& d = Driver::Get();
    std::lock_guard lock(d.mutex);
    return static_cast<int>(d.boards.size());
}

std::shared_ptr<SimOverlayBoard> SimOverlayBoardByRegisters(const void* registers) {
    if (!registers) return nullptr;
    Driver& d = Driver::Get();
    std::lock_guard lock(d.mutex);
    // Current boards are searched first; slots not yet made are null and skipped.
    for (auto& b : d.boards)
        if (b && b->Registers() == registers) return b;
    // Boards of an earlier configuration that are still open.
    for (auto& [h, e] : d.handles)
        if (e.device && e.device->board->Registers() == registers) return e.device->board;
    return nullptr;
}

RegisterPort* FindRegisterPort(const void* registers) {
    // Capture ports are asked first; a pointer neither family knows ends as null from the overlay
    // search.
    if (RegisterPort* capture = FindCaptureRegisterPort(registers)) return capture;
    return SimOverlayBoardByRegisters(registers).get();
}

int CountDeviceInterfaces(const Guid& guid) {
    if (guid == kCaptureInterfaceGuid) return CaptureInterfaceCount();
    Driver& d = Driver::Get();
    std::lock_guard lock(d.mutex);
    return guid == kOverlayInterfaceGuid ? d.InterfaceCount() : 0;
}

std::string DeviceInterfacePath(const Guid& guid, int index) {
    if (guid == kCaptureInterfaceGuid) return CaptureInterfacePath(index);
    Driver& d = Driver::Get();
    std::lock_guard lock(d.mutex);
    // Any other interface class, or an index outside the count, gets an empty path.
    if (!(guid == kOverlayInterfaceGuid) || index < 0 || index >= d.InterfaceCount()) return {};
    // The path is the prefix plus the decimal index, which BoardOfPath parses back to the same
    // board.
    return kInterfacePrefix + std::to_string(index);
}

Handle OpenDevice(const std::string& path) {
    if (IsCaptureDevicePath(path)) return OpenCaptureDevice(path);
    Driver& d = Driver::Get();
    std::lock_guard lock(d.mutex);
    bool vxd = false;
    int index = BoardOfPath(d, path, &vxd);
    // An unknown path gives -1, for which Board answers null, so the open fails here.
    std::shared_ptr<SimOverlayBoard> board = d.Board(index);
    if (!board) return kInvalidHandle;
    auto lockFile =
        std::make_unique<platform::NamedLock>(d.config.lockPrefix + std::to_string(index));
    if (!lockFile->TryLock()) return kInvalidHandle;  // held by another process
    // The EEPROM file is reloaded only when no other handle has this board open, like a power-on
    // at first open.
    bool firstOpen = true;
    for (auto& [h, e] : d.handles)
        if (e.device && e.device->board == board) firstOpen = false;
    if (firstOpen) board->ReloadEeprom();
    auto dev = std::make_shared<OpenDeviceEntry>();
    dev->board = board;
    dev->lock = std::move(lockFile);
    dev->vxd = vxd;
    // The new entry has no event; the board is mapped later by a map request.
    return d.Add(HandleEntry{dev, nullptr});
}

bool CloseHandle(Handle handle) {
    if (IsCaptureHandle(handle)) return CloseCaptureDevice(handle);
    Driver& d = Driver::Get();
    HandleEntry entry;
    {
        std::lock_guard lock(d.mutex);
        auto it = d.handles.find(handle);
        if (it == d.handles.end()) return false;
        // The entry is taken out under the lock and unmapped after the lock is released, so Unmap
        // runs without the driver lock.
        entry = std::move(it->second);
        d.handles.erase(it);
    }
    if (entry.device && entry.device->mapped) entry.device->board->Unmap();
    return true;
}

bool DeviceIoControl(Handle device, uint32_t code, const void* in, uint32_t inLength, void* out,
                     uint32_t outLength, uint32_t* returned) {
    if (IsCaptureHandle(device))
        return CaptureDeviceControl(device, code, in, inLength, out, outLength, returned);
    Driver& d = Driver::Get();
    std::shared_ptr<OpenDeviceEntry> dev;
    {
        std::lock_guard lock(d.mutex);
        HandleEntry* e = d.Find(device);
        // Event handles and unknown handles are rejected before dispatch.
        if (!e || !e->device) return false;
        // Holding the entry keeps its board alive even if the handle is closed during the request.
        dev = e->device;
        // The map request names an event handle: resolve it under the lock.
        if (code == kIoctlMapBoard || code == kVxdMapBoard)
            return Control(d, *dev, code, in, inLength, out, outLength, returned);
    }
    // Every other request runs without the driver lock.
    return Control(d, *dev, code, in, inLength, out, outLength, returned);
}

Handle CreateEvent(bool manualReset, bool initialState) {
    Driver& d = Driver::Get();
    std::lock_guard lock(d.mutex);
    // A configured failure answers handle 0.
    if (d.config.failEventCreation) return 0;
    return d.Add(HandleEntry{nullptr, std::make_shared<SimEvent>(manualReset, initialState)});
}

namespace {
std::shared_ptr<SimEvent> EventOf(Handle h) {
    Driver& d = Driver::Get();
    std::lock_guard lock(d.mutex);
    HandleEntry* e = d.Find(h);
    // Device handles have no event, so they yield null just as unknown ones do.
    return e ? e->event : nullptr;
}
}  // namespace

bool SetEvent(Handle event) {
    auto e = EventOf(event);
    if (e) e->Set();
    return e != nullptr;
}

bool ResetEvent(Handle event) {
    auto e = EventOf(event);
    if (e) e->Reset();
    return e != nullptr;
}

bool WaitForEvent(Handle event, int milliseconds) {
    auto e = EventOf(event);
    // An unknown handle fails at once, without waiting.
    return e && e->Wait(milliseconds);
}

Handle OpenVxDHandle(Handle event) {
    Driver& d = Driver::Get();
    std::lock_guard lock(d.mutex);
    if (!d.config.vxdHandleAvailable) return 0;
    HandleEntry* e = d.Find(event);
    // The ring-0 handle is the same number as the event handle, which is why the VxD map request
    // can look it up in this table.
    return e && e->event ? event : 0;
}

int OpenHandleCount() {
    // Capture handles are counted before the driver lock is taken.
    int capture = CaptureHandleCount();
    Driver& d = Driver::Get();
    std::lock_guard lock(d.mutex);
    return static_cast<int>(d.handles.size()) + capture;
}

bool IsWindowsNT() {
    Driver& d = Driver::Get();
    std::lock_guard lock(d.mutex);
    return !d.config.windows9x;
}

int64_t ServiceDeviceCount() {
    Driver& d = Driver::Get();
    std::lock_guard lock(d.mutex);
    // -1 when no count is configured.
    return d.config.serviceCount ? *d.config.serviceCount : -1;
}

namespace {
// Configuration-space bases the simulated BIOS reports (frame memory 32 MB aligned,
// registers 32 KB aligned).
constexpr uint32_t kFrameBase = 0xE2000000;
constexpr uint32_t kRegisterBase = 0xE4008000;
constexpr uint8_t kInterruptLine = 11;
}  // namespace

int PciFindDevice(uint16_t vendor, uint16_t device, int index, uint32_t* busAddress) {
    Driver& d = Driver::Get();
    std::lock_guard lock(d.mutex);
    // Looking a board up this way also builds it if it has not been made yet.
    std::shared_ptr<SimOverlayBoard> board = d.Board(index);
    if (vendor != kOverlayPciVendor || device != kOverlayPciDevice || !board ||
        !board->Config().pciPresent)
        return 0x86;  // device not found
    // The bus address is the index shifted left by three: index 2 gives 16.
    if (busAddress) *busAddress = static_cast<uint32_t>(index) << 3;
    return 0;
}

// The bus address is ignored, so every board reports the same bases; offsets other than the two
// base registers read as all ones.
uint32_t PciReadConfigDword(uint32_t busAddress, int offset) {
    if (offset == 0x10) return kFrameBase | 0x8;  // prefetchable memory
    if (offset == 0x14) return kRegisterBase;
    return 0xFFFFFFFF;
}

uint8_t PciReadConfigByte(uint32_t busAddress, int offset) {
    // Only offset 0x3C answers, with the interrupt line; every other byte reads 0xFF.
    return offset == 0x3C ? kInterruptLine : 0xFF;
}

}  // namespace platform::drivers
