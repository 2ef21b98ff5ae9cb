// How CArgbSurface::CopyToDevice reaches the overlay board: when the overlay board is the
// current output device its board object installs a DMA hook, and the copy then goes
// through the full-frame buffer and the board's DMA blit instead of frame memory.
#pragma once

#include <cstdint>

class CFrameBuffer;
using DWORD = uint32_t;

// Sends the region (x, y, w, h) of `frame` (rows `pitch` pixels apart) to the device's
// board memory at the same place.
using OverlayDmaBlit = void (*)(CFrameBuffer* device, int x, int y, int w, int h, int pitch,
                                const DWORD* frame);
void SetOverlayDmaBlit(OverlayDmaBlit blit);
OverlayDmaBlit GetOverlayDmaBlit();
