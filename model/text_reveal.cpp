// The typing reveal: the cells of a text appear one by one on air.
#include "model/page.h"
#include "model/text_object.h"
#include "render/render_canvas.h"

namespace {

// Values of the playout state word that the reveal reads.
constexpr int kStateTaking = 1;
constexpr int kStatePaused = 3;

}  // namespace

void CTextObject::RevealRect(CRenderCanvas& canvas, const CRect& pageRect) {
    if (!m_page) return;
    m_page->RenderRevealRect(canvas, pageRect);
    canvas.GetImage(0).CopyToDevice(pageRect.left, pageRect.top, pageRect.Width(),
                                    pageRect.Height(), pageRect.left, pageRect.top);
}

void CTextObject::TypeOnDraw(CRenderCanvas& canvas, int64_t microsecondsPerCell,
                             const std::atomic<int>* state, StopwatchClock& clock) {
    CStopwatch watch(clock);
    for (auto& cell : m_cells) {
        watch.Start();
        if (m_page) m_page->SetRevealCursor(&cell);
        if (!cell.IsLineEnd() && !cell.IsEndCell()) {
            CRect r = cell.GetGrownRect();
            r.OffsetRect(GetCellPosition(cell));
            RevealRect(canvas, r);
        }
        int s = state ? state->load() : kStateTaking;
        if (s == kStateTaking) {
            watch.WaitUntil(microsecondsPerCell, 1);
            continue;
        }
        if (s == kStatePaused) {
            while ((s = state->load()) == kStatePaused) clock.Sleep(1);
            if (s == kStateTaking || s == kStatePaused) continue;
        }
        // Stopped or taken out: the rest of the text appears at once.
        if (m_page) m_page->SetRevealCursor(&EndCell());
        RevealRect(canvas, PageBounds());
        break;
    }
}
