// The seven exports of the control panel.
#include "controlpanel/Mavrik.h"
#include "controlpanel/mavrik_panel.h"

// Unmangled C names that stay visible even when the library hides symbols by default.
#define MAVRIK_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// A single panel shared by all seven exports. It is built on the first call and lives until the
// library is unloaded.
CMavrikPanel& Panel() {
    static CMavrikPanel panel;
    return panel;
}

}  // namespace

MAVRIK_EXPORT int32_t MavrikDoControl(void) {
    return Panel().DoControl();
}

MAVRIK_EXPORT int32_t MavrikDoControl_KEP(void) {
    return Panel().DoControlKep();
}

MAVRIK_EXPORT int32_t MavrikDoneTMVA(void) {
    return Panel().DoneTMVA();
}

MAVRIK_EXPORT int32_t MavrikDoneTMVA_KEP(void) {
    return Panel().DoneTMVAKep();
}

MAVRIK_EXPORT int32_t MavrikInitTMVA(void) {
    return Panel().InitTMVA();
}

MAVRIK_EXPORT int32_t MavrikSetPointer(void* frameMemory, void* registers) {
    return Panel().SetPointer(frameMemory, registers);
}

MAVRIK_EXPORT int32_t MavrikSetPointer_KEP(void* pointer, int32_t unused) {
    return Panel().SetPointerKep(pointer, unused);
}
