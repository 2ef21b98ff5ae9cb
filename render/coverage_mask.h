// An 8-bit coverage mask (0 outside, 255 inside) bound to a surface: it covers the surface's
// logical rectangle grown by the surface's margin and follows the surface's origin, and its
// operations work on the surface's work rectangle W.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/geometry.h"
#include "platform/zeroed_buffer.h"
#include "render/grey_glyph.h"
#include "render/mask_view.h"

class CArgbSurface;
using BYTE = uint8_t;

class CCoverageMask {
public:
    CCoverageMask() = default;
    virtual ~CCoverageMask() = default;
    CCoverageMask(const CCoverageMask&) = delete;
    CCoverageMask& operator=(const CCoverageMask&) = delete;

    // Binds and allocates (surface width + 2 margin x) x (height + 2 margin y) bytes;
    // throws std::bad_alloc when it cannot.
    void Create(CArgbSurface* surface);
    // Binds without allocating; bytes of another size are dropped, so a mask never
    // addresses memory that does not fit its surface.
    void Attach(CArgbSurface* surface);

    CArgbSurface* GetSurface() const { return m_surface; }
    int GetStride() const { return m_stride; }
    int GetRows() const { return m_rows; }
    bool HasBytes() const { return !m_bytes.empty(); }
    // Logical rectangle covered by the bytes: the surface's rectangle grown by the margin.
    CRect GetRect() const;
    // No checks: the point must lie in GetRect().
    BYTE* PixelAddress(CPoint p);
    const BYTE* PixelAddress(CPoint p) const;
    BYTE GetValue(CPoint p) const { return *PixelAddress(p); }

    void FillRect(const CRect& rect, BYTE value);
    void Fill(BYTE value);
    void CopyOffset(const CCoverageMask& src, int dx, int dy);
    void AddSaturate(const CCoverageMask& src);
    void SubtractSaturate(const CCoverageMask& src);
    void AbsDifference(const CCoverageMask& src);
    void Multiply(const CCoverageMask& src);
    void XorValue(BYTE value);
    void Emboss(const CCoverageMask& src, CPoint offset);
    void CopyGlyph(const GreyGlyph& glyph, CPoint pen);
    void SetRect(const CRect& rect);
    void SetFrame(const CRect& rect, int thickness);
    void FillEllipse(const CRect& rect);
    void FillEllipseRing(const CRect& rect, int thickness);
    void BoxBlur(const CCoverageMask& src, int radius);
    void Smooth2x2();
    void Dilate(const CCoverageMask& src, int radius);
    void LinearGradient(const CRect& rect, int angle);
    void RadialGradient(const CRect& rect);

    // Adds to each pixel of a row the 1/32 units of [start, end) inside it, saturating at 255.
    static void AccumulateSpan(BYTE* row, int start, int end);

private:
    // The surface's work rectangle within the bytes; false when unbound, without bytes or
    // when nothing of W lies in the mask.
    bool WorkArea(CRect& area) const;
    // The same, also limited to what src covers.
    bool WorkArea(const CCoverageMask& src, CRect& area) const;
    // Applies this = op(this, src) over W.
    template <class Op>
    void CombineWith(const CCoverageMask& src, Op op);
    void AddEllipse(const CRect& rect, bool ring, int thickness);

    CArgbSurface* m_surface = nullptr;
    platform::ZeroedBuffer<BYTE> m_bytes;
    int m_stride = 0;
    int m_rows = 0;
};
