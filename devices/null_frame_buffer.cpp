/*
 * Keeps the frame in a zeroed heap block. Open and OpenSize pick the standard and aspect from the
 * size, OpenFrame allocates the block and sets the geometry, and Close drops the block again.
 */
#include "devices/null_frame_buffer.h"

#include <new>

CNullFrameBuffer::~CNullFrameBuffer() {
    if (m_bOpened) Close();
}

int CNullFrameBuffer::Open(int boardIndex, int reserved) {
    if (m_bOpened) return m_bOpened;
    return OpenFrame(720, 486, 0, 4.0 / 3.0);
}

int CNullFrameBuffer::OpenSize(int width, int height) {
    if (m_bOpened) return m_bOpened;
    // For example, 720x486 is NTSC (0) at 4:3, 720x576 is PAL (1) at 4:3, and 1920x1080 is HD (2)
    // at 16:9.
    if (width == 720) return OpenFrame(width, height, height == 486 ? 0 : 1, 4.0 / 3.0);
    return OpenFrame(width, height, 2, 16.0 / 9.0);
}

int CNullFrameBuffer::OpenFrame(int width, int height, int standard, double aspect) {
    // A size that cannot be allocated leaves the device closed, so that the caller knows.
    if (width <= 0 || height <= 0) return 0;
    try {
        // Width times height is formed in size_t, so 1920x1080 = 2,073,600 pixels does not
        // overflow int. A failed allocation returns 0 with no field changed.
        m_block = platform::ZeroedBuffer<DWORD>(static_cast<size_t>(width) * height);
    } catch (const std::bad_alloc&) {
        return 0;
    }
    m_nWidth = m_nPitch = width;
    m_nHeight = m_nLines = height;
    m_nStandard = standard;
    m_nScanMode = 2;
    m_dAspect = aspect;
    m_nFrameRate = 30;
    // m_pFrameMemory points into m_block, so Close clears the pointer when it releases the block.
    m_pFrameMemory = m_block.data();
    m_bOpened = 1;
    return m_bOpened;
}

int CNullFrameBuffer::Close() {
    if (m_bOpened) {
        m_pFrameMemory = nullptr;
        m_block = {};
        m_bOpened = 0;
    }
    // Returns 1 whether or not the device was open.
    return 1;
}
