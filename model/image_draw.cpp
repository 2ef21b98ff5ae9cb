// Drawing and moving the picture objects.
#include <vector>

#include "devices/frame_geometry.h"
#include "devices/options.h"
#include "devices/runtime_state.h"
#include "model/editor_hooks.h"
#include "model/image_object.h"
#include "render/image_cache.h"
#include "render/render_canvas.h"

namespace {

constexpr DWORD kOpaqueBlack = 0xFF000000u;

// Alpha of a picture drawn with transparency t: the file's alpha a scaled for a 32-bit
// picture, (a (100 - t) + 50) / 100; a fixed (25550 - 255 t) / 100 for any other.
DWORD TransparentAlpha(DWORD fileAlpha, int t, bool ownAlpha) {
    if (ownAlpha) return (fileAlpha * (100 - t) + 50) / 100;
    return static_cast<DWORD>(25550 - 255 * t) / 100;
}

// The picture's pixels with the transparency in their alpha. The cached picture is shared
// with other threads and objects, so it is never changed; a copy is made only when the
// alpha differs.
const DWORD* WithTransparency(const CCachedImage& picture, int t, std::vector<DWORD>& copy) {
    const DWORD* pixels = picture.GetPixels();
    const bool ownAlpha = picture.GetSourceBitsPerPixel() == 32;
    if (t == 0) return pixels;  // both rules then keep the file's alpha (255 without one)
    const size_t n = static_cast<size_t>(picture.GetWidth()) * picture.GetHeight();
    copy.resize(n);
    const DWORD fixed = TransparentAlpha(255, t, false) << 24;
    for (size_t i = 0; i < n; ++i) {
        const DWORD p = pixels[i];
        const DWORD alpha = ownAlpha ? TransparentAlpha(p >> 24, t, true) << 24 : fixed;
        copy[i] = (p & 0x00FFFFFFu) | alpha;
    }
    return copy.data();
}

}  // namespace

void CImageObject::DrawPicture(CRenderCanvas& canvas, bool animation) {
    const auto picture = g_imageCache.Lookup(GetFilePath());
    CArgbSurface& target = canvas.GetImage(0);
    const CRect frame = PageFrame();
    if (picture->IsEmpty()) {
        // The placeholder is for the operator at the editor; on air the place stays empty.
        if (canvas.GetPurpose() == RenderPurpose::editor)
            target.DrawImage(nullptr, frame, 0, 0, true, false, 0);
        return;
    }
    const int w = picture->GetWidth(), h = picture->GetHeight();
    const bool keyBlack = picture->GetSourceBitsPerPixel() < 32;
    if (animation) {
        // Opaque unless mixing is on; a picture without alpha has alpha 255, so blending it
        // is an opaque copy that can leave out black.
        const bool blend = g_sysState.nAnimPlayMix != 0 || keyBlack;
        target.DrawImage(picture->GetPixels(), frame, w, h, blend, keyBlack, kOpaqueBlack);
        return;
    }
    std::vector<DWORD> copy;
    const int t = m_transparency;
    const DWORD* pixels = WithTransparency(*picture, t, copy);
    const bool key = keyBlack && GetType() == OBJ_IMAGE;
    const DWORD keyColour = TransparentAlpha(255, t, false) << 24;
    target.DrawImage(pixels, frame, w, h, true, key, keyColour);
}

void CImageObject::Draw(CRenderCanvas& canvas) {
    DrawPicture(canvas, false);
}

void CAnimObject::Draw(CRenderCanvas& canvas) {
    DrawPicture(canvas, true);
}

bool CBackImageObject::HitTest(CPoint point) const {
    IAppContext* context = GetAppContext();
    IKeyState* keys = context ? context->Keys() : nullptr;
    return keys && keys->AltDown() && CPageObject::HitTest(point);
}

void CBackImageObject::DrawSelection(IMarkPainter& painter) {
    if (!TestFlags(OBJ_SELECTED) || !TestFlags(OBJ_PLACED)) return;
    CRect f = PageFrame();
    f.InflateRect(kSelectionMargin, kSelectionMargin);
    ++f.right;
    ++f.bottom;
    painter.XorHatchRect(f);
    DrawHandles(painter);
}

int CAnimObject::DoCommand(int code, CommandParam param) {
    switch (code) {
        case CMD_APPLY_TRACK:
            if (TestFlags(OBJ_SELECTED)) MoveToTracking();
            return 1;
        case CMD_SAME_SIZE:
            return 1;
        default:
            return CImageObject::DoCommand(code, param);
    }
}

void CAnimObject::MoveToTracking() {
    CRect r = m_tracking;
    // Only a move: resizing an animation does nothing.
    if (r.Width() != m_frame.Width() || r.Height() != m_frame.Height()) return;
    const CSize frame = g_frameSize;
    if (r.left < 0) r.OffsetRect(-r.left, 0);
    if (r.top < 0) r.OffsetRect(0, -r.top);
    if (r.right > frame.cx) r.OffsetRect(frame.cx - r.right, 0);
    if (r.bottom > frame.cy) r.OffsetRect(0, frame.cy - r.bottom);
    // Fields: the picture starts on an even line.
    if (r.top % 2 != 0) r.OffsetRect(0, -1);
    if (r.TopLeft() == m_pos) return;
    Invalidate(m_bounds);
    m_pos = r.TopLeft();
    m_frame = CRect(CPoint(0, 0), r.Size());
    RecalcBounds();
    Invalidate(m_bounds);
}
