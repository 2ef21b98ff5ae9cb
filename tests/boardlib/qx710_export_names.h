/* Every function the board library exports, by name. Plain C: the C check program and the
 * C++ tests both include it. */
#pragma once

static const char* const kQx710Exports[] = {
    "QX710_BitBlt", "QX710_Close", "QX710_ConfigurationControl", "QX710_ConfigurationDialog",
    "QX710_DMABitBlt", "QX710_DMAFillRect", "QX710_EndCapture", "QX710_EndDMATransfer",
    "QX710_EnterConfigurationMode", "QX710_FillRect", "QX710_GetBoardCount", "QX710_GetBoardID",
    "QX710_GetCaptureImage", "QX710_GetCurrentField", "QX710_GetDMAMemory", "QX710_GetDisplaySize",
    "QX710_GetDisplayStart", "QX710_GetVideoMemory", "QX710_IIC_Read", "QX710_IIC_Set", "QX710_IIC_SetMask",
    "QX710_LeaveConfigurationMode", "QX710_Open", "QX710_Reset", "QX710_SelectBoard", "QX710_SetDMAFrameMode",
    "QX710_SetDisplayStart", "QX710_SetFadeLevel", "QX710_SetMixMode", "QX710_StartCapture",
    "QX710_StartDMATransfer", "QX710_WaitForDMA", "QX710_WaitForVSync"};
