// A reduced copy of a full-frame image, kept current incrementally by area averaging, over
// the background pattern that shows what will be keyed out.
#pragma once

#include <vector>

#include "platform/geometry.h"
#include "render/argb_surface.h"
#include "render/preview_kernel.h"

class CScaledPreview {
public:
    static constexpr int kMaxWidth = 1600;
    static constexpr int kMaxHeight = 1200;

    explicit CScaledPreview(CSize size);
    CScaledPreview(const CScaledPreview&) = delete;
    CScaledPreview& operator=(const CScaledPreview&) = delete;

    // Not owned; null detaches. Marks the whole preview dirty.
    void SetSource(const CArgbSurface* image);
    // Clamped to the image and to 1600 x 1200. Marks the whole preview dirty.
    void SetSize(CSize size);
    CSize GetSize() const { return m_previewSize; }
    const CArgbSurface* GetSource() const { return m_source; }
    CArgbSurface& GetImage() { return m_image; }
    const CArgbSurface& GetImage() const { return m_image; }

    // Adds the source's dirty rectangle, in preview pixels, to the preview's.
    void TrackSourceDirty();
    // Recomputes the dirty part and empties the dirty rectangle.
    void Render();

private:
    void MarkAllDirty();
    void BuildSpanTables();

    CArgbSurface m_image;
    const CArgbSurface* m_source = nullptr;
    CSize m_previewSize;
    CSize m_lastPreviewSize;
    CSize m_lastSourceSize;
    std::vector<PreviewSpan> m_columns;
    std::vector<PreviewSpan> m_rows;
};
