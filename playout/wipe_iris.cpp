// The iris: rings around a centre, corrected by the aspect factor so that they are round
// on screen, growing out of the centre (mode 1) or closing in on it (mode 2).
#include <algorithm>
#include <cmath>

#include "playout/wipe_families_impl.h"

int IrisHalfWidth(int r, int i, double f) {
    const int64_t rr = static_cast<int64_t>(r) * r, ii = static_cast<int64_t>(i) * i;
    if (rr < ii) return 0;
    return static_cast<int>(std::ceil(std::sqrt(static_cast<double>(rr - ii)) / f));
}

namespace {

int CentreAt(int at, int size) {
    switch (at) {
        case kAtHalf:
            return size / 2;
        case kAtLast:
            return size - 1;
        default:
            return 0;
    }
}

int CornerDistance(double dx, double dy) {
    return static_cast<int>(std::ceil(std::sqrt(dx * dx + dy * dy)));
}

}  // namespace

class WipeIris final : public WipeFamily {
public:
    WipeIris(const WipeContext& c, int cxAt, int cyAt, int mode)
        : m_lw(c.lw), m_lh(c.lh), m_f(c.aspect > 0 ? c.aspect : 1.0), m_mode(mode) {
        m_cx = CentreAt(cxAt, m_lw);
        m_cy = CentreAt(cyAt, m_lh);
        const double f = m_f;
        m_r = std::max({CornerDistance(m_cx * f, m_cy), CornerDistance((m_lw - m_cx) * f, m_cy),
                        CornerDistance((m_lw - m_cx) * f, m_lh - m_cy),
                        CornerDistance(m_cx * f, m_lh - m_cy)});
        m_rowLimit = std::max(m_cy, c.frameHeight - m_cy);
    }
    int64_t StepCount() const override { return m_mode == 1 ? m_r + 1 : m_r; }
    void DrawStep(int64_t k64, WipeSink& sink) override {
        const int k = static_cast<int>(k64);
        if (m_mode == 1) {
            const int limit = std::min(k, m_rowLimit);
            for (int i = 0; i <= limit; ++i)
                Ring(IrisHalfWidth(k, i, m_f), IrisHalfWidth(k - 1, i, m_f), i, sink);
        } else {
            const int a = m_r - k;
            const int limit = std::min(a - 1, m_rowLimit);
            for (int i = limit; i >= 0; --i)
                Ring(IrisHalfWidth(a - 1, i, m_f), IrisHalfWidth(a - 2, i, m_f), i, sink);
        }
    }

    // Half-widths are monotone in the radius for radii >= 0, so the rings of consecutive
    // steps on a row are adjacent and together make one span a side. The only ring whose
    // inner radius is -1 (mode 1 step 0, mode 2 radius 1) has inner half-width
    // ceil(1 / f) > outer 0 and is empty.
    bool CanDrawThrough() const override { return true; }
    void DrawThrough(int64_t last64, WipeSink& sink) override {
        const int last = static_cast<int>(last64);
        if (m_mode == 1) {
            // Row offset i first drawn at step i, with inner half-width 0: the disc of
            // radius `last`.
            const int limit = std::min(last, m_rowLimit);
            for (int i = 0; i <= limit; ++i) Ring(IrisHalfWidth(last, i, m_f), 0, i, sink);
        } else {
            // Steps 0..last use A = R .. R - last; row offset i is drawn while A >= i + 1,
            // and A = 1 draws nothing.
            const int limit = std::min(m_r - 1, m_rowLimit);
            for (int i = 0; i <= limit; ++i) {
                const int lowest = std::max({m_r - last, i + 1, 2});
                if (lowest > m_r) continue;
                Ring(IrisHalfWidth(m_r - 1, i, m_f), IrisHalfWidth(lowest - 2, i, m_f), i, sink);
            }
        }
    }

private:
    // Spans [cx - E, cx - e) and [cx + e, cx + E) on rows cy - 1 - i and cy + i.
    void Ring(int outer, int inner, int i, WipeSink& sink) const {
        if (outer <= inner) return;
        for (const int y : {m_cy - 1 - i, m_cy + i}) {
            sink.Rect(CRect(m_cx - outer, y, m_cx - inner, y + 1));
            sink.Rect(CRect(m_cx + inner, y, m_cx + outer, y + 1));
        }
    }
    int m_lw, m_lh;
    double m_f;
    int m_mode, m_cx = 0, m_cy = 0, m_r = 0, m_rowLimit = 0;
};

std::unique_ptr<WipeFamily> MakeIrisFamily(int cxAt, int cyAt, int mode, const WipeContext& c) {
    return std::make_unique<WipeIris>(c, cxAt, cyAt, mode);
}
