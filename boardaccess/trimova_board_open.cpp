// Opening, identifying and closing an overlay board.
#include <cstdio>
#include <cstring>

#include "boardaccess/trimova_board.h"
#include "platform/drivers/overlay_control_codes.h"

namespace drv = platform::drivers;

// One lock for the whole module, shared by every CTrimovaBoard object.
CBoardLock BoardLock;

// m_bNT is fixed here and chooses which open path Open takes.
CTrimovaBoard::CTrimovaBoard() : m_bNT(IsWindowsNT()) {}

CTrimovaBoard::~CTrimovaBoard() = default;

// A port the driver layer already knows for this address comes first; otherwise the raw pointer is
// wrapped in an owned RawRegisterPort. The previous raw port is released before the lookup, so
// m_port never points into a freed port.
void CTrimovaBoard::AdoptRegisters(uint8_t* registers) {
    m_pRegisters = registers;
    m_rawPort.reset();
    m_port = drv::FindRegisterPort(registers);
    if (!m_port && registers) {
        m_rawPort = std::make_unique<drv::RawRegisterPort>(registers);
        m_port = m_rawPort.get();
    }
}

// Calling Open on an open board answers 1 and leaves error untouched. NT accepts indexes 0 to 7,
// other systems only index 0; any other index fails with TRIMOVA_ERR_INDEX. error is written only
// on failure and may be null.
int CTrimovaBoard::Open(int index, int* error) {
    if (m_hDevice != INVALID_HANDLE_VALUE) return 1;
    int e = TRIMOVA_ERR_INDEX;
    int ok = 0;
    if (m_bNT && index >= 0 && index <= 7)
        ok = OpenNT(index, &e);
    else if (!m_bNT && index == 0)
        ok = Open9x(&e);
    if (!ok && error) *error = e;
    return ok;
}

int CTrimovaBoard::OpenNT(int index, int* error) {
    char name[32];
    // This name is tried only when the interface lookup gives no handle.
    std::snprintf(name, sizeof name, "\\\\.\\TrimovaDevice%d", index);
    int interfaceError = 0;
    m_hDevice = OpenDeviceInterface(drv::kOverlayInterfaceGuid, index, &interfaceError);
    if (m_hDevice == INVALID_HANDLE_VALUE) m_hDevice = drv::OpenDevice(name);
    if (m_hDevice == INVALID_HANDLE_VALUE) {
        *error = TRIMOVA_ERR_NO_DEVICE;
        return 0;
    }
    // fail closes whatever was opened so far (handle, event, mapping pointers) before reporting
    // the code, so a failed open leaves the object closed and Open can be tried again.
    auto fail = [&](int code) {
        Close();
        *error = code;
        return 0;
    };
    drv::NtVersionRecord version{};
    uint32_t got = 0;
    // The call must succeed and report kind 1 with version 4 or higher.
    if (!drv::DeviceIoControl(m_hDevice, drv::kIoctlGetVersion, nullptr, 0, &version,
                              sizeof version, &got) ||
        version.kind != 1 || static_cast<uint32_t>(version.version) < 4)
        return fail(TRIMOVA_ERR_VERSION);
    m_hVSyncEvent = drv::CreateEvent(false, false);
    if (m_hVSyncEvent == 0) return fail(TRIMOVA_ERR_EVENT);
    drv::NtMapRecord map{};
    // The event handle is the input of the map request; the output gives the frame memory and
    // register pointers.
    if (!drv::DeviceIoControl(m_hDevice, drv::kIoctlMapBoard, &m_hVSyncEvent, sizeof m_hVSyncEvent,
                              &map, sizeof map, &got))
        return fail(TRIMOVA_ERR_MAP);
    m_pFrameMemory = map.frameMemory;
    AdoptRegisters(map.registers);
    if (!IdentifyBoard()) return fail(TRIMOVA_ERR_IDENTIFY);
    AfterIdentify();
    return 1;
}

int CTrimovaBoard::Open9x(int* error) {
    m_hDevice = drv::OpenDevice("\\\\.\\TMVA.VXD");
    if (m_hDevice == INVALID_HANDLE_VALUE) m_hDevice = drv::OpenDevice("\\\\.\\TMVA");
    if (m_hDevice == INVALID_HANDLE_VALUE) {
        *error = TRIMOVA_ERR_NO_DEVICE;
        return 0;
    }
    auto fail = [&](int code) {
        Close();
        *error = code;
        return 0;
    };
    drv::VxdVersionRecord version{};
    uint32_t got = 0;
    if (!drv::DeviceIoControl(m_hDevice, drv::kVxdGetVersion, nullptr, 0, &version, sizeof version,
                              &got) ||
        version.kind != 2 || version.version < 1)
        return fail(TRIMOVA_ERR_VERSION);
    HANDLE ring0 = 0;
    if (!CreateRing0Event(&m_hVSyncEvent, &ring0, 0, 0)) return fail(TRIMOVA_ERR_EVENT);
    uint32_t bus = 0;
    if (drv::PciFindDevice(drv::kOverlayPciVendor, drv::kOverlayPciDevice, 0, &bus) != 0)
        return fail(TRIMOVA_ERR_PCI);
    drv::VxdMapRequest request{};
    // The masks keep only the upper address bits of the first two PCI base registers; offset 0x3C
    // is the interrupt line byte.
    request.frameBase = drv::PciReadConfigDword(bus, 0x10) & 0xFE000000;
    request.registerBase = drv::PciReadConfigDword(bus, 0x14) & 0xFFFF8000;
    request.interruptLine = drv::PciReadConfigByte(bus, 0x3C) & 0xFF;
    request.ring0Event = ring0;
    drv::VxdMapRecord map{};
    if (!drv::DeviceIoControl(m_hDevice, drv::kVxdMapBoard, &request, sizeof request, &map,
                              sizeof map, &got))
        return fail(TRIMOVA_ERR_MAP);
    m_pFrameMemory = map.frameMemory;
    m_pStatusWord = map.statusWord;
    AdoptRegisters(map.registers);
    if (!IdentifyBoard()) return fail(TRIMOVA_ERR_IDENTIFY);
    // Only analog boards get their revision read and sync state saved. Other types open only with
    // driver version 3 or higher; otherwise the board is closed and the error is
    // TRIMOVA_ERR_VERSION.
    if (m_nBoardType == TRIMOVA_ANALOG) {
        AfterIdentify();
        return 1;
    }
    // Other variants need a driver that knows them.
    if (version.version >= 3) return 1;
    return fail(TRIMOVA_ERR_VERSION);
}

// This depends on IdentifyBoard having set m_nBoardType.
void CTrimovaBoard::AfterIdentify() {
    if (m_nBoardType != TRIMOVA_ANALOG) return;
    ReadRevision();
    SaveSyncState();
}

// Attach sets no device handle, so IsOpen keeps its earlier answer. AfterIdentify runs whatever
// IdentifyBoard answered.
int CTrimovaBoard::Attach(uint32_t* frameMemory, uint8_t* registers) {
    // A board without mapped memory cannot be adopted.
    if (!frameMemory || !registers) return 0;
    m_pFrameMemory = frameMemory;
    AdoptRegisters(registers);
    int ok = IdentifyBoard();
    AfterIdentify();
    return ok;
}

// Answers 0 only when no port is adopted. The EEPROM read's value is discarded.
int CTrimovaBoard::IdentifyBoard() {
    if (!m_port) return 0;
    m_nBoardType = m_port->Read8(814);
    m_bHD = m_nBoardType == TRIMOVA_HD ? 1 : 0;
    EepromRead(0);
    return 1;
}

int CTrimovaBoard::ReadRevision() {
    // The revision is the high nibble of EEPROM byte 11. For example, 0x45 gives 4 and sets
    // m_bExtended, while 0x6_ gives 6, which is above 4 and becomes 0. An EEPROM that does not
    // answer reads 0xFF, so 15 becomes 0.
    m_nRevision = EepromRead(11) >> 4;
    if (m_nRevision > 4) m_nRevision = 0;
    m_bExtended = m_nRevision == 4 ? 1 : 0;
    return m_nRevision;
}

// Answers 0 when not open. Clears the running flag and drops both mapping pointers and the
// register port.
int CTrimovaBoard::Close() {
    if (m_hDevice == INVALID_HANDLE_VALUE) return 0;
    drv::CloseHandle(m_hDevice);
    if (m_hVSyncEvent) drv::CloseHandle(m_hVSyncEvent);
    m_hDevice = INVALID_HANDLE_VALUE;
    m_hVSyncEvent = 0;
    m_bRunning = 0;
    // The mapping ends with the handle: no stale pointers stay behind.
    m_pFrameMemory = nullptr;
    m_pStatusWord = nullptr;
    AdoptRegisters(nullptr);
    return 1;
}
