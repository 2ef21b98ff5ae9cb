// What a character attribute needs from the glyph rasteriser: the lock, face and style
// selection and the realised font's metrics. The rasteriser registers itself here, so the
// attributes do not depend on how glyphs are made.
#pragma once

#include <cstdint>

#include "render/text_metrics.h"

class GlyphStyleTarget {
public:
    virtual ~GlyphStyleTarget() = default;
    // Re-entrant: held across select, measure and draw.
    virtual void Lock() = 0;
    virtual void Unlock() = 0;
    virtual void SelectFontId(uint32_t id) = 0;
    virtual void SetStyle(int bold, int italic, int height, int widthPercent,
                          int letterSpacing) = 0;
    virtual void RealizeFont() = 0;
    virtual void GetTextMetrics(TEXTMETRICA& out) = 0;
};

// The process's rasteriser, or null before one exists.
GlyphStyleTarget* GetGlyphStyleTarget();
void SetGlyphStyleTarget(GlyphStyleTarget* target);

// Holds the target's lock for a scope.
class GlyphStyleLock {
public:
    explicit GlyphStyleLock(GlyphStyleTarget& target) : m_target(target) { m_target.Lock(); }
    ~GlyphStyleLock() { m_target.Unlock(); }
    GlyphStyleLock(const GlyphStyleLock&) = delete;
    GlyphStyleLock& operator=(const GlyphStyleLock&) = delete;

private:
    GlyphStyleTarget& m_target;
};
