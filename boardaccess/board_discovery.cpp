// Counting the overlay boards and opening their device interfaces.
#include <string>

#include "boardaccess/trimova_board.h"
#include "platform/drivers/driver_api.h"
#include "platform/drivers/overlay_control_codes.h"

namespace drv = platform::drivers;

namespace {

constexpr int ERROR_FILE_NOT_FOUND = 2;
constexpr int ERROR_NO_MORE_ITEMS = 259;

// The present device interfaces of one class.
class DeviceInfoSet {
public:
    // DeviceInfoSet keeps only the class guid, so each Count() asks the driver layer again rather
    // than reading a snapshot taken at construction.
    explicit DeviceInfoSet(const drv::Guid& guid) : m_guid(guid) {}
    int Count() const { return drv::CountDeviceInterfaces(m_guid); }
    const drv::Guid& Guid() const { return m_guid; }

private:
    drv::Guid m_guid;
};

// The detail record (device path) of interface n of a set.
class DeviceInterfaceDetail {
public:
    // Sets *error to ERROR_NO_MORE_ITEMS for an index outside 0 to Count()-1, leaving the path
    // empty; otherwise to ERROR_FILE_NOT_FOUND when the driver layer gives an empty path, else to
    // 0. error must not be null.
    DeviceInterfaceDetail(const DeviceInfoSet& set, int index, int* error) {
        if (index < 0 || index >= set.Count()) {
            *error = ERROR_NO_MORE_ITEMS;
            return;
        }
        m_path = drv::DeviceInterfacePath(set.Guid(), index);
        *error = m_path.empty() ? ERROR_FILE_NOT_FOUND : 0;
    }
    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
};

}  // namespace

int IsWindowsNT() {
    return drv::IsWindowsNT() ? 1 : 0;
}

// error may be null; when given, it is set to 0 whatever the count is.
int CountDeviceInterfaces(const drv::Guid& guid, int* error) {
    DeviceInfoSet set(guid);
    if (error) *error = 0;
    return set.Count();
}

// Answers INVALID_HANDLE_VALUE on any failure, with the error code ERROR_NO_MORE_ITEMS for a bad
// index and ERROR_FILE_NOT_FOUND for an empty path or a failed open. error may be null.
HANDLE OpenDeviceInterface(const drv::Guid& guid, int index, int* error) {
    DeviceInfoSet set(guid);
    int e = 0;
    DeviceInterfaceDetail detail(set, index, &e);
    HANDLE h = INVALID_HANDLE_VALUE;
    if (e == 0) {
        h = drv::OpenDevice(detail.Path());
        if (h == INVALID_HANDLE_VALUE) e = ERROR_FILE_NOT_FOUND;
    }
    if (error) *error = e;
    return h;
}

// When no interface is found on NT, the service count decides: 3 gives 3, 12 gives 1 (anything
// above 8), and -1 gives 0. A non-NT system with no interfaces answers 1.
int TrimovaGetBoardCount() {
    int error = 0;
    int n = CountDeviceInterfaces(drv::kOverlayInterfaceGuid, &error);
    if (n > 0) return n;
    if (!IsWindowsNT()) return 1;
    int64_t count = drv::ServiceDeviceCount();
    if (count < 0) return 0;
    return count > 8 ? 1 : static_cast<int>(count);
}

namespace {
// The 9x kernel routine that converts an event for the driver, looked up once.
using OpenVxDHandleFn = HANDLE (*)(HANDLE);
OpenVxDHandleFn GetOpenVxDHandle() {
    // A function-local static is initialised once, on the first call, even with several threads
    // calling.
    static const OpenVxDHandleFn fn = &drv::OpenVxDHandle;
    return fn;
}
}  // namespace

// Both out-pointers must be non-null. Answers 1 only when both the event and its driver handle
// exist. If the event cannot be made, *ring0Event stays 0. If the conversion fails, *event is
// still set and stays with the caller.
int CreateRing0Event(HANDLE* event, HANDLE* ring0Event, int manualReset, int initialState) {
    *event = drv::CreateEvent(manualReset != 0, initialState != 0);
    *ring0Event = 0;
    if (*event == 0) return 0;
    OpenVxDHandleFn fn = GetOpenVxDHandle();
    *ring0Event = fn ? fn(*event) : 0;
    return *ring0Event != 0 ? 1 : 0;
}
