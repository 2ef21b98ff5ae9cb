/*
 * Defines the two device pointers and the base class's row-by-row copy inside the source image.
 */
#include "devices/frame_buffer.h"

#include <cstring>

CFrameBuffer* g_outputDevice = nullptr;
CFrameBuffer* g_previewDevice = nullptr;

void CFrameBuffer::MoveSourceLines(int dstX, int dstY, int width, int lines, int srcX, int srcY) {
    if (!m_pSource || width <= 0) return;
    for (int i = 0; i < lines; ++i) {
        // Row offsets are widened to intptr_t before the multiply by the pitch, so a large row
        // times pitch does not wrap in int.
        DWORD* dst = m_pSource + dstX + static_cast<intptr_t>(dstY + i) * m_nPitch;
        const DWORD* src = m_pSource + srcX + static_cast<intptr_t>(srcY + i) * m_nPitch;
        std::memmove(dst, src, static_cast<size_t>(width) * sizeof(DWORD));
    }
}
