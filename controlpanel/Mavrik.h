/* The control panel's exports (libMavrik.so). Usable from C. */
#ifndef MAVRIK_H
#define MAVRIK_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

int32_t MavrikDoControl(void);
int32_t MavrikDoControl_KEP(void);
int32_t MavrikDoneTMVA(void);
int32_t MavrikDoneTMVA_KEP(void);
int32_t MavrikInitTMVA(void);
int32_t MavrikSetPointer(void* frameMemory, void* registers);
int32_t MavrikSetPointer_KEP(void* pointer, int32_t unused);

#ifdef __cplusplus
}

// The editor's Tools > Trimova Control command: hands the program's own overlay board to
// the panel and shows its control dialog; 1 when the operator closed it with OK.
inline int RunTrimovaControl(void* frameMemory, void* registers) {
    if (!frameMemory || !registers) return 0;
    MavrikSetPointer(frameMemory, registers);
    return MavrikDoControl();
}
#endif

#endif
