/* The capture-board library's exports (libQX710Lib.so). Every function but open, close,
 * select and count acts on the process's current board; 0 is success, the QX710_ERR_ codes
 * (negative) report failures. Where a pointer is passed or returned it has pointer width.
 * Usable from C. The exports are listed in the order of their ordinals. */
#ifndef QX710LIB_H
#define QX710LIB_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

int32_t QX710_BitBlt(int32_t dstX, int32_t dstY, int32_t width, int32_t height, const uint32_t* src,
                     int32_t srcX, int32_t srcY, int32_t srcStride);
int32_t QX710_Close(int32_t index);
/* Code 0 fills the 70-byte settings record at the address in value. */
int32_t QX710_ConfigurationControl(int32_t code, intptr_t value);
int32_t QX710_ConfigurationDialog(void);
int32_t QX710_DMABitBlt(int32_t dstX, int32_t dstY, int32_t width, int32_t height, const uint32_t* src,
                        int32_t srcX, int32_t srcY, int32_t srcStride);
int32_t QX710_DMAFillRect(int32_t dstX, int32_t dstY, int32_t width, int32_t height, uint32_t colour);
int32_t QX710_EndCapture(void);
int32_t QX710_EndDMATransfer(void);
int32_t QX710_EnterConfigurationMode(void);
int32_t QX710_FillRect(int32_t x, int32_t y, int32_t width, int32_t height, uint32_t colour);
int32_t QX710_GetBoardCount(void);
int32_t QX710_GetBoardID(void);
/* The buffer takes display-height lines of 352 pixels. */
int32_t QX710_GetCaptureImage(uint32_t* buffer);
int32_t QX710_GetCurrentField(void);
intptr_t QX710_GetDMAMemory(void);
int32_t QX710_GetDisplaySize(int32_t* width, int32_t* height);
int32_t QX710_GetDisplayStart(int32_t* x, int32_t* y);
intptr_t QX710_GetVideoMemory(void);
int32_t QX710_IIC_Read(int32_t chip, int32_t reg);
int32_t QX710_IIC_Set(int32_t chip, int32_t reg, int32_t value);
int32_t QX710_IIC_SetMask(int32_t chip, int32_t reg, int32_t clearMask, int32_t setBits);
int32_t QX710_LeaveConfigurationMode(int32_t apply);
int32_t QX710_Open(int32_t index, int32_t openFlag);
int32_t QX710_Reset(void);
int32_t QX710_SelectBoard(int32_t index);
int32_t QX710_SetDMAFrameMode(int32_t mode);
int32_t QX710_SetDisplayStart(int32_t x, int32_t y);
int32_t QX710_SetFadeLevel(int32_t level);
int32_t QX710_SetMixMode(int32_t mode);
int32_t QX710_StartCapture(void);
int32_t QX710_StartDMATransfer(int32_t x, int32_t y, int32_t width, int32_t height);
int32_t QX710_WaitForDMA(void);
int32_t QX710_WaitForVSync(void);

#define QX710_ERR_CODE_NOT_OPENED ((int32_t)0x80000001u)
#define QX710_ERR_CODE_NO_BOARD ((int32_t)0x80000002u)
#define QX710_ERR_CODE_NO_MEMORY ((int32_t)0x80000003u)
#define QX710_ERR_CODE_REFUSED ((int32_t)0x80000004u)
#define QX710_ERR_CODE_NOT_CONFIGURING ((int32_t)0x80000005u)
#define QX710_ERR_CODE_BUSY ((int32_t)0x80000006u)
#define QX710_ERR_CODE_TIMEOUT ((int32_t)0x80000007u)

#ifdef __cplusplus
}
#endif

#endif
