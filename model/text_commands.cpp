// Attribute commands, scaling and the page commands of a text object.
#include <algorithm>
#include <vector>

#include "devices/runtime_state.h"
#include "model/attr_edit_clock.h"
#include "model/editor_hooks.h"
#include "model/text_object.h"
#include "render/unique_values.h"

namespace {

// Null without an app context, in which case AttrEditStep records nothing.
IUndoSink* ActiveUndo() {
    IAppContext* context = GetAppContext();
    return context ? context->ActiveUndo() : nullptr;
}

// num / den to the nearest integer, an exact half rounded down; den > 0.
int32_t RoundHalfDown(int64_t num, int64_t den) {
    // Adding den - 1 before dividing by 2 * den rounds to nearest with halves going down: num 5,
    // den 2 gives 11 / 4 = 2.
    const int64_t n = 2 * num + den - 1, d = 2 * den;
    // Division truncates toward zero, so an inexact negative quotient is lowered by one to floor
    // it: n = -7, d = 4 gives -1, then -2.
    const int64_t q = n / d - ((n % d != 0) && (n < 0) ? 1 : 0);
    return static_cast<int32_t>(std::clamp<int64_t>(q, INT32_MIN, INT32_MAX));
}

// One attribute edit: records an undo step when it starts a new one, and takes the step
// back when the edit turned out to change nothing that matters.
class AttrEditStep {
public:
    // Takes the current time and the last edit time before anything changes, so that Unchanged can
    // put the earlier time back.
    AttrEditStep() : m_now(AttrEditNow()), m_before(GetLastAttrEditTime()), m_undo(ActiveUndo()) {
        if (m_undo && AttrEditStartsNewStep(m_now)) {
            m_undo->RecordUndo(0, -1);
            m_recorded = true;
        }
    }
    // Stamps the last edit time with this edit's time, which the next AttrEditStartsNewStep test
    // reads.
    void Changed() { SetLastAttrEditTime(m_now); }
    void Unchanged() {
        if (!m_recorded) return;
        // Only the step this object recorded is dropped, so an edit that changed nothing leaves
        // the undo list and edit clock as they were.
        m_undo->DropLastUndo();
        SetLastAttrEditTime(m_before);
    }

private:
    int m_now;
    int m_before;
    IUndoSink* m_undo;
    bool m_recorded = false;
};

// The first cell attribute equal to the view's current one, else a new copy of it; without
// a view the caret cell's.
template <class T>
T* InputAttr(CellList& cells, const T* current, T* caretAttr, T* (CCharCell::*get)() const,
             bool& isNew) {
    isNew = false;
    // Without a view, the caret cell's attribute is used and isNew stays false.
    if (!current) return caretAttr;
    for (auto& cell : cells) {
        // An equal attribute already on a cell is reused, so the cells share one record rather
        // than gaining copies.
        if ((cell.*get)()->IsEqual(*current)) return (cell.*get)();
    }
    isNew = true;
    // A fresh heap copy; isNew tells the caller that no cell holds it yet.
    return new T(*current);
}

}  // namespace

CCharAttr* CTextObject::GetInputCharAttr(bool& isNew) {
    IPageView* view = GetView();
    return InputAttr(m_cells, view ? &view->GetCurrentCharAttr() : nullptr, m_caret->GetCharAttr(),
                     &CCharCell::GetCharAttr, isNew);
}

CColorAttr* CTextObject::GetInputColorAttr(bool& isNew) {
    IPageView* view = GetView();
    return InputAttr(m_cells, view ? &view->GetCurrentTextFill() : nullptr, m_caret->GetColorAttr(),
                     &CCharCell::GetColorAttr, isNew);
}

void CTextObject::CommandRange(bool withEndCell, CellPos& first, CellPos& last) {
    // With no selection, a command covers every cell.
    if (m_selStart == m_selEnd) {
        first = m_cells.begin();
        last = m_cells.end();
        return;
    }
    first = m_selStart;
    last = m_selEnd;
    // When the selection stops just before the final (end) cell, withEndCell widens the range to
    // take that cell too.
    if (withEndCell && m_selEnd == std::prev(m_cells.end())) last = m_cells.end();
}

void CTextObject::ApplyCharAttr(int fieldId) {
    bool isNew = false;
    // Held for the command: a new attribute that no cell took goes with it.
    const AttrRef<CCharAttr> attr(GetInputCharAttr(isNew));
    CellPos first, last;
    CommandRange(true, first, last);
    AttrEditStep step;
    bool changed = false, textChanged = false;
    for (CellPos it = first; it != last; ++it) {
        int whole = 1;
        if (!it->ApplyAttrField(attr.get(), fieldId, whole)) continue;
        changed = true;
        // Only a change to a real character keeps the undo step; a change to the end cell alone
        // still relays the text but drops the step.
        if (!it->IsEndCell()) textChanged = true;
    }
    if (changed) {
        Invalidate(m_bounds);
        Relayout();
        Invalidate(m_bounds);
        if (IsCurrent()) UpdateCaret();
        step.Changed();
    }
    if (!textChanged) step.Unchanged();
}

void CTextObject::ApplyColorAttr() {
    bool isNew = false;
    const AttrRef<CColorAttr> fill(GetInputColorAttr(isNew));
    CellPos first, last;
    CommandRange(false, first, last);
    AttrEditStep step;
    bool changed = false;
    for (CellPos it = first; it != last; ++it) {
        if (it->SetColorAttr(fill.get())) changed = true;
    }
    if (changed) {
        // A fill change does not alter layout, so a repaint is enough.
        Invalidate(m_bounds);
        step.Changed();
    } else {
        step.Unchanged();
    }
}

void CTextObject::ApplyFaceFill(const ColorSet& fill) {
    for (auto& cell : m_cells) {
        ColorSet& face = cell.GetColorAttr()->GetColorSet(CColorAttr::kFace);
        if (!face.IsEqual(fill)) g_sysState.bObjectChanged = 1;
        face = fill;
    }
    Invalidate(m_bounds);
}

void CTextObject::MoveToTracking() {
    // The tracking rectangle's offset from the frame becomes the new text position; the sizes are
    // equal on this path.
    const CPoint position = m_tracking.TopLeft() - m_frame.TopLeft();
    if (position == m_pos) return;
    Invalidate(m_bounds);
    m_pos = position;
    Invalidate(m_bounds);
    UpdateCaret();
}

void CTextObject::ScaleToTracking() {
    const CRect f = m_frame, t = m_tracking;
    const int64_t w0 = f.Width(), h0 = f.Height(), w1 = t.Width(), h1 = t.Height();
    // A zero or negative size on either side would divide by zero or flip signs, so no scaling is
    // done.
    if (w0 <= 0 || h0 <= 0 || w1 <= 0 || h1 <= 0) return;
    Invalidate(m_bounds);
    // Cells share attribute records, so each distinct record is scaled once; scaling per cell
    // would scale a shared record again for every cell that uses it.
    std::vector<CCharAttr*> attrs, distinct(m_cells.size());
    for (auto& cell : m_cells) attrs.push_back(cell.GetCharAttr());
    distinct.resize(UniqueValues(attrs.data(), static_cast<int>(attrs.size()), distinct.data()));
    for (CCharAttr* a : distinct) {
        a->m_nHeight = RoundHalfDown(a->m_nHeight * h1, h0);
        // Width follows the horizontal factor over the vertical one, because height already
        // follows h1 / h0: a 100x50 frame tracked to 200x50 keeps the height and doubles the
        // width.
        a->m_nWidth = RoundHalfDown(a->m_nWidth * h0 * w1, w0 * h1);
        a->m_nLineSpacing = RoundHalfDown(a->m_nLineSpacing * h1, h0);
        a->m_nLetterSpacing = RoundHalfDown(a->m_nLetterSpacing * w1, w0);
        BoundCharAttr(*a);
        a->InvalidateMetrics();
    }
    for (auto& cell : m_cells) cell.Measure();
    int x = t.left - f.left;
    // The horizontal shift keeps the text's left edge, right edge or centre with the tracked
    // rectangle, according to the alignment.
    if (m_alignment == TEXT_RIGHT) x = t.right - f.right;
    if (m_alignment == TEXT_CENTER) x = (t.left + t.right) / 2 - (f.left + f.right) / 2;
    CRect line;
    int ascent = 0, descent = 0;
    MeasureLine(m_cells.begin(), line, ascent, descent);
    // The position's y is the first line's baseline, so that line's ascent is added to the tracked
    // top.
    m_pos = CPoint(x, t.top + ascent);
    Relayout();
    Invalidate(m_bounds);
    PushCaretAttrs();
    UpdateCaret();
    // Tracking is reset to the relaid frame at the new position, so the next drag starts from
    // there.
    m_tracking = m_frame;
    m_tracking.OffsetRect(m_pos);
}

int CTextObject::DoCommand(int code, CommandParam param) {
    const bool selected = TestFlags(OBJ_SELECTED);
    switch (code) {
        case CMD_APPLY_TRACK:
            if (!selected) return 1;
            // A track of the same size is a move; any other size is a scale.
            if (m_tracking.Size() == m_frame.Size())
                MoveToTracking();
            else
                ScaleToTracking();
            return 1;
        case CMD_CHAR_ATTR:
            if (selected) ApplyCharAttr(static_cast<int>(param));
            return 1;
        case CMD_TEXT_FILL:
            if (selected) ApplyColorAttr();
            return 1;
        case CMD_RESET_MARKS:
            ResetCellMarks();
            return 1;
        case CMD_FACE_FILL:
            if (param) ApplyFaceFill(*ParamPointer<ColorSet>(param));
            return 1;
        case CMD_ALIGN: {
            // The caret is placed anew after the base class has moved the object.
            const int answer = CPageObject::DoCommand(code, param);
            UpdateCaret();
            return answer;
        }
        case CMD_TEXT_ALIGN:
            if (selected) SetAlignment(static_cast<int>(param));
            return 1;
        case CMD_SAME_SIZE:
            // Reported handled, but text objects do nothing here.
            return 1;
        default:
            return CPageObject::DoCommand(code, param);
    }
}
