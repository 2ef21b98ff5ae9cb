/*
 * Implements CArgbSurface's geometry and raw pixel transfer. Logical y maps through the origin to
 * storage row height-1-(y-originY), so memory starts with the row of largest y. Most writers pass
 * through ClipToDrawable, which intersects with the clip and the image rectangle. ReadRow and
 * PixelAddress do no clipping, so their callers must clip first. AddDirtyRect accumulates a union
 * kept inside the image.
 */
#include "render/argb_surface.h"

#include <algorithm>
#include <cstring>

#include "devices/frame_geometry.h"

CArgbSurface::CArgbSurface(CSize size, CSize margin)
    : m_width(std::max(size.cx, 0)),
      m_height(std::max(size.cy, 0)),
      m_marginX(std::max(margin.cx, 0)),
      m_marginY(std::max(margin.cy, 0)) {
    m_bits = platform::ZeroedBuffer<DWORD>(static_cast<size_t>(m_width) * static_cast<size_t>(m_height));
    // Clip and work start at g_pageOrigin with the surface size, while the origin starts at 0.
    // EffectiveClip trims the clip to wherever the image actually lies.
    m_clip = CRect(g_pageOrigin, GetSize());
    m_work = m_clip;
}

// SetOrigin does not touch m_clip, so the clip can lie partly outside the moved image; this
// intersection keeps writes in the buffer.
CRect CArgbSurface::EffectiveClip() const {
    CRect r;
    r.IntersectRect(m_clip, GetImageRect());
    return r;
}

bool CArgbSurface::ClipToDrawable(const CRect& rect, CRect& out) const {
    return out.IntersectRect(rect, EffectiveClip());
}

// Without scroll the pixels stay in place and the whole image is dirty. With scroll the pixels
// move so that content keeps its logical position. For example, moving the origin from (0,0) to
// (10,0) gives a shift of (-10,0), and the pixel at x = 15 is then found at x = 15 under the new
// origin.
void CArgbSurface::SetOrigin(CPoint p, bool scroll) {
    const CRect oldRect = GetImageRect();
    if (!scroll) {
        m_originX = p.x;
        m_originY = p.y;
        AddDirtyRect(GetImageRect());
        return;
    }
    const CPoint shift = GetOrigin() - p;
    ScrollContents(oldRect, shift.x, shift.y);
    m_originX = p.x;
    m_originY = p.y;
    CRect uncovered;
    // Only the newly exposed part, as SubtractRect reports it, is marked dirty.
    if (uncovered.SubtractRect(GetImageRect(), oldRect)) AddDirtyRect(uncovered);
}

void CArgbSurface::ScrollContents(const CRect& rect, int dx, int dy) {
    CRect moved = rect, target;
    moved.OffsetRect(dx, dy);
    // Returns with nothing moved when the shifted rectangle no longer overlaps its source inside
    // the image.
    if (!target.IntersectRect(moved, rect) || !target.IntersectRect(target, GetImageRect())) return;
    const size_t bytes = static_cast<size_t>(target.Width()) * sizeof(DWORD);
    // Rows in the order that never reads a row already overwritten.
    const bool upward = dy < 0;
    for (int i = 0; i < target.Height(); ++i) {
        const int y = upward ? target.top + i : target.bottom - 1 - i;
        // memmove, because with dx != 0 source and destination overlap within a row.
        std::memmove(PixelAddress(target.left, y), PixelAddress(target.left - dx, y - dy), bytes);
    }
}

void CArgbSurface::ResetClip() {
    m_clip = GetImageRect();
}

bool CArgbSurface::SetClip(const CRect& rect) {
    // An empty intersection leaves the clip empty and returns false.
    return m_clip.IntersectRect(rect, GetImageRect());
}

void CArgbSurface::ClipRectTo(CRect& rect) const {
    rect.IntersectRect(rect, m_clip);
}

bool CArgbSurface::SetWorkRect(const CRect& rect) {
    CRect grown = m_clip;
    grown.InflateRect(m_marginX, m_marginY);
    // The work rectangle may reach beyond the clip by the margin that the masks carry.
    return m_work.IntersectRect(rect, grown);
}

void CArgbSurface::AddDirtyRect(const CRect& rect) {
    CRect u;
    u.UnionRect(m_dirty, rect);
    m_dirty.IntersectRect(u, GetImageRect());
}

void CArgbSurface::InvalidateFrame() {
    // Unlike AddDirtyRect, the frame is not trimmed to the image.
    m_dirty.UnionRect(m_dirty, g_frameRect);
}

int CArgbSurface::SavePixels(DWORD* buffer) const {
    // Copies in storage order, largest y first, and returns the byte count. The buffer must hold
    // width x height values.
    std::memcpy(buffer, m_bits.data(), m_bits.size() * sizeof(DWORD));
    return static_cast<int>(m_bits.size() * sizeof(DWORD));
}

int CArgbSurface::RestorePixels(const DWORD* buffer) {
    std::memcpy(m_bits.data(), buffer, m_bits.size() * sizeof(DWORD));
    return static_cast<int>(m_bits.size() * sizeof(DWORD));
}

void CArgbSurface::ReadRow(DWORD* buffer, CPoint p, int count) const {
    if (count > 0) std::memcpy(buffer, PixelAddress(p.x, p.y), count * sizeof(DWORD));
}

void CArgbSurface::WriteRow(const DWORD* buffer, int x, int y, int count) {
    CRect run;
    if (!ClipToDrawable(CRect(x, y, x + count, y + 1), run)) return;
    // The buffer is offset by run.left - x so that buffer[0] stays at logical x.
    std::memcpy(PixelAddress(run.left, y), buffer + (run.left - x), run.Width() * sizeof(DWORD));
}

void CArgbSurface::WriteRowEx(const DWORD* values, CPoint p, int count, int flags) {
    // Kept inside the image so that a caller's overlong run cannot leave the buffer.
    CRect run;
    // Bounded by the image only, not by the clip rectangle.
    if (!run.IntersectRect(CRect(p.x, p.y, p.x + count, p.y + 1), GetImageRect())) return;
    DWORD* dst = PixelAddress(run.left, p.y);
    const DWORD* src = values + (run.left - p.x);
    const int n = run.Width();
    if ((flags & (kSkipBlack | kSkipTransparent)) == 0) {
        std::memcpy(dst, src, n * sizeof(DWORD));
        return;
    }
    for (int i = 0; i < n; ++i) {
        const DWORD v = src[i];
        // kSkipBlack skips every pixel whose colour bits are zero, whatever its alpha.
        if ((flags & kSkipBlack) && (v & 0x00FFFFFFu) == 0) continue;
        if ((flags & kSkipTransparent) && (v >> 24) == 0) continue;
        dst[i] = v;
    }
}

void CArgbSurface::TransferRect(DWORD* buffer, const CRect& rect, int flags) {
    CRect part;
    if (!ClipToDrawable(rect, part)) return;
    // The buffer's stride is the width of rect, with row y - rect.top, so the buffer is laid out
    // top-down.
    const int stride = rect.Width();
    for (int y = part.top; y < part.bottom; ++y) {
        DWORD* row =
            buffer + static_cast<intptr_t>(y - rect.top) * stride + (part.left - rect.left);
        if (flags & kTransferRead)
            ReadRow(row, CPoint(part.left, y), part.Width());
        else
            WriteRowEx(row, CPoint(part.left, y), part.Width(), flags);
    }
}

void CArgbSurface::ReadRect(DWORD* buffer, CRect rect) {
    // The rectangle is clipped before TransferRect, so the stride becomes the clipped width. The
    // buffer follows the clipped rectangle, not the requested one.
    ClipRectTo(rect);
    TransferRect(buffer, rect, kTransferRead);
}

void CArgbSurface::WriteRect(const DWORD* buffer, CRect rect) {
    ClipRectTo(rect);
    // Writing never modifies the buffer; TransferRect shares one signature for both ways.
    TransferRect(const_cast<DWORD*>(buffer), rect, 0);
}

void CArgbSurface::ReadColumn(DWORD* buffer, int x) const {
    const CRect clip = EffectiveClip();
    // Nothing is written unless column x lies in the clip. Otherwise exactly clip.Height() values
    // are written, top-down.
    if (!clip.PtInRect(CPoint(x, clip.top))) return;
    for (int y = clip.top; y < clip.bottom; ++y) *buffer++ = *PixelAddress(x, y);
}

void CArgbSurface::SetAlphaRect(const CRect& rect, int alpha) {
    CRect part;
    if (!ClipToDrawable(rect, part)) return;
    // Only the low byte of alpha is used. The colour bits are kept.
    const DWORD a = static_cast<DWORD>(alpha & 0xFF) << 24;
    for (int y = part.top; y < part.bottom; ++y) {
        DWORD* p = PixelAddress(part.left, y);
        for (int i = 0; i < part.Width(); ++i) p[i] = (p[i] & 0x00FFFFFFu) | a;
    }
}

void CArgbSurface::DrawAlphaBitmapWhite(int x, int y, int width, int rows, const BYTE* bytes) {
    // Rows of the byte array are (width + 3) & ~3 long; the write is clipped to the clip.
    const int stride = (width + 3) & ~3;
    CRect part;
    // The clipped width spans the padded stride, so a width of 5 writes 8 columns.
    if (stride <= 0 || !ClipToDrawable(CRect(x, y, x + stride, y + rows), part)) return;
    for (int yy = part.top; yy < part.bottom; ++yy) {
        const BYTE* src = bytes + static_cast<intptr_t>(yy - y) * stride + (part.left - x);
        DWORD* dst = PixelAddress(part.left, yy);
        for (int i = 0; i < part.Width(); ++i)
            dst[i] = 0x00FFFFFFu | (static_cast<DWORD>((src[i] << 1) & 0xFF) << 24);
    }
}

void CArgbSurface::FillRect(const CRect& rect, DWORD colour) {
    CRect part;
    if (!ClipToDrawable(rect, part)) return;
    // Clearing (all four bytes alike) goes through memset, which no build slows per pixel.
    const bool bytewise = colour == (colour & 0xFFu) * 0x01010101u;
    for (int y = part.top; y < part.bottom; ++y) {
        DWORD* row = PixelAddress(part.left, y);
        if (bytewise) {
            std::memset(row, static_cast<int>(colour & 0xFFu), part.Width() * sizeof(DWORD));
        } else {
            std::fill_n(row, part.Width(), colour);
        }
    }
}
