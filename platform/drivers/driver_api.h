// The driver interface the board libraries talk to: device enumeration, open and close,
// I/O control codes, events and the register port of a mapped board. Behind it sit the
// simulated boards configured by SimDriverConfig.
#pragma once

#include <cstdint>
#include <string>

namespace platform::drivers {

using Handle = intptr_t;
constexpr Handle kInvalidHandle = -1;

struct Guid {
    uint32_t data1;
    uint16_t data2;
    uint16_t data3;
    uint8_t data4[8];
    bool operator==(const Guid&) const = default;
};

// Device interfaces of a class GUID that are present now.
int CountDeviceInterfaces(const Guid& guid);
// Path of the index-th present interface; empty when there is none.
std::string DeviceInterfacePath(const Guid& guid, int index);

// CreateFile on a device path; kInvalidHandle when the device does not exist or is held by
// another process.
Handle OpenDevice(const std::string& path);
bool CloseHandle(Handle handle);
bool DeviceIoControl(Handle device, uint32_t code, const void* in, uint32_t inLength, void* out,
                     uint32_t outLength, uint32_t* returned);

// Kernel events. An auto-reset event wakes one waiter and clears itself.
Handle CreateEvent(bool manualReset, bool initialState);
bool SetEvent(Handle event);
bool ResetEvent(Handle event);
// true when signalled, false on time-out or a bad handle.
bool WaitForEvent(Handle event, int milliseconds);
// The Windows 9x conversion of an event for the driver; 0 when not available.
Handle OpenVxDHandle(Handle event);

// Handles that are open now (devices and events), for leak checks.
int OpenHandleCount();

// The operating-system family the driver layer presents (the NT family unless configured).
bool IsWindowsNT();
// "Count" of the driver service key; -1 when the value is absent.
int64_t ServiceDeviceCount();

// PCI BIOS stand-in (Windows 9x): finds a device and reads its configuration space.
// Returns the BIOS status (0 found) and the bus address.
int PciFindDevice(uint16_t vendor, uint16_t device, int index, uint32_t* busAddress);
uint32_t PciReadConfigDword(uint32_t busAddress, int offset);
uint8_t PciReadConfigByte(uint32_t busAddress, int offset);

}  // namespace platform::drivers
