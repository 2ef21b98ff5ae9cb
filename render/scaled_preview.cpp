/*
 * Keeps a reduced, area-averaged copy of a source surface at g_pageOrigin in its own image.
 * SetSource and SetSize mark the whole preview dirty. TrackSourceDirty maps the source's dirty
 * rectangle into preview pixels. Render rebuilds the span tables when either size has changed,
 * recomputes only the dirty preview rows with PreviewRun, then clears the dirty rectangle. The
 * source is read bottom-up.
 */
#include "render/scaled_preview.h"

#include <algorithm>

#include "devices/frame_geometry.h"
#include "devices/options.h"

namespace {

// ceil(a * p / s) for non-negative operands, in 64 bits.
int MapUp(int a, int p, int s) {
    // The left and top edges map down and the right and bottom edges map up, so the rectangle only
    // grows. With source 10 and preview 3, columns 4 to 10 map to 12/10 = 1 and (30+9)/10 = 3.
    return int((int64_t(a) * p + s - 1) / s);
}
int MapDown(int a, int p, int s) {
    return int(int64_t(a) * p / s);
}

}  // namespace

CScaledPreview::CScaledPreview(CSize size) : m_image(size, CSize(0, 0)) {
    // SetSize never goes above these maximums, so resizing the span tables never reallocates.
    m_columns.reserve(kMaxWidth);
    m_rows.reserve(kMaxHeight);
}

void CScaledPreview::MarkAllDirty() {
    m_image.AddDirtyRect(CRect(g_pageOrigin, m_previewSize));
}

void CScaledPreview::SetSource(const CArgbSurface* image) {
    m_source = image;
    MarkAllDirty();
}

void CScaledPreview::SetSize(CSize size) {
    const CSize room = m_image.GetSize();
    // A negative size becomes 0, and a size larger than the image or the maximum is cut down to
    // it.
    m_previewSize = CSize(std::clamp(size.cx, 0, std::min(room.cx, kMaxWidth)),
                          std::clamp(size.cy, 0, std::min(room.cy, kMaxHeight)));
    MarkAllDirty();
}

void CScaledPreview::TrackSourceDirty() {
    if (!m_source) return;
    const CSize s = m_source->GetSize();
    const CSize p = m_previewSize;
    // A zero source width or height would divide by zero in MapDown and MapUp.
    if (s.cx <= 0 || s.cy <= 0 || p.cx <= 0 || p.cy <= 0) return;
    CRect d;
    if (!d.IntersectRect(m_source->GetDirtyRect(), m_source->GetImageRect())) return;
    // The dirty rectangle is in surface coordinates. Taking away the origin makes it relative to
    // the source's top-left.
    d.OffsetRect(-m_source->GetOrigin().x, -m_source->GetOrigin().y);
    CRect mapped(MapDown(d.left, p.cx, s.cx), MapDown(d.top, p.cy, s.cy),
                 MapUp(d.right, p.cx, s.cx), MapUp(d.bottom, p.cy, s.cy));
    mapped.OffsetRect(g_pageOrigin);
    m_image.AddDirtyRect(mapped);
}

void CScaledPreview::BuildSpanTables() {
    const CSize source = m_source->GetSize();
    // Any change of size can move every span, so a rebuild marks the whole preview dirty.
    if (m_previewSize == m_lastPreviewSize && source == m_lastSourceSize) return;
    BuildPreviewSpans(m_columns, m_previewSize.cx, source.cx);
    BuildPreviewSpans(m_rows, m_previewSize.cy, source.cy);
    m_lastPreviewSize = m_previewSize;
    m_lastSourceSize = source;
    MarkAllDirty();
}

void CScaledPreview::Render() {
    if (!m_source) return;
    const CSize source = m_source->GetSize();
    if (source.cx <= 0 || source.cy <= 0 || m_previewSize.cx <= 0 || m_previewSize.cy <= 0) return;
    BuildSpanTables();
    CRect area;
    // Only the dirty part inside the preview area is drawn. The dirty rectangle is cleared even
    // when it misses that area.
    if (area.IntersectRect(m_image.GetDirtyRect(), CRect(g_pageOrigin, m_previewSize))) {
        const PreviewBackground bg = PreviewBackgroundForStyle(g_options.BackgroundPattern);
        const CPoint so = m_source->GetOrigin();
        // Source rows are bottom-up: the row below is one width before.
        const ptrdiff_t rowStep = -ptrdiff_t(source.cx);
        for (int y = area.top; y < area.bottom; ++y) {
            const PreviewSpan& row = m_rows[y - g_pageOrigin.y];
            const PreviewSpan* cols = &m_columns[area.left - g_pageOrigin.x];
            // The grey pattern is indexed by the same coordinates that address the source pixel,
            // so it stays fixed to the source when the preview size changes.
            const int sx = so.x + cols[0].first, sy = so.y + row.first;
            PreviewRun(m_source->PixelAddress(sx, sy), rowStep, cols, area.Width(), row, sx, sy, bg,
                       m_image.PixelAddress(area.left, y));
        }
    }
    m_image.ClearDirtyRect();
}
