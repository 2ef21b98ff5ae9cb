// The 33 exports: each finds the current board and hands over to it.
#include "boardlib/QX710Lib.h"
#include "boardlib/dialog/qx710_settings_dlg.h"
#include "boardlib/qx710_codes.h"
#include "boardlib/qx710_library.h"

// C linkage keeps the names unmangled, and default visibility exports them even when the rest of
// the library is built with hidden symbols.
#define QX710_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// Made at first use and destroyed when the library is unloaded, closing what is open.
CQX710Library& Lib() {
    // A function-local static: its initialisation is thread-safe under C++11, and it is destroyed
    // in reverse order at unload.
    static CQX710Library library;
    return library;
}

// Runs fn on the current board, or answers that there is none.
template <typename Fn>
int32_t OnCurrent(Fn fn) {
    CQX710Board* board = Lib().Current();
    // fn is called only when a current board exists, and what it returns becomes the export's
    // result.
    if (!board) return QX710_ERR_NO_BOARD;
    return fn(*board);
}

// Exists only to run InstallQX710MessageBoxes during static initialisation of the library; the
// comma expression makes the call and stores true.
const bool g_messages = (InstallQX710MessageBoxes(), true);

}  // namespace

QX710_EXPORT int32_t QX710_BitBlt(int32_t dstX, int32_t dstY, int32_t width, int32_t height, const uint32_t* src,
                                  int32_t srcX, int32_t srcY, int32_t srcStride) {
    return OnCurrent([&](CQX710Board& b) {
        // Always writes into page 0. The call returns nothing, so the export reports 0.
        b.BitBlt(true, dstX, dstY, width, height, src, srcX, srcY, srcStride);
        return 0;
    });
}

QX710_EXPORT int32_t QX710_Close(int32_t index) {
    return Lib().Close(index);
}

QX710_EXPORT int32_t QX710_ConfigurationControl(int32_t code, intptr_t value) {
    return OnCurrent([&](CQX710Board& b) {
        // Refuses unless EnterConfigurationMode succeeded and configuration has not been left yet.
        if (!b.InConfigurationMode()) return QX710_ERR_NOT_CONFIGURING;
        return b.ConfigurationControl(code, value) ? 0 : QX710_ERR_REFUSED;
    });
}

QX710_EXPORT int32_t QX710_ConfigurationDialog(void) {
    return OnCurrent([](CQX710Board& b) {
        // Without a QApplication the call returns QX710_ERR_NO_MEMORY and shows nothing.
        if (!CanShowQX710Dialogs()) return QX710_ERR_NO_MEMORY;
        // The dialog's outcome is not passed on; the export returns 0 either way.
        b.ShowSettingsDialog(RunQX710SettingsDialog);
        return 0;
    });
}

QX710_EXPORT int32_t QX710_DMABitBlt(int32_t dstX, int32_t dstY, int32_t width, int32_t height,
                                     const uint32_t* src, int32_t srcX, int32_t srcY, int32_t srcStride) {
    return OnCurrent([&](CQX710Board& b) {
        // The window places the rectangle; the buffer holds it from its origin.
        b.StartDma(0, dstX, dstY, width, height);
        b.DmaCopyRect(true, 0, 0, width, height, src, srcX, srcY, srcStride);
        b.WaitDmaTwice(0);
        b.EndDma(0);
        return 0;
    });
}

QX710_EXPORT int32_t QX710_DMAFillRect(int32_t dstX, int32_t dstY, int32_t width, int32_t height, uint32_t colour) {
    return OnCurrent([&](CQX710Board& b) {
        b.StartDma(0, dstX, dstY, width, height);
        // Same window sequence as the DMA blit, with a fill in place of the copy.
        b.FillRect(true, 0, 0, width, height, colour);
        b.WaitDmaTwice(0);
        b.EndDma(0);
        return 0;
    });
}

QX710_EXPORT int32_t QX710_EndCapture(void) {
    return OnCurrent([](CQX710Board& b) {
        b.EndCapture(true);
        return 0;
    });
}

QX710_EXPORT int32_t QX710_EndDMATransfer(void) {
    return OnCurrent([](CQX710Board& b) {
        b.EndDma(0);
        return 0;
    });
}

QX710_EXPORT int32_t QX710_EnterConfigurationMode(void) {
    return OnCurrent([](CQX710Board& b) { return b.EnterConfigurationMode() ? 0 : QX710_ERR_NO_MEMORY; });
}

QX710_EXPORT int32_t QX710_FillRect(int32_t x, int32_t y, int32_t width, int32_t height, uint32_t colour) {
    return OnCurrent([&](CQX710Board& b) {
        b.FillRect(true, x, y, width, height, colour);
        return 0;
    });
}

QX710_EXPORT int32_t QX710_GetBoardCount(void) {
    return Lib().BoardCount();
}

QX710_EXPORT int32_t QX710_GetBoardID(void) {
    return OnCurrent([](CQX710Board& b) { return static_cast<int32_t>(b.GetBoardID()); });
}

QX710_EXPORT int32_t QX710_GetCaptureImage(uint32_t* buffer) {
    return OnCurrent([&](CQX710Board& b) {
        // A null buffer is refused before the board is touched.
        if (!buffer) return QX710_ERR_REFUSED;
        bool ok = b.ReadCapture(buffer, true);
        // Waits on event 0 even when the read failed. The result comes from ReadCapture alone.
        b.WaitEvent(0);
        return ok ? 0 : QX710_ERR_TIMEOUT;
    });
}

QX710_EXPORT int32_t QX710_GetCurrentField(void) {
    return OnCurrent([](CQX710Board& b) { return b.GetCurrentField(); });
}

QX710_EXPORT intptr_t QX710_GetDMAMemory(void) {
    // Not routed through OnCurrent, because the result is a pointer-sized value. The error code is
    // returned in the same intptr_t.
    CQX710Board* b = Lib().Current();
    return b ? reinterpret_cast<intptr_t>(b->GetFrameMemory(0)) : QX710_ERR_NO_BOARD;
}

QX710_EXPORT int32_t QX710_GetDisplaySize(int32_t* width, int32_t* height) {
    return OnCurrent([&](CQX710Board& b) {
        if (width) *width = b.Width();
        if (height) *height = b.Height();
        return 0;
    });
}

QX710_EXPORT int32_t QX710_GetDisplayStart(int32_t* x, int32_t* y) {
    return OnCurrent([&](CQX710Board& b) {
        b.GetDisplayStart(0, x, y);
        return 0;
    });
}

QX710_EXPORT intptr_t QX710_GetVideoMemory(void) {
    return QX710_GetDMAMemory();
}

QX710_EXPORT int32_t QX710_IIC_Read(int32_t chip, int32_t reg) {
    return OnCurrent([&](CQX710Board& b) { return static_cast<int32_t>(b.IicRead(chip, reg)); });
}

QX710_EXPORT int32_t QX710_IIC_Set(int32_t chip, int32_t reg, int32_t value) {
    return OnCurrent([&](CQX710Board& b) {
        CIicDevice* d = b.GetIicDevice(chip);
        // An unknown chip yields 0 with nothing written.
        if (!d) return 0;
        return d->SetReg(reg, static_cast<uint8_t>(value)) ? 0 : QX710_ERR_REFUSED;
    });
}

QX710_EXPORT int32_t QX710_IIC_SetMask(int32_t chip, int32_t reg, int32_t clearMask, int32_t setBits) {
    return OnCurrent([&](CQX710Board& b) {
        CIicDevice* d = b.GetIicDevice(chip);
        if (!d) return 0;
        // Only the low 8 bits of the mask and of the set bits are used.
        return d->SetRegMask(reg, static_cast<uint8_t>(clearMask), static_cast<uint8_t>(setBits)) ? 0
                                                                                                  : QX710_ERR_REFUSED;
    });
}

QX710_EXPORT int32_t QX710_LeaveConfigurationMode(int32_t apply) {
    return OnCurrent([&](CQX710Board& b) {
        b.LeaveConfigurationMode(apply);
        return 0;
    });
}

QX710_EXPORT int32_t QX710_Open(int32_t index, int32_t openFlag) {
    return Lib().Open(index, openFlag);
}

QX710_EXPORT int32_t QX710_Reset(void) {
    return OnCurrent([](CQX710Board& b) {
        b.Reset(true);
        return 0;
    });
}

QX710_EXPORT int32_t QX710_SelectBoard(int32_t index) {
    return Lib().Select(index);
}

QX710_EXPORT int32_t QX710_SetDMAFrameMode(int32_t mode) {
    return OnCurrent([&](CQX710Board& b) {
        // Any nonzero mode turns frame mode on.
        b.SetDmaFrameMode(0, mode != 0);
        return 0;
    });
}

QX710_EXPORT int32_t QX710_SetDisplayStart(int32_t x, int32_t y) {
    return OnCurrent([&](CQX710Board& b) {
        b.SetDisplayStart(0, x, y);
        return 0;
    });
}

QX710_EXPORT int32_t QX710_SetFadeLevel(int32_t level) {
    return OnCurrent([&](CQX710Board& b) {
        b.SetFadeLevel(0, level);
        return 0;
    });
}

QX710_EXPORT int32_t QX710_SetMixMode(int32_t mode) {
    return OnCurrent([&](CQX710Board& b) {
        b.SetMixMode(0, mode);
        return 0;
    });
}

QX710_EXPORT int32_t QX710_StartCapture(void) {
    return OnCurrent([](CQX710Board& b) {
        b.StartCapture(true);
        return 0;
    });
}

QX710_EXPORT int32_t QX710_StartDMATransfer(int32_t x, int32_t y, int32_t width, int32_t height) {
    return OnCurrent([&](CQX710Board& b) {
        b.StartDma(0, x, y, width, height);
        return 0;
    });
}

QX710_EXPORT int32_t QX710_WaitForDMA(void) {
    // WaitForDma returns 99 on a time-out, which becomes QX710_ERR_TIMEOUT. Any field bit counts
    // as success.
    return OnCurrent([](CQX710Board& b) { return b.WaitForDma(0) == 99 ? QX710_ERR_TIMEOUT : 0; });
}

QX710_EXPORT int32_t QX710_WaitForVSync(void) {
    return OnCurrent([](CQX710Board& b) { return b.WaitEvent(0) ? 0 : QX710_ERR_TIMEOUT; });
}
