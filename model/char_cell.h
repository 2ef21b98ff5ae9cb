// One character of a text: its code, its shared character attribute and fills, where the
// text layout put it, and the boxes and advance its glyph measured.
#pragma once

#include <algorithm>
#include <cstdint>

#include "model/cell_link.h"
#include "model/cell_storage.h"
#include "platform/geometry.h"
#include "render/char_attr.h"
#include "render/color_attr.h"
#include "render/shared_attr.h"

namespace platform {
class FwArchive;
}
class CellList;
class CRenderCanvas;
class SharedAttrTable;

// Offset of a cell that has not been laid out yet.
constexpr int32_t CELL_UNPLACED = static_cast<int32_t>(0xCCCCCCCCu);
// Codes with a meaning of their own.
constexpr uint16_t CELL_END = 0;
constexpr uint16_t CELL_LINE_END = 13;

// Attribute field ids of the character pane; 40013 names nothing.
enum CharAttrField : int {
    ATTR_WHOLE = 0,
    ATTR_FONT = 40000,
    ATTR_BOLD = 40001,
    ATTR_ITALIC = 40002,
    ATTR_HOLLOW = 40003,
    ATTR_HEIGHT = 40004,
    ATTR_WIDTH = 40005,
    ATTR_THICKNESS = 40006,
    ATTR_LINE_SPACING = 40007,
    ATTR_LETTER_SPACING = 40008,
    ATTR_BORDER_WIDTH = 40009,
    ATTR_BORDER_KIND = 40010,
    ATTR_SHADOW_DENSITY = 40011,
    ATTR_SHADOW_KIND = 40012,
    ATTR_SHADOW_DISTANCE = 40014,
    ATTR_BORDER_KIND_2 = 40015,
    ATTR_SHADOW_KIND_2 = 40016,
    ATTR_SHADOW_KIND_3 = 40017,
    ATTR_SHADOW_DIRECTION = 40018,
};

// Resolves the attribute indices of the cell records of one stream. The cells of a text
// mostly repeat the indices of the cell before: an index resolved a moment ago is not looked
// up, checked and bounded again. Lives inside one read of the table.
class CellAttrReader {
public:
    explicit CellAttrReader(SharedAttrTable& table) : m_table(table) {}
    // Bounded to the editor's ranges.
    CCharAttr* CharAttr(int32_t index, platform::FwArchive& ar) {
        return m_attr && index == m_attrIndex ? m_attr : NewCharAttr(index, ar);
    }
    CColorAttr* Fill(int32_t index, platform::FwArchive& ar) {
        return m_fill && index == m_fillIndex ? m_fill : NewFill(index, ar);
    }
    // Whether a record with these indices takes the attributes resolved last, as they are.
    bool Repeats(int32_t attrIndex, int32_t fillIndex) const {
        return m_attr && m_fill && attrIndex == m_attrIndex && fillIndex == m_fillIndex;
    }
    CCharAttr* LastCharAttr() const { return m_attr; }
    CColorAttr* LastFill() const { return m_fill; }

private:
    CCharAttr* NewCharAttr(int32_t index, platform::FwArchive& ar);
    CColorAttr* NewFill(int32_t index, platform::FwArchive& ar);

    SharedAttrTable& m_table;
    int32_t m_attrIndex = -1;
    CCharAttr* m_attr = nullptr;
    int32_t m_fillIndex = -1;
    CColorAttr* m_fill = nullptr;
};

class CCharCell final : public CellLink {
public:
    // For loading: unplaced, no attributes until the record is read.
    CCharCell();
    // Takes a reference on both attributes.
    CCharCell(uint16_t code, CCharAttr* attr, CColorAttr* fill);
    ~CCharCell() = default;
    CCharCell(const CCharCell&) = delete;
    // Documents hold cells by the hundred thousand: they live in the cell store's slots.
    static void* operator new(size_t size) { return cellstore::Take(size); }
    static void operator delete(void* p, size_t size) noexcept { cellstore::Give(p, size); }
    CCharCell& operator=(const CCharCell&) = delete;

    // The cell record; shared attributes are written once per table and referred to by
    // index afterwards. A corrupt record throws and leaves the cell as it was.
    void Serialize(platform::FwArchive& ar, SharedAttrTable& table);
    // Loading the record, one of a run of cells read through the same reader.
    void Read(platform::FwArchive& ar, CellAttrReader& attrs);
    // A cell record read and its attributes resolved, for a cell still to be made.
    struct Record {
        uint16_t code;
        CCharAttr* attr;
        CColorAttr* fill;
    };
    static Record ReadRecord(platform::FwArchive& ar, CellAttrReader& attrs);
    // The cells of `count` records of a text appended to `out`, an end cell before the last
    // record left out. A corrupt record throws; the cells made before it stay in `out`.
    static void ReadCells(platform::FwArchive& ar, CellAttrReader& attrs, int32_t count,
                          CellList& out);
    // A copy whose attributes are copies shared among the cells cloned in one batch (the
    // save marks of the sources were reset before the batch).
    CCharCell* Clone() const;
    // Advance, boxes and spacing from the rasteriser and the attribute's metrics.
    void Measure();
    // Draws the glyph with border and shadow at the object position plus the offset.
    void Draw(CRenderCanvas& canvas, int x, int y) const;
    // Takes attribute A whole (field 0) or one of its values (copy on write); nonzero when
    // the cell changed. outWhole is 0 when the cell took A itself, else 1.
    int ApplyAttrField(CCharAttr* a, int fieldId, int& outWhole);
    // Nonzero when the fill set changed.
    int SetColorAttr(CColorAttr* fill);

    uint16_t GetCode() const { return m_code; }
    bool IsLineEnd() const { return m_code == CELL_LINE_END; }
    bool IsEndCell() const { return m_code == CELL_END; }
    CCharAttr* GetCharAttr() const { return m_attr.get(); }
    CColorAttr* GetColorAttr() const { return m_fill.get(); }
    CPoint GetOffset() const { return m_offset; }
    void SetOffset(CPoint offset) { m_offset = offset; }
    bool IsPlaced() const { return m_offset.x != CELL_UNPLACED || m_offset.y != CELL_UNPLACED; }
    CRect GetLayoutBox() const { return CRect(0, m_layoutTop, m_advance, m_layoutBottom); }
    CRect GetGlyphBox() const {
        return CRect(m_glyph.left, m_glyph.top, m_glyph.right, m_glyph.bottom);
    }
    int GetAdvance() const { return m_advance; }
    int GetSpacing() const { return m_spacing; }
    // The glyph box grown by the border and shadow, relative to the pen position.
    CRect GetGrownRect() const;

private:
    // Adopts a reference on each attribute that a RefBatch counts.
    struct Adopting {};
    CCharCell(uint16_t code, CCharAttr* attr, CColorAttr* fill, Adopting) noexcept;

    // Spacings, metrics and glyph boxes are bounded far inside 16 bits (by the sizes and
    // spacings the editor and a file allow); anything beyond stops at the bound rather than
    // wrapping.
    static int16_t Narrow(int v) {
        return static_cast<int16_t>(std::clamp(v, INT16_MIN, INT16_MAX));
    }
    void SetSpacing(int spacing) { m_spacing = Narrow(spacing); }

    // 64 bytes with the links: documents hold cells by the hundred thousand.
    AttrRef<CCharAttr> m_attr;
    AttrRef<CColorAttr> m_fill;
    uint16_t m_code = CELL_END;
    int16_t m_spacing = 0;
    // The layout box runs from 0 to the advance across, and over these rows.
    int16_t m_layoutTop = 0;
    int16_t m_layoutBottom = 0;
    CPoint m_offset{CELL_UNPLACED, CELL_UNPLACED};
    struct {
        int16_t left, top, right, bottom;
    } m_glyph{};
    int32_t m_advance = 0;
};
static_assert(sizeof(void*) != 8 || sizeof(CCharCell) == 64, "a cell grew");

// Brings the values of an attribute read from a file into the ranges the editor can make.
void BoundCharAttr(CCharAttr& attr);
