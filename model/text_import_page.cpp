// Filling pages with the lines of a text import.
#include "devices/frame_geometry.h"
#include "devices/options.h"
#include "model/page.h"
#include "model/page_array.h"
#include "model/text_import.h"
#include "model/text_object.h"
#include "model/vexal_doc.h"
#include "render/page_thumbnail.h"
#include "render/render_canvas.h"

namespace {

void TrimTrailingSpaces(std::string& line) {
    // Control bytes are gone already, and no CP949 trail byte is a space.
    while (!line.empty() && line.back() == ' ') line.pop_back();
}

// A centred block keeps its lines left-aligned inside the object; PlaceImported centres the block
// as a whole.
int AlignmentOfMode(int mode) {
    if (mode == IMPORT_RIGHT) return TEXT_RIGHT;
    if (mode == IMPORT_CENTER) return TEXT_CENTER;
    return TEXT_LEFT;
}

}  // namespace

void CTextObject::AppendImportLine(CTextImportReader& reader) {
    // The first line of an object creates its end cell with the reader's attributes, and every
    // later cell copies its attributes from that end cell.
    if (m_cells.empty()) {
        auto* attr = new CCharAttr();
        auto* fill = new CColorAttr();
        attr->Assign(reader.m_charAttr);
        fill->Assign(reader.m_fillSet);
        m_cells.push_back(std::make_unique<CCharCell>(CELL_END, attr, fill));
        m_cells.back().Measure();
    }
    CCharCell& end = EndCell();
    const CellPos endPos = std::prev(m_cells.end());
    TEXTMETRICA tm;
    end.GetCharAttr()->GetTextMetrics(tm);
    // The layout box top is 1 - ascent, so this baseline puts the first line's top at reader.m_y.
    if (reader.m_nLineCount == 0) {
        // The first line's top lies at the reader's y.
        m_pos = CPoint(reader.m_x, reader.m_y + tm.tmAscent - 1);
    } else {
        // Later lines are opened by a line-end cell placed before the end cell.
        auto lineEnd =
            std::make_unique<CCharCell>(CELL_LINE_END, end.GetCharAttr(), end.GetColorAttr());
        lineEnd->Measure();
        m_cells.insert(endPos, std::move(lineEnd));
    }
    InsertTextBeforeEnd(reader.m_strLine);
    m_caret = m_selStart = m_selEnd = m_cells.begin();
    // Moving y by the line's full height tells ImportText where the next line would go.
    reader.m_y += tm.tmDescent + tm.tmAscent + end.GetCharAttr()->m_nLineSpacing;
    ++reader.m_nLineCount;
}

void CTextObject::PlaceImported(CTextImportReader& reader) {
    reader.m_nLineCount = 0;
    // Only the end cell means nothing was added, as when the single line read was empty.
    if (m_cells.size() <= 1) {
        Delete();
        return;
    }
    m_alignment = AlignmentOfMode(reader.m_nMode);
    LayoutLines();
    m_frame = GetTextExtent();
    const CRect& margins = reader.m_rcMargins;
    if (reader.m_nMode == IMPORT_LEFT) {
        m_pos.x = margins.left - m_frame.left;
    } else if (reader.m_nMode == IMPORT_RIGHT) {
        m_pos.x = margins.right - m_frame.right;
    } else {
        // Centre and centre block centre the frame between the margins: margins 100..500 and frame
        // -50..150 give 300 - 50 = 250, so the frame spans 200..400.
        m_pos.x = (margins.left + margins.right) / 2 - (m_frame.left + m_frame.right) / 2;
    }
    RecalcBounds();
    SetFlags(OBJ_PLACED);
    Invalidate(m_frame);
}

void CPage::ImportText(CTextImportReader& reader) {
    const CRect& margins = reader.m_rcMargins;
    reader.m_x = margins.left;
    reader.m_y = margins.top;
    CTextObject* text = nullptr;
    bool anyLine = false;
    auto finish = [&] {
        if (text) text->PlaceImported(reader);
        text = nullptr;
    };
    for (;;) {
        // A page takes at least one line of text, however tall, so every page moves on.
        const bool fits = reader.m_y >= margins.top &&
                          int64_t{reader.m_y} + reader.m_nLineHeight <= margins.bottom;
        ImportMarker marker = ImportMarker::pageEnd;
        // With no text left, or when a line would not fit on a page that already has one, the
        // marker stays pageEnd and ends the page.
        if (reader.HasMore() && (!anyLine || fits)) {
            reader.ReadLine();
            TrimTrailingSpaces(reader.m_strLine);
            marker = ImportMarkerOf(reader.m_strLine);
        }
        if (marker == ImportMarker::none) {
            // On a roll page an object is finished once it holds more than kRollObjectLines lines,
            // so each holds at most eleven.
            if (text && m_effect.type == PAGE_ROLL &&
                reader.m_nLineCount > CTextImportReader::kRollObjectLines)
                finish();
            if (!text) {
                text = new CTextObject(this);
                InsertObject(text);
            }
            text->AppendImportLine(reader);
            anyLine = true;
            continue;
        }
        finish();
        if (marker == ImportMarker::pageEnd) break;
        // Marker lines are consumed; left, right, center and centerBlock follow one another, so
        // subtracting left yields IMPORT_LEFT through IMPORT_CENTER_BLOCK.
        reader.m_nMode = static_cast<int32_t>(marker) - static_cast<int32_t>(ImportMarker::left);
    }
    m_thumbnail->AddDirtyRect(g_frameRect);
    // With this option the page is rendered into the reader's canvas, cleared to 0, and the
    // thumbnail is refreshed from it.
    if (g_options.UpdateAllPages) {
        CRenderCanvas& canvas = reader.FrameCanvas();
        CArgbSurface& image = canvas.GetImage(0);
        image.SetOrigin(g_pageOrigin, false);
        image.InvalidateFrame();
        image.SetClip(g_frameRect);
        image.FillRect(g_frameRect, 0);
        Render(canvas, RENDER_ALL);
        m_thumbnail->Update(image);
    }
}

int CVexalDoc::InsertTextPages(int index, CTextImportReader& reader) {
    // An index outside the pages fills nothing and returns index - 1.
    if (index < 0 || index >= m_pages.GetCount()) return index - 1;
    while (reader.HasMore()) {
        // The template moves one place down with every page put in front of it.
        if (!m_pages.InsertPageCopy(index, *m_pages.GetAt(index))) break;
        m_pages.GetAt(index)->ImportText(reader);
        ++index;
    }
    // Returns the index of the last page filled: starting at 3 with two pages filled, the copies
    // sit at 3 and 4, the template at 5, and 4 is returned.
    return index - 1;
}
