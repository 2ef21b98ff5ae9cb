/*
 * Hands a Trimova device's board frame memory and registers to the control panel; other devices,
 * or one without a board, return silently.
 */
#include "app/startup/board_control_command.h"

#include "controlpanel/Mavrik.h"
#include "devices/trimova_device.h"

void RunBoardControl(CFrameBuffer* device) {
    auto* trimova = dynamic_cast<CTrimova*>(device);
    if (!trimova || !trimova->m_pBoard) return;
    RunTrimovaControl(trimova->m_pBoard->m_pFrameMemory, trimova->m_pBoard->m_pRegisters);
}
