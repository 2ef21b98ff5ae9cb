// Editing a text object in place: caret and selection, typed and composed characters, the
// editing keys and the character clipboard's cell list.
#include <algorithm>
#include <iterator>

#include "model/edit_keys.h"
#include "model/editor_hooks.h"
#include "model/page.h"
#include "model/text_object.h"
#include "platform/cp949.h"
#include "platform/fw_archive.h"
#include "render/shared_attr_table.h"

namespace {

// Smallest cell record: code and two attribute indices.
constexpr uint64_t kMinCellRecord = 10;

// Printable codes above 31 and the line end code are the only ones typed or pasted text may
// produce.
bool IsTypedCode(uint16_t code) {
    return code > 31 || code == CELL_LINE_END;
}

bool EndsLine(const CCharCell& cell) {
    // Both a line end cell and code 10 stop Home and End.
    return cell.GetCode() == CELL_LINE_END || cell.GetCode() == 10;
}

int Middle(const CCharCell& cell) {
    // The horizontal middle of a cell, used by Up and Down to choose the cell nearest the caret's
    // column.
    return cell.GetOffset().x + cell.GetAdvance() / 2;
}

void KeysHeld(bool& shift, bool& ctrl) {
    IAppContext* context = GetAppContext();
    IKeyState* keys = context ? context->Keys() : nullptr;
    // Without an app context or key state, both keys read as not held.
    shift = keys && keys->ShiftDown();
    ctrl = keys && keys->CtrlDown();
}

}  // namespace

int CTextObject::IndexOf(CellPos pos) const {
    // A linear walk of the list from its first cell.
    return static_cast<int>(std::distance(m_cells.begin(), pos));
}

void CTextObject::SetSelection(const CellPos* end, CellPos pos) {
    const CellPos oldStart = m_selStart, oldEnd = m_selEnd;
    if (end) {
        // When the anchor is the current start, the start moves to pos; otherwise the end moves,
        // and the two are swapped if they cross.
        if (*end == m_selStart) {
            m_selStart = pos;
        } else {
            m_selEnd = pos;
        }
        if (IndexOf(m_selEnd) < IndexOf(m_selStart)) std::swap(m_selStart, m_selEnd);
    } else {
        CollapseSelection();
    }
    const bool wasEmpty = oldStart == oldEnd, isEmpty = m_selStart == m_selEnd;
    // Repaints only on a real change, and not when the selection was empty before and after, since
    // an empty selection paints nothing.
    if ((oldStart != m_selStart || oldEnd != m_selEnd) && !(wasEmpty && isEmpty))
        InvalidateOnView(m_bounds);
}

int CTextObject::CountSelectedCells() const {
    if (m_selStart == m_selEnd || m_cells.empty()) return 0;
    return static_cast<int>(std::distance(m_selStart, m_selEnd));
}

bool CTextObject::GetSelectedText(std::string& out) const {
    out.clear();
    if (m_selStart == m_selEnd) return false;
    for (auto it = m_selStart; it != m_selEnd; ++it) {
        const uint16_t code = it->GetCode();
        if (code == CELL_LINE_END) {
            out += "\r\n";
            continue;
        }
        // A two-byte code is written lead byte first, the order in which InsertString and OnChar
        // build it.
        if (code > 255) out += static_cast<char>(code >> 8);
        out += static_cast<char>(code & 0xFF);
    }
    return true;
}

std::unique_ptr<CCharCell> CTextObject::MakeInputCell(uint16_t code) {
    bool newAttr = false, newFill = false;
    CCharAttr* attr = GetInputCharAttr(newAttr);
    CColorAttr* fill = GetInputColorAttr(newFill);
    auto cell = std::make_unique<CCharCell>(code, attr, fill);
    // Measured at once, so the following Relayout knows the cell's size.
    cell->Measure();
    return cell;
}

CellPos CTextObject::InsertCell(CellPos pos, std::unique_ptr<CCharCell> cell) {
    const bool selected = TestFlags(OBJ_SELECTED);
    // A selected object is repainted on the view before and after relayout, covering both its old
    // and its new extent.
    if (selected) InvalidateOnView(m_bounds);
    const CellPos inserted = m_cells.insert(pos, std::move(cell));
    Relayout();
    if (selected) InvalidateOnView(m_bounds);
    return inserted;
}

CellPos CTextObject::InsertInputCell(CellPos pos, uint16_t code) {
    return InsertCell(pos, MakeInputCell(code));
}

CellPos CTextObject::DeleteCell(CellPos pos) {
    // Neither end() nor the final end cell is ever deleted; the same position then comes back.
    if (pos == m_cells.end() || std::next(pos) == m_cells.end()) return pos;
    const bool selected = TestFlags(OBJ_SELECTED);
    if (selected) InvalidateOnView(m_bounds);
    CRect grown = pos->GetGrownRect();
    grown.OffsetRect(pos->GetOffset());
    Invalidate(grown);
    const CellPos next = std::next(pos);
    // The caret or a selection end on the erased cell moves to its successor, since erase would
    // leave it dangling.
    if (m_caret == pos) m_caret = next;
    if (m_selStart == pos) m_selStart = next;
    if (m_selEnd == pos) m_selEnd = next;
    m_cells.erase(pos);
    Relayout();
    if (selected) InvalidateOnView(m_bounds);
    return next;
}

void CTextObject::DeleteSelection() {
    if (m_selStart == m_selEnd) return;
    InvalidateOnView(m_bounds);
    const CellPos end = m_selEnd;
    for (CellPos it = m_selStart; it != end;) {
        CRect grown = it->GetGrownRect();
        grown.OffsetRect(it->GetOffset());
        Invalidate(grown);
        // erase returns the next cell, which keeps the loop going; the cell at end itself is never
        // erased.
        it = m_cells.erase(it);
    }
    // Caret and both selection ends collapse onto the cell that followed the selection.
    m_caret = m_selStart = m_selEnd = end;
    Relayout();
    InvalidateOnView(m_bounds);
    UpdateCaret();
}

void CTextObject::InsertCellsAtCaret(CellList cells) {
    if (cells.empty()) return;
    const bool selected = TestFlags(OBJ_SELECTED);
    if (selected) InvalidateOnView(m_bounds);
    // splice moves the cells in before the caret, so the caret stays just after the inserted text.
    m_cells.splice(m_caret, cells);
    Relayout();
    if (selected) InvalidateOnView(m_bounds);
}

void CTextObject::InsertString(std::string_view text) {
    // Without cells there is no caret to insert at.
    if (m_cells.empty()) return;
    CellList cells;
    for (size_t i = 0; i < text.size();) {
        const uint8_t b = static_cast<uint8_t>(text[i]);
        uint16_t code = b;
        if (platform::cp949::IsLeadByte(b)) {
            // A lead byte with nothing after it is no character.
            if (i + 1 >= text.size()) break;
            // Lead and trail byte form one code: lead 0xB0 and trail 0xA1 give 0xB0A1.
            code = static_cast<uint16_t>(b << 8 | static_cast<uint8_t>(text[i + 1]));
            i += 2;
        } else {
            ++i;
        }
        // Control codes other than the line end are skipped without ending the string.
        if (IsTypedCode(code)) cells.push_back(MakeInputCell(code));
    }
    InsertCellsAtCaret(std::move(cells));
    CollapseSelection();
    UpdateCaret();
}

void CTextObject::SerializeSelection(platform::FwArchive& ar, int32_t count) {
    SharedAttrTable table;
    if (ar.IsStoring()) {
        if (m_selStart == m_selEnd) return;
        table.BeginWrite();
        for (CellPos it = m_selStart; it != m_selEnd; ++it) {
            // Every cell carries both of its attribute records in full.
            it->GetCharAttr()->ResetSaveMark();
            it->GetColorAttr()->ResetSaveMark();
            it->Serialize(ar, table);
        }
        return;
    }
    // Each cell takes at least 10 bytes, so a count above the bytes left divided by 10 is refused
    // before any cell is read: 95 bytes left allow at most 9 cells.
    if (count < 0 || static_cast<uint64_t>(count) > ar.BytesLeft() / kMinCellRecord) {
        throw platform::ArchiveException(platform::ArchiveException::endOfFile);
    }
    table.BeginRead();
    CellList cells;
    CellAttrReader attrs(table);
    for (int32_t i = 0; i < count; ++i) {
        auto cell = std::make_unique<CCharCell>();
        cell->Read(ar, attrs);
        // An end cell or a control code would break the text apart.
        if (!IsTypedCode(cell->GetCode())) continue;
        cell->Measure();
        cells.push_back(std::move(cell));
    }
    table.EndRead();
    InsertCellsAtCaret(std::move(cells));
    CollapseSelection();
    UpdateCaret();
}

void CTextObject::ImeInsertChar(uint16_t code) {
    // With the caret at end() nothing is inserted, but the selection and caret are still reset.
    if (m_caret != m_cells.end()) InsertInputCell(m_caret, code);
    CollapseSelection();
    UpdateCaret();
}

void CTextObject::ImeComposeChar(uint16_t code) {
    if (m_caret == m_cells.begin()) {
        // The composing character was lost: the caret goes to the end.
        m_caret = std::prev(m_cells.end());
    } else {
        // The composing character sits just before the caret; it is removed, and replaced by the
        // new code unless that code is 0.
        DeleteCell(std::prev(m_caret));
        if (code != 0) InsertInputCell(m_caret, code);
    }
    CollapseSelection();
    UpdateCaret();
}

void CTextObject::ImeInsertBeforeComposing(uint16_t code) {
    if (m_caret == m_cells.begin()) {
        m_caret = std::prev(m_cells.end());
    } else {
        // A finished character goes in before the composing cell, which stays just before the
        // caret.
        InsertInputCell(std::prev(m_caret), code);
    }
    CollapseSelection();
    UpdateCaret();
}

void CTextObject::OnChar(unsigned character, unsigned, unsigned) {
    if (m_cells.empty()) return;
    IPageView* view = GetView();
    // Only the low byte counts; a two-byte character arrives one byte at a time.
    const unsigned ch = character & 0xFF;
    uint16_t code = static_cast<uint16_t>(ch);
    bool insert = true;
    if (m_pendingLead) {
        // The waiting lead byte and this trail byte form one two-byte code.
        code = static_cast<uint16_t>(m_pendingLead << 8 | ch);
        m_pendingLead = 0;
        // While composition is still running, the finished character goes in ahead of the
        // composing one.
        if (view && !view->IsCompositionDone()) {
            ImeInsertBeforeComposing(code);
            view->ClearResultInserted();
            return;
        }
        if (view && view->IsResultInserted()) {
            // The view placed this character from the input method already.
            view->ClearResultInserted();
            insert = false;
        }
    } else if (platform::cp949::IsLeadByte(static_cast<uint8_t>(ch))) {
        // A lead byte is held until its trail byte arrives and inserts nothing yet.
        m_pendingLead = static_cast<int32_t>(ch);
        if (view && view->IsResultInserted()) return;
        CollapseSelection();
        UpdateCaret();
        return;
    } else if (!IsTypedCode(code)) {
        // Other control codes insert nothing, but the selection and caret are still reset.
        insert = false;
    }
    if (insert) InsertInputCell(m_caret, code);
    CollapseSelection();
    UpdateCaret();
}

bool CTextObject::MoveCaretForKey(unsigned key, bool shift, bool ctrl, CellPos& pos) {
    const CellPos first = m_cells.begin();
    const CellPos endCell = std::prev(m_cells.end());
    pos = m_caret;
    switch (key) {
        case EDIT_KEY_END:
            while (pos != endCell && !EndsLine(*pos)) ++pos;
            return true;
        case EDIT_KEY_HOME:
            while (pos != first && !EndsLine(*std::prev(pos))) --pos;
            return true;
        case EDIT_KEY_LEFT:
            if (pos == first) {
                // At the first cell, plain Left passes the editing to the text above through the
                // page and reports no move; with Shift or Ctrl nothing happens.
                if (!shift && !ctrl) m_page->SelectTextAbove(this);
                return false;
            }
            --pos;
            return true;
        case EDIT_KEY_RIGHT:
            if (pos == endCell) {
                if (!shift && !ctrl) m_page->SelectTextBelow(this);
                return false;
            }
            ++pos;
            return true;
        case EDIT_KEY_UP: {
            // The column to match is the caret cell's left offset.
            const int cx = m_caret->GetOffset().x;
            CellPos it = m_caret;
            bool previousLine = false;
            // Looks for the line end that closes the previous line; finding none means the caret
            // is on the first line.
            while (it != first) {
                --it;
                if (it->IsLineEnd()) {
                    previousLine = true;
                    break;
                }
            }
            if (!previousLine) {
                if (!shift && !ctrl) m_page->SelectTextAbove(this);
                return false;
            }
            // Starting at that line end, moves left while cells keep their middle at or right of
            // the column: with the caret at x 30 and middles 5, 15, 25, 35, the cell at 35 is
            // chosen.
            CellPos candidate = it;
            while (it != first) {
                --it;
                if (it->IsLineEnd()) break;
                if (Middle(*it) >= cx) candidate = it;
            }
            pos = candidate;
            return true;
        }
        case EDIT_KEY_DOWN: {
            const int cx = m_caret->GetOffset().x;
            CellPos it = m_caret;
            while (it != endCell && !it->IsLineEnd()) ++it;
            if (it == endCell) {
                if (!shift && !ctrl) m_page->SelectTextBelow(this);
                return false;
            }
            // Starts at the next line's first cell and passes each cell whose middle lies left of
            // the column: with the caret at x 30 and middles 5, 15, 25, 35, the fourth cell is
            // chosen.
            CellPos candidate = ++it;
            for (; it != endCell && !it->IsLineEnd(); ++it) {
                if (Middle(*it) >= cx) break;
                candidate = std::next(it);
            }
            pos = candidate;
            return true;
        }
        default:
            return false;
    }
}

void CTextObject::OnKeyDown(unsigned key, unsigned, unsigned) {
    if (m_cells.empty()) return;
    bool shift = false, ctrl = false;
    KeysHeld(shift, ctrl);
    if (key == EDIT_KEY_BACK) {
        // There is nothing before the first cell to delete.
        if (m_caret == m_cells.begin()) return;
        if (HasSelection()) {
            DeleteSelection();
            return;
        }
        DeleteCell(std::prev(m_caret));
        CollapseSelection();
        UpdateCaret();
        return;
    }
    if (key == EDIT_KEY_DELETE) {
        if (IsEmpty()) return;
        if (HasSelection()) {
            DeleteSelection();
            return;
        }
        // The end cell is never deleted; otherwise the caret moves to the cell after the deleted
        // one.
        if (std::next(m_caret) != m_cells.end()) m_caret = DeleteCell(m_caret);
        CollapseSelection();
        UpdateCaret();
        return;
    }
    // The caret before the move anchors a Shift selection.
    const CellPos anchor = m_caret;
    CellPos pos;
    // Without a move this object may no longer be current (or may be gone).
    if (!MoveCaretForKey(key, shift, ctrl, pos)) return;
    m_caret = pos;
    if (shift) {
        SetSelection(&anchor, pos);
    } else {
        SetSelection(nullptr, pos);
    }
    SetCaret(pos);
}

void CTextObject::DrawSelection(IMarkPainter& painter) {
    CPageObject::DrawSelection(painter);
    if (!TestFlags(OBJ_SELECTED) || !TestFlags(OBJ_PLACED) || m_selStart == m_selEnd) return;
    CRect line;
    // Selection marks are drawn one rectangle per line: boxes are united until a line end, then
    // XOR-painted at the text position and cleared.
    auto flush = [&] {
        if (line.IsRectEmpty()) return;
        line.OffsetRect(m_pos);
        painter.XorTrackerRect(line);
        line.SetRectEmpty();
    };
    for (CellPos it = m_selStart; it != m_selEnd; ++it) {
        CRect box = it->GetLayoutBox();
        box.OffsetRect(it->GetOffset());
        line.UnionRect(line, box);
        if (it->IsLineEnd()) flush();
    }
    // Paints the last line, whose cells end without a line end inside the selection.
    flush();
}
