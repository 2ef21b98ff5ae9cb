/*
 * Holds a text object as a list of character cells, each with a code and shared character and fill
 * attributes. Line-end cells split lines, and a final end cell carries the attributes that new
 * text takes. Editing and import insert before that end cell; Relayout then lays out the lines,
 * takes the frame from the placed cells and widens the bounds by the glyphs. The caret and both
 * selection ends are positions in the cell list and go back to its start whenever the list is
 * replaced. Serialize writes and reads the cells with an attribute table, either the page stream's
 * or one made for the object alone.
 */
#include "model/text_object.h"

#include "model/editor_hooks.h"
#include "model/page.h"
#include "platform/cp949.h"
#include "platform/fw_archive.h"
#include "render/shared_attr_table.h"

namespace {

// Smallest cell record: code and two attribute indices.
constexpr uint64_t kMinCellRecord = 10;

[[noreturn]] void ThrowCorruptText() {
    throw platform::ArchiveException(platform::ArchiveException::generic);
}

}  // namespace

// Leaves the list empty with the positions at its end; importing and Clone fill the cells
// afterwards.
CTextObject::CTextObject(CPage* page) : CPageObject(page) {
    m_caret = m_selStart = m_selEnd = m_cells.end();
}

CTextObject::CTextObject(CPage* page, CPoint point) : CPageObject(page, point) {
    auto* attr = new CCharAttr();
    auto* fill = new CColorAttr();
    // Without a view the end cell keeps default attributes.
    if (IPageView* view = GetView()) {
        attr->Assign(view->GetCurrentCharAttr());
        fill->Assign(view->GetCurrentTextFill());
    }
    m_cells.push_back(std::make_unique<CCharCell>(CELL_END, attr, fill));
    m_caret = m_selStart = m_selEnd = m_cells.begin();
    Remeasure();
}

CTextObject::~CTextObject() = default;

void CTextObject::Serialize(platform::FwArchive& ar) {
    SharedAttrTable* streamTable = m_page ? m_page->GetStreamAttrTable() : nullptr;
    SharedAttrTable ownTable;
    if (ar.IsStoring()) {
        if (!streamTable) {
            // Written on its own: every attribute once in this record.
            ResetCellMarks();
            ownTable.BeginWrite();
        }
        SharedAttrTable& table = streamTable ? *streamTable : ownTable;
        CPageObject::Serialize(ar);
        ar.WriteInt(m_alignment);
        // The count includes the end cell.
        ar.WriteInt(static_cast<int32_t>(m_cells.size()));
        for (auto& cell : m_cells) cell.Serialize(ar, table);
        return;
    }
    SharedAttrTable& table = streamTable ? *streamTable : ownTable;
    CPageObject::Serialize(ar);
    int32_t alignment = ar.ReadInt();
    // An unknown alignment reads as left instead of failing.
    if (alignment < TEXT_LEFT || alignment > TEXT_CENTER) alignment = TEXT_LEFT;
    const int32_t count = ar.ReadInt();
    // Each cell takes at least kMinCellRecord bytes, so a count the remaining bytes cannot hold is
    // refused before any cell is read: with 95 bytes left at most 9 cells fit.
    if (count < 1 || ar.BytesLeft() / kMinCellRecord < uint64_t(count)) ThrowCorruptText();
    // Cells are read into a local list, so a throw leaves this object's cells and alignment as
    // they were.
    CellList cells;
    CellAttrReader attrs(table);
    CCharCell::ReadCells(ar, attrs, count, cells);
    // A stored list without its end cell gets one sharing the last cell's attributes.
    if (!cells.back().IsEndCell()) {
        const CCharCell& last = cells.back();
        cells.push_back(
            std::make_unique<CCharCell>(CELL_END, last.GetCharAttr(), last.GetColorAttr()));
    }
    m_alignment = alignment;
    m_cells = std::move(cells);
    m_caret = m_selStart = m_selEnd = m_cells.begin();
}

CPageObject* CTextObject::Clone(CPage* page) const {
    auto* copy = new CTextObject(page);
    copy->CopyFrom(*this);
    return copy;
}

void CTextObject::CopyFrom(const CTextObject& other) {
    CopyBaseFrom(other);
    m_alignment = other.m_alignment;
    m_cells.clear();
    for (const auto& cell : other.m_cells)
        m_cells.push_back(std::unique_ptr<CCharCell>(cell.Clone()));
    // Positions into the other object's list cannot be kept, so they restart at the start of the
    // new list.
    m_caret = m_selStart = m_selEnd = m_cells.begin();
}

void CTextObject::SetText(std::string_view text) {
    Invalidate(m_bounds);
    // Everything but the end cell goes, so new text takes the end cell's attributes.
    m_cells.erase(m_cells.begin(), std::prev(m_cells.end()));
    InsertTextBeforeEnd(text);
    m_caret = m_selStart = m_selEnd = m_cells.begin();
    Relayout();
}

void CTextObject::InsertTextBeforeEnd(std::string_view text) {
    CCharCell& end = EndCell();
    const CellPos endPos = std::prev(m_cells.end());
    for (size_t i = 0; i < text.size();) {
        // A two-byte character is joined lead byte first, so bytes 0xB0 0xA1 make code 0xB0A1;
        // codes up to 31 are skipped.
        const size_t n = platform::cp949::CharLength(text, i);
        uint16_t code = static_cast<uint8_t>(text[i]);
        if (n == 2) code = static_cast<uint16_t>(code << 8 | static_cast<uint8_t>(text[i + 1]));
        i += n;
        if (code <= 31) continue;
        auto cell = std::make_unique<CCharCell>(code, end.GetCharAttr(), end.GetColorAttr());
        cell->Measure();
        m_cells.insert(endPos, std::move(cell));
    }
}

std::string CTextObject::GetText() const {
    std::string text;
    for (const auto& cell : m_cells) {
        const uint16_t code = cell.GetCode();
        // Every cell, end and line-end cells included, adds its code, with a code above 255
        // written as two bytes lead first.
        if (code > 255) text += static_cast<char>(code >> 8);
        text += static_cast<char>(code & 0xFF);
    }
    return text;
}

void CTextObject::RecalcBounds() {
    CPageObject::RecalcBounds();
    m_bounds.UnionRect(m_bounds, GetGlyphExtent());
}

void CTextObject::Remeasure() {
    for (auto& cell : m_cells) cell.Measure();
    Relayout();
}

void CTextObject::Relayout() {
    // Layout comes first because both extents read the cell offsets it sets.
    LayoutLines();
    m_frame = GetTextExtent();
    RecalcBounds();
}

void CTextObject::DrawCells(CRenderCanvas& canvas, CellPos first, CellPos last) const {
    for (auto it = first; it != last; ++it) it->Draw(canvas, m_pos.x, m_pos.y);
}

void CTextObject::Draw(CRenderCanvas& canvas) {
    if (m_cells.empty()) return;
    // The end cell is not drawn.
    DrawCells(canvas, m_cells.begin(), std::prev(m_cells.end()));
}

// Draws cells in order through the given one and answers 0 when it was reached, or 1 when it is
// not in this object, after drawing every cell.
int CTextObject::DrawUpToCell(CRenderCanvas& canvas, const CCharCell* cell) {
    for (auto& c : m_cells) {
        c.Draw(canvas, m_pos.x, m_pos.y);
        if (&c == cell) return 0;
    }
    return 1;
}

void CTextObject::DrawRevealed(CRenderCanvas& canvas) {
    if (!m_page || !m_page->GetRevealCursor()) return;
    // Once this object has drawn up to the page's reveal cursor, the cursor is cleared.
    if (DrawUpToCell(canvas, m_page->GetRevealCursor()) == 0) m_page->SetRevealCursor(nullptr);
}

bool CTextObject::IsEmpty() const {
    return m_cells.size() <= 1;
}

void CTextObject::Activate() {
    CPageObject::Activate();
    CollapseSelection();
    UpdateCaret();
    PushCaretAttrs();
    if (IPageView* view = GetView()) view->ShowTextCaret();
}

void CTextObject::Deactivate() {
    if (IPageView* view = GetView()) view->HideTextCaret();
    CollapseSelection();
    CPageObject::Deactivate();  // may delete this object
}

void CTextObject::DrawTracker(IMarkPainter& painter) {
    if (TestFlags(OBJ_PLACED)) CPageObject::DrawTracker(painter);
}

void CTextObject::SetCaret(CellPos pos) {
    // The list end is no cell, so it is ignored.
    if (pos == m_cells.end()) return;
    m_caret = pos;
    UpdateCaret();
    PushCaretAttrs();
}

void CTextObject::UpdateCaret() {
    IPageView* view = GetView();
    // Only the current object, with a view and a caret on a cell, moves the view's caret.
    if (!view || !IsCurrent() || m_caret == m_cells.end()) return;
    const CCharCell& cell = *m_caret;
    const CPoint p = GetCellPosition(cell);
    view->EnsureCaretVisible(p);
    // The layout box spans 1 - ascent .. descent.
    view->SetTextCaret(p, 1 - cell.GetLayoutBox().top, cell.GetLayoutBox().bottom);
}

void CTextObject::PushCaretAttrs() {
    IPageView* view = GetView();
    if (!view || !IsCurrent() || m_caret == m_cells.end()) return;
    view->SetCurrentCharAttr(*m_caret->GetCharAttr());
    view->SetCurrentTextFill(*m_caret->GetColorAttr());
}

void CTextObject::SetSelectionRange(CellPos start, CellPos end) {
    m_selStart = start;
    m_selEnd = end;
}

void CTextObject::ResetCellMarks() {
    // Clears the save mark on each cell's character and fill attributes before a record is written
    // on its own.
    for (auto& cell : m_cells) {
        cell.GetCharAttr()->ResetSaveMark();
        cell.GetColorAttr()->ResetSaveMark();
    }
}
