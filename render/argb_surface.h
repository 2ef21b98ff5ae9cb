// The 32-bit image every picture is drawn into: bottom-up rows of 0xAARRGGBB addressed in
// logical frame coordinates through an origin, with clip, work and dirty rectangles and a
// margin that the coverage masks bound to it carry on every side.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/geometry.h"
#include "platform/zeroed_buffer.h"
#include "render/argb_color.h"
#include "render/mask_view.h"

class CArgbSurface {
public:
    // An empty surface (no pixels); every drawing operation is then a no-op.
    CArgbSurface() = default;
    // Allocates size.cx x size.cy pixels (zeroed); throws std::bad_alloc when it cannot, so
    // that nothing is ever written through a missing buffer. Negative sizes count as 0.
    CArgbSurface(CSize size, CSize margin);
    ~CArgbSurface() = default;
    CArgbSurface(const CArgbSurface&) = delete;
    CArgbSurface& operator=(const CArgbSurface&) = delete;

    // The pixel memory stands in for the bitmap handle: both name the bottom row.
    const DWORD* GetBitmap() const { return m_bits.data(); }
    DWORD* GetBits() { return m_bits.data(); }
    const DWORD* GetBits() const { return m_bits.data(); }
    CSize GetSize() const { return {m_width, m_height}; }
    CSize GetMargin() const { return {m_marginX, m_marginY}; }
    CPoint GetOrigin() const { return {m_originX, m_originY}; }
    CRect GetWorkRect() const { return m_work; }
    CRect GetDirtyRect() const { return m_dirty; }
    CRect GetClipRect() const { return m_clip; }
    // (origin, origin + size).
    CRect GetImageRect() const { return CRect(GetOrigin(), GetSize()); }
    bool IsEmpty() const { return m_bits.empty(); }

    // Geometry.
    void SetOrigin(CPoint p, bool scroll);
    void ScrollContents(const CRect& rect, int dx, int dy);
    void ResetClip();
    bool SetClip(const CRect& rect);
    void ClipRectTo(CRect& rect) const;
    bool SetWorkRect(const CRect& rect);
    void ClearDirtyRect() { m_dirty.SetRectEmpty(); }
    void AddDirtyRect(const CRect& rect);
    void InvalidateFrame();

    // No clipping: the point must lie in the image.
    DWORD* PixelAddress(int x, int y) {
        return m_bits.data() + static_cast<intptr_t>(m_height - 1 - (y - m_originY)) * m_width +
               (x - m_originX);
    }
    const DWORD* PixelAddress(int x, int y) const {
        return const_cast<CArgbSurface*>(this)->PixelAddress(x, y);
    }
    DWORD GetPixel(CPoint p) const { return *PixelAddress(p.x, p.y); }
    void SetPixel(CPoint p, DWORD colour) { *PixelAddress(p.x, p.y) = colour; }

    // Pixel transfer; caller buffers are top-down.
    int SavePixels(DWORD* buffer) const;
    int RestorePixels(const DWORD* buffer);
    // No clipping: the whole run must lie in the image.
    void ReadRow(DWORD* buffer, CPoint p, int count) const;
    void WriteRow(const DWORD* buffer, int x, int y, int count);
    enum { kTransferRead = 1, kSkipBlack = 2, kSkipTransparent = 4 };
    void WriteRowEx(const DWORD* values, CPoint p, int count, int flags);
    void TransferRect(DWORD* buffer, const CRect& rect, int flags);
    void ReadRect(DWORD* buffer, CRect rect);
    void WriteRect(const DWORD* buffer, CRect rect);
    void ReadColumn(DWORD* buffer, int x) const;
    void SetAlphaRect(const CRect& rect, int alpha);
    void DrawAlphaBitmapWhite(int x, int y, int width, int rows, const BYTE* bytes);

    // Filling and drawing.
    void FillRect(const CRect& rect, DWORD colour);
    void SetPaintColor(DWORD colour) {
        m_paintColour = colour;
        m_secondColour = 0xFFFFFFFFu;
    }
    DWORD GetPaintColor() const { return m_paintColour; }
    void SetGradient(const DWORD* colours, int count);
    const DWORD* GetGradientPalette() const { return m_palette; }
    void FillLinearGradient(const CRect& rect, int angle);
    void DrawImage(const DWORD* pixels, const CRect& rect, int sw, int sh, bool blend, bool keyFlag,
                   DWORD key);
    void TileImage(const DWORD* pixels, int tw, int th, bool blend);
    // The "No File" placeholder, w x h top-down pixels.
    static std::vector<DWORD> MakeNoFileImage(int w, int h);
    void CompositeOverPattern(const CArgbSurface& source, const CRect& rect, int style);

    // Mask painting over the work rectangle, clipped to the clip rectangle and to what the
    // masks cover (a canvas mask or kept bytes, see MaskView).
    void PaintMask(const MaskView& mask, DWORD colour);
    void PaintTwoMasks(const MaskView& mask1, const MaskView& mask2, DWORD colour1, DWORD colour2);
    void PaintMaskTexture(const MaskView& mask, const CArgbSurface& source);
    void PaintTwoMasksTexture(const MaskView& mask1, const MaskView& mask2,
                              const CArgbSurface& source1, const CArgbSurface& source2);
    void PaintMaskGradient(const MaskView& mask, const DWORD* colours, int count);

    // Copies a region into the current output device (the source clipped to the image, the
    // destination to the frame size).
    void CopyToDevice(int dx, int dy, int w, int h, int sx, int sy) const;

private:
    // The clip rectangle, kept inside the image even after the origin moved.
    CRect EffectiveClip() const;
    // rect (work or caller's) clipped to EffectiveClip; false when empty.
    bool ClipToDrawable(const CRect& rect, CRect& out) const;

    platform::ZeroedBuffer<DWORD> m_bits;
    int m_width = 0;
    int m_height = 0;
    int m_marginX = 0;
    int m_marginY = 0;
    int m_originX = 0;
    int m_originY = 0;
    CRect m_clip;
    CRect m_work;
    DWORD m_paintColour = 0;
    DWORD m_secondColour = 0xFFFFFFFFu;
    DWORD m_palette[256] = {};
    CRect m_dirty;
};
