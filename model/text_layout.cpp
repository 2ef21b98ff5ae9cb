// Lines, alignment, extents and hit tests of a text object.
#include <algorithm>

#include "model/text_object.h"

namespace {

// The layout box spans 1 - ascent to descent, so a top of -11 means an ascent of 12.
int AscentOf(const CCharCell& cell) {
    return 1 - cell.GetLayoutBox().top;
}

int DescentOf(const CCharCell& cell) {
    return cell.GetLayoutBox().bottom;
}

}  // namespace

// Walks one line from first and returns the cell that closes it, a line-end cell or the last cell.
// Ascent and descent include the closing cell, while the line box covers only the cells before it,
// laid out from x = 0.
CellPos CTextObject::MeasureLine(CellPos first, CRect& line, int& maxAscent, int& maxDescent) {
    line.SetRectEmpty();
    maxAscent = maxDescent = 0;
    const CellPos last = std::prev(m_cells.end());
    int x = 0;
    for (CellPos it = first;; ++it) {
        const CCharCell& cell = *it;
        maxAscent = std::max(maxAscent, AscentOf(cell));
        maxDescent = std::max(maxDescent, DescentOf(cell));
        if (cell.IsLineEnd() || it == last) return it;
        CRect box = cell.GetLayoutBox();
        box.OffsetRect(x, 0);
        line.UnionRect(line, box);
        x += cell.GetAdvance() + cell.GetSpacing();
    }
}

void CTextObject::LayoutLines() {
    if (m_cells.empty()) return;
    // Repaints old and new places only when a cell's offset changes; a cell never placed before
    // has no old place to repaint.
    auto place = [this](CCharCell& cell, int x, int y) {
        const CPoint offset(x, y);
        if (cell.GetOffset() == offset) return;
        CRect r = cell.GetGrownRect();
        if (cell.IsPlaced()) {
            CRect old = r;
            old.OffsetRect(cell.GetOffset());
            Invalidate(old);
        }
        cell.SetOffset(offset);
        r.OffsetRect(offset);
        Invalidate(r);
    };
    int baseline = 0;
    bool firstLine = true;
    for (CellPos it = m_cells.begin(); it != m_cells.end();) {
        CRect line;
        int ascent = 0, descent = 0;
        const CellPos lineEnd = MeasureLine(it, line, ascent, descent);
        int x = 0;
        if (m_alignment == TEXT_RIGHT) x = line.left - line.right;
        if (m_alignment == TEXT_CENTER) x = -((line.right - line.left) / 2);
        // Baselines advance by one line's descent and spacing plus the next line's ascent: descent
        // 3, spacing 4 and ascent 12 put the second baseline at 19.
        if (!firstLine) baseline += ascent;
        firstLine = false;
        for (; it != lineEnd; ++it) {
            place(*it, x, baseline);
            x += it->GetAdvance() + it->GetSpacing();
        }
        place(*lineEnd, x, baseline);
        baseline += lineEnd->GetSpacing() + descent;
        it = std::next(lineEnd);
    }
}

CRect CTextObject::GetTextExtent() const {
    // Starting from a zero rect keeps the origin inside the extent; only cells placed so far
    // count.
    CRect extent(0, 0, 0, 0);
    for (const auto& cell : m_cells) {
        if (!cell.IsPlaced()) continue;
        CRect box = cell.GetLayoutBox();
        box.OffsetRect(cell.GetOffset());
        extent.left = std::min(extent.left, box.left);
        extent.top = std::min(extent.top, box.top);
        extent.right = std::max(extent.right, box.right);
        extent.bottom = std::max(extent.bottom, box.bottom);
    }
    return extent;
}

// Uses the grown rects, the areas LayoutLines repaints, so m_bounds covers everything the glyphs
// touch.
CRect CTextObject::GetGlyphExtent() const {
    CRect extent;
    for (const auto& cell : m_cells) {
        if (!cell.IsPlaced()) continue;
        CRect r = cell.GetGrownRect();
        r.OffsetRect(cell.GetOffset());
        extent.UnionRect(extent, r);
    }
    return extent;
}

void CTextObject::SetAlignment(int alignment) {
    if (alignment == m_alignment || alignment < TEXT_LEFT || alignment > TEXT_CENTER) return;
    if (TestFlags(OBJ_SELECTED)) InvalidateOnView(m_bounds);
    // The edge that the new alignment keeps stays where it was in the old frame.
    int b = m_frame.left;
    if (alignment == TEXT_RIGHT) b = m_frame.right;
    if (alignment == TEXT_CENTER) b = m_frame.left + (m_frame.right - m_frame.left) / 2;
    // Cells shift left by b while m_pos.x grows by b, so nothing moves on screen; Relayout then
    // aligns lines around x = 0, where the kept edge now lies. A frame 10..110 turned right gives
    // b = 110.
    for (auto& cell : m_cells) {
        if (cell.IsPlaced()) cell.SetOffset(cell.GetOffset() - CPoint(b, 0));
    }
    m_pos.x += b;
    m_alignment = alignment;
    Relayout();
    UpdateCaret();
}

// Goes down the lines and takes the first whose bottom (baseline plus descent, plus a line end's
// spacing) lies below the point; a point above the text gets the first line and one below it the
// last.
void CTextObject::LineFromPoint(CPoint p, CellPos& first, CellPos& last) {
    const CPoint local = p - m_pos;
    first = m_cells.begin();
    for (;;) {
        CRect line;
        int ascent = 0, descent = 0;
        last = MeasureLine(first, line, ascent, descent);
        const CCharCell& end = *last;
        int bottom = end.GetOffset().y + descent;
        if (end.IsLineEnd()) bottom += end.GetSpacing();
        if (local.y < bottom || std::next(last) == m_cells.end()) return;
        first = std::next(last);
    }
}

CellPos CTextObject::CellFromPoint(CPoint p) {
    CellPos first, last;
    LineFromPoint(p, first, last);
    const int lx = p.x - m_pos.x;
    for (CellPos it = first; it != last; ++it) {
        // A point left of a cell's midpoint picks that cell: offset 40 and advance 10 give 45, so
        // x 44 picks it and x 46 the next. Past all cells the closing cell is answered.
        if (it->GetOffset().x + it->GetAdvance() / 2 >= lx) return it;
    }
    return last;
}

CellPos CTextObject::LineStartFromPoint(CPoint p) {
    CellPos first, last;
    LineFromPoint(p, first, last);
    return first;
}

CellPos CTextObject::LineEndFromPoint(CPoint p) {
    CellPos first, last;
    LineFromPoint(p, first, last);
    return last;
}

CPoint CTextObject::GetCellPosition(const CCharCell& cell) const {
    return m_pos + cell.GetOffset();
}

CPoint CTextObject::GetFirstCellPosition() const {
    return GetCellPosition(m_cells.front());
}

CPoint CTextObject::GetEndCellPosition() const {
    return GetCellPosition(EndCell());
}
