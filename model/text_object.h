// A block of text: character cells laid out in lines with left, right or centred alignment,
// its record, layout, drawing, the typing reveal used on air and its attribute commands.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "model/cell_list.h"
#include "model/char_cell.h"
#include "model/page_object.h"
#include "platform/stopwatch.h"

class CTextImportReader;

enum TextAlignment : int { TEXT_LEFT = 0, TEXT_RIGHT = 1, TEXT_CENTER = 2 };

// Cells in reading order; the last one is always the end cell.
using CellPos = CellList::iterator;

class CTextObject : public CPageObject {
public:
    // No cells: loading fills them.
    explicit CTextObject(CPage* page);
    // One end cell in copies of the view's current character attribute and text fills.
    CTextObject(CPage* page, CPoint point);
    ~CTextObject() override;

    // Base record, alignment, cell count and the cells. A count below 1 or beyond what is
    // left, or a text whose last cell is not an end cell, is a corrupt record.
    void Serialize(platform::FwArchive& ar) override;
    int GetType() const override { return OBJ_TEXT; }
    CPageObject* Clone(CPage* page) const override;
    void CopyFrom(const CTextObject& other);

    // Replaces the text by single-line code page 949 text in the end cell's attributes.
    void SetText(std::string_view text);
    std::string GetText() const override;

    // Text import: appends the reader's line (a new object first takes the reader's
    // attributes and position) and moves the reader down by one line.
    void AppendImportLine(CTextImportReader& reader);
    // Finishes the object filled from the reader: aligns and places it by the reader's
    // mode, or deletes it when it holds no character (nothing may touch it then).
    void PlaceImported(CTextImportReader& reader);

    void RecalcBounds() override;
    void Remeasure() override;
    void Draw(CRenderCanvas& canvas) override;
    // Draws the cells in order up to and including `cell`; 1 when the cell is not one of
    // this object's (all cells drawn), 0 when drawing stopped at it.
    int DrawUpToCell(CRenderCanvas& canvas, const CCharCell* cell);
    void DrawRevealed(CRenderCanvas& canvas) override;
    // Reveals the cells one by one onto the output device (on the playout thread) while
    // the state word says taking (1) or paused (3); any other state shows the rest at once.
    void TypeOnDraw(CRenderCanvas& canvas, int64_t microsecondsPerCell,
                    const std::atomic<int>* state,
                    StopwatchClock& clock = StopwatchClock::System());
    bool IsEmpty() const override;
    void Activate() override;
    void Deactivate() override;
    void DrawTracker(IMarkPainter& painter) override;
    int DoCommand(int code, CommandParam param) override;

    // Caret and attributes shown in the view.
    virtual void UpdateCaret();
    void PushCaretAttrs();
    CellPos GetCaret() { return m_caret; }
    void SetCaret(CellPos pos);

    // Editing in place (text_editing.cpp).
    // With an end given, that end of the selection moves to pos (the ends swap when they
    // cross); null collapses the selection at the caret.
    void SetSelection(const CellPos* end, CellPos pos);
    int CountSelectedCells() const;
    bool HasSelection() const { return m_selStart != m_selEnd; }
    CellPos GetSelectionStart() const { return m_selStart; }
    CellPos GetSelectionEnd() const { return m_selEnd; }
    // The selected cells as code page 949 bytes, a line end as CR LF; false without a
    // selection.
    bool GetSelectedText(std::string& out) const;
    // Inserts the cell in front of pos; answers the new cell's position.
    CellPos InsertCell(CellPos pos, std::unique_ptr<CCharCell> cell);
    // Deletes the cell at pos (never the end cell); answers the following position.
    CellPos DeleteCell(CellPos pos);
    void DeleteSelection();
    // Code page 949 bytes typed or pasted in front of the caret: codes above 31 and CR.
    void InsertString(std::string_view text);
    // The character clipboard's cell list. Storing writes the selected cells, each with its
    // two attribute records; loading reads `count` cells (bounded by what is left) and
    // inserts them at the caret, or nothing when the list is damaged.
    void SerializeSelection(platform::FwArchive& ar, int32_t count);
    // The input method's composing character.
    void ImeInsertChar(uint16_t code);
    void ImeComposeChar(uint16_t code);
    void ImeInsertBeforeComposing(uint16_t code);
    void OnChar(unsigned character, unsigned repeat, unsigned flags) override;
    void OnKeyDown(unsigned key, unsigned repeat, unsigned flags) override;
    void DrawSelection(IMarkPainter& painter) override;
    void RefreshCaret() { UpdateCaret(); }

    // Attributes.
    void SetAlignment(int alignment);
    int GetAlignment() const { return m_alignment; }
    void ApplyCharAttr(int fieldId);
    void ApplyColorAttr();
    // The first cell attribute equal to the view's current one, else a new copy of it
    // (isNew set); the caller takes the reference.
    CCharAttr* GetInputCharAttr(bool& isNew);
    CColorAttr* GetInputColorAttr(bool& isNew);
    // The run an attribute command changes: [first, last).
    void SetSelectionRange(CellPos start, CellPos end);

    // Layout.
    void LayoutLines();
    // Metrics of the line starting at `first`; answers its line end (or the last cell).
    CellPos MeasureLine(CellPos first, CRect& line, int& maxAscent, int& maxDescent);
    CRect GetTextExtent() const;
    CRect GetGlyphExtent() const;
    int CountCells() const { return static_cast<int>(m_cells.size()); }
    const CellList& GetCells() const { return m_cells; }
    CellList& GetCells() { return m_cells; }

    // Hit tests in page coordinates.
    CellPos CellFromPoint(CPoint p);
    CellPos LineStartFromPoint(CPoint p);
    CellPos LineEndFromPoint(CPoint p);
    CPoint GetCellPosition(const CCharCell& cell) const;
    CPoint GetFirstCellPosition() const;
    CPoint GetEndCellPosition() const;

protected:
    // Layout, frame := text extent, bounds; repaints what moved.
    void Relayout();
    // The end cell (the last one).
    CCharCell& EndCell() const { return m_cells.back(); }
    // Code page 949 text as measured cells in the end cell's attributes, in front of it;
    // control codes are dropped.
    void InsertTextBeforeEnd(std::string_view text);

private:
    // Finds the line holding local y: its first cell and its last cell.
    void LineFromPoint(CPoint p, CellPos& first, CellPos& last);
    // The cells of [first, last) draw themselves at the position.
    void DrawCells(CRenderCanvas& canvas, CellPos first, CellPos last) const;
    void ScaleToTracking();
    void MoveToTracking();
    // Cells that an attribute command changes.
    void CommandRange(bool withEndCell, CellPos& first, CellPos& last);
    void ResetCellMarks();
    void ApplyFaceFill(const ColorSet& fill);
    // Renders a page rectangle in reveal mode and copies it to the output device.
    void RevealRect(CRenderCanvas& canvas, const CRect& pageRect);
    void CollapseSelection() { m_selStart = m_selEnd = m_caret; }
    // A measured cell in the input attributes, inserted in front of pos.
    CellPos InsertInputCell(CellPos pos, uint16_t code);
    // A cell with the input attributes, measured, not yet in the text.
    std::unique_ptr<CCharCell> MakeInputCell(uint16_t code);
    // Inserts cells in front of the caret with one layout.
    void InsertCellsAtCaret(CellList cells);
    // Moves the caret for a key; false when the key did not move it.
    bool MoveCaretForKey(unsigned key, bool shift, bool ctrl, CellPos& pos);
    int IndexOf(CellPos pos) const;

    CellList m_cells;
    int32_t m_alignment = TEXT_LEFT;
    CellPos m_caret;
    int32_t m_pendingLead = 0;
    CellPos m_selEnd;
    CellPos m_selStart;
};
