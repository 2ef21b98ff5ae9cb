#include "model/char_cell.h"

#include <algorithm>

#include "devices/options.h"
#include "model/cell_list.h"
#include "model/doc_version.h"
#include "platform/fw_archive.h"
#include "render/cell_paint_cache.h"
#include "render/glyph_rasterizer.h"
#include "render/object_painter.h"
#include "render/render_canvas.h"
#include "render/shared_attr_table.h"

namespace {

// Generous beyond what the attribute pane allows (scaling by drag goes further), and small
// enough that a line of the longest text cannot overflow a coordinate. A width of 0 or below
// (sibling documents hold them, scaling keeps their sign) draws characters without width.
constexpr int kMaxHeight = 2000;
constexpr int kMaxWidthPercent = 1000;
constexpr int kMaxSpacing = 2000;
// Cell records of documents before version 7 carry measuring data that is measured again.
constexpr int kOldCellExtraBytes = 40;
// WORD code, INT attribute index, INT fill index.
constexpr size_t kCellRecordBytes = 10;

uint16_t RecordCode(const uint8_t* record) {
    return static_cast<uint16_t>(record[0] | record[1] << 8);
}
int32_t RecordAttrIndex(const uint8_t* record) {
    return static_cast<int32_t>(platform::LittleEndianDwordAt(record + 2));
}
int32_t RecordFillIndex(const uint8_t* record) {
    return static_cast<int32_t>(platform::LittleEndianDwordAt(record + 6));
}

// The rasteriser that character attributes select themselves into.
GlyphRasterizer* CellRasterizer() {
    return dynamic_cast<GlyphRasterizer*>(GetGlyphStyleTarget());
}

// One value of the character pane: compares and copies that value between attributes.
struct FieldAccess {
    int id;
    int32_t CCharAttr::*member;
};

constexpr FieldAccess kFields[] = {
    {ATTR_BOLD, &CCharAttr::m_bBold},
    {ATTR_ITALIC, &CCharAttr::m_bItalic},
    {ATTR_HOLLOW, &CCharAttr::m_bHollow},
    {ATTR_HEIGHT, &CCharAttr::m_nHeight},
    {ATTR_WIDTH, &CCharAttr::m_nWidth},
    {ATTR_THICKNESS, &CCharAttr::m_nThickness},
    {ATTR_LINE_SPACING, &CCharAttr::m_nLineSpacing},
    {ATTR_LETTER_SPACING, &CCharAttr::m_nLetterSpacing},
    {ATTR_BORDER_WIDTH, &CCharAttr::m_nBorderWidth},
    {ATTR_BORDER_KIND, &CCharAttr::m_nBorderKind},
    {ATTR_BORDER_KIND_2, &CCharAttr::m_nBorderKind},
    {ATTR_SHADOW_DENSITY, &CCharAttr::m_nShadowDensity},
    {ATTR_SHADOW_KIND, &CCharAttr::m_nShadowKind},
    {ATTR_SHADOW_KIND_2, &CCharAttr::m_nShadowKind},
    {ATTR_SHADOW_KIND_3, &CCharAttr::m_nShadowKind},
    {ATTR_SHADOW_DISTANCE, &CCharAttr::m_nShadowDistance},
    {ATTR_SHADOW_DIRECTION, &CCharAttr::m_nShadowDirection},
};

// Copies field `id` from `from` into `to`; false when the field names nothing or both
// already hold the same value.
bool CopyField(int id, const CCharAttr& from, CCharAttr& to, bool apply) {
    if (id == ATTR_FONT) {
        if (from.m_nFontId == to.m_nFontId) return false;
        if (apply) to.m_nFontId = from.m_nFontId;
        return true;
    }
    for (const FieldAccess& f : kFields) {
        if (f.id != id) continue;
        if (from.*f.member == to.*f.member) return false;
        if (apply) to.*f.member = from.*f.member;
        return true;
    }
    return false;
}

// The copy made of `source` in the current clone batch, made on first use.
template <class T>
T* CloneCopyOf(T* source) {
    if (auto* known = static_cast<T*>(source->GetCloneCopy())) return known;
    T* copy = new T(*source);
    source->SetCloneCopy(copy);
    return copy;
}

// Growth and shadow that never reach before the pen's work area: the masks of an unclipped
// cell then depend on nothing outside it.
bool CellMasksArePortable(const CCharAttr& a) {
    return a.m_nThickness >= 0 && a.m_nBorderWidth >= 0 && a.m_nShadowDensity >= 0 &&
           a.m_nShadowDistance >= 0;
}

CellPaintKey CellKey(const GlyphKey& glyph, const CCharAttr& a, bool soften) {
    CellPaintKey k;
    k.glyph = glyph;
    k.thickness = a.m_nThickness;
    k.borderWidth = a.m_nBorderWidth;
    k.borderKind = a.m_nBorderKind;
    k.shadowDensity = a.m_nShadowDensity;
    k.shadowDirection = a.m_nShadowDirection;
    k.shadowDistance = a.m_nShadowDistance;
    k.hollow = a.m_bHollow != 0;
    k.soften = soften;
    return k;
}

}  // namespace

void BoundCharAttr(CCharAttr& a) {
    // Mostly in range already: nothing to copy and compare then.
    if (a.m_nHeight >= 0 && a.m_nHeight <= kMaxHeight && a.m_nWidth >= -kMaxWidthPercent &&
        a.m_nWidth <= kMaxWidthPercent && a.m_nLineSpacing >= -kMaxSpacing &&
        a.m_nLineSpacing <= kMaxSpacing && a.m_nLetterSpacing >= -kMaxSpacing &&
        a.m_nLetterSpacing <= kMaxSpacing)
        return;
    const CCharAttr before = a;
    a.m_nHeight = std::clamp(a.m_nHeight, 0, kMaxHeight);
    a.m_nWidth = std::clamp(a.m_nWidth, -kMaxWidthPercent, kMaxWidthPercent);
    a.m_nLineSpacing = std::clamp(a.m_nLineSpacing, -kMaxSpacing, kMaxSpacing);
    a.m_nLetterSpacing = std::clamp(a.m_nLetterSpacing, -kMaxSpacing, kMaxSpacing);
    if (!a.IsEqual(before)) a.InvalidateMetrics();
}

CCharCell::CCharCell() = default;

CCharCell::CCharCell(uint16_t code, CCharAttr* attr, CColorAttr* fill)
    : m_attr(attr), m_fill(fill), m_code(code) {}

CCharCell::CCharCell(uint16_t code, CCharAttr* attr, CColorAttr* fill, Adopting) noexcept
    : m_attr(AttrRef<CCharAttr>::Adopt(attr)),
      m_fill(AttrRef<CColorAttr>::Adopt(fill)),
      m_code(code) {}

void CCharCell::Serialize(platform::FwArchive& ar, SharedAttrTable& table) {
    if (ar.IsStoring()) {
        ar.WriteWord(m_code);
        bool attrNew = false, fillNew = false;
        const int32_t attrIndex = table.MarkForWrite(*m_attr, attrNew);
        const int32_t fillIndex = table.MarkForWrite(*m_fill, fillNew);
        ar.WriteInt(attrIndex);
        ar.WriteInt(fillIndex);
        if (attrNew) m_attr->Serialize(ar);
        if (fillNew) m_fill->Serialize(ar);
        return;
    }
    CellAttrReader attrs(table);
    Read(ar, attrs);
}

void CCharCell::Read(platform::FwArchive& ar, CellAttrReader& attrs) {
    const Record r = ReadRecord(ar, attrs);
    m_code = r.code;
    m_attr.reset(r.attr);
    m_fill.reset(r.fill);
}

CCharCell::Record CCharCell::ReadRecord(platform::FwArchive& ar, CellAttrReader& attrs) {
    // WORD code, [old measuring data], INT attribute index, INT fill index: the values in
    // one block where they lie together.
    // Taken in place, the values are loaded straight from the stream's block: a copy on the
    // stack would be read back across the halves it was stored in.
    uint8_t copy[kCellRecordBytes];
    const uint8_t* b = DocVersionOf(ar) >= 7 ? ar.TakeInPlace(sizeof copy) : nullptr;
    if (!b) {
        if (DocVersionOf(ar) < 7) {
            ar.ReadExact(copy, 2);
            ar.Skip(kOldCellExtraBytes);
            ar.ReadExact(copy + 2, 8);
        } else {
            ar.ReadExact(copy, sizeof copy);
        }
        b = copy;
    }
    // All taken before the attributes read on and the block refills.
    const uint16_t code = RecordCode(b);
    const int32_t attrIndex = RecordAttrIndex(b), fillIndex = RecordFillIndex(b);
    CCharAttr* attr = attrs.CharAttr(attrIndex, ar);
    CColorAttr* fill = attrs.Fill(fillIndex, ar);
    return {code, attr, fill};
}

void CCharCell::ReadCells(platform::FwArchive& ar, CellAttrReader& attrs, int32_t count,
                          CellList& out) {
    // The cells of a text mostly share their attributes: their references are counted once
    // per run of cells, and the records of a run that lie in the block are read where they
    // lie, without resolving anything.
    RefBatch<CCharAttr> attrRefs;
    RefBatch<CColorAttr> fillRefs;
    auto add = [&](uint16_t code, CCharAttr* attr, CColorAttr* fill, bool last) {
        // An end cell inside the text would cut it short; only the last one ends it.
        if (code == CELL_END && !last) return;
        std::unique_ptr<CCharCell> cell(new CCharCell(code, attr, fill, Adopting{}));
        attrRefs.Take(attr);
        fillRefs.Take(fill);
        out.push_back(std::move(cell));
    };
    const bool inPlace = DocVersionOf(ar) >= 7;
    for (int32_t i = 0; i < count;) {
        if (inPlace) {
            const std::span<const uint8_t> in = ar.PeekInPlace();
            const size_t n = std::min(in.size() / kCellRecordBytes, static_cast<size_t>(count - i));
            size_t k = 0;
            for (; k < n; ++k) {
                const uint8_t* b = in.data() + k * kCellRecordBytes;
                if (!attrs.Repeats(RecordAttrIndex(b), RecordFillIndex(b))) break;
                add(RecordCode(b), attrs.LastCharAttr(), attrs.LastFill(),
                    i + static_cast<int32_t>(k) + 1 == count);
            }
            if (k > 0) {
                ar.TakeInPlace(k * kCellRecordBytes);  // shown whole above
                i += static_cast<int32_t>(k);
                continue;
            }
        }
        const Record r = ReadRecord(ar, attrs);
        ++i;
        add(r.code, r.attr, r.fill, i == count);
    }
}

CCharAttr* CellAttrReader::NewCharAttr(int32_t index, platform::FwArchive& ar) {
    CCharAttr* attr = m_table.Resolve<CCharAttr>(index, ar);
    BoundCharAttr(*attr);
    m_attrIndex = index;
    m_attr = attr;
    return attr;
}

CColorAttr* CellAttrReader::NewFill(int32_t index, platform::FwArchive& ar) {
    m_fill = m_table.Resolve<CColorAttr>(index, ar);
    m_fillIndex = index;
    return m_fill;
}

CCharCell* CCharCell::Clone() const {
    auto* cell = new CCharCell(m_code, CloneCopyOf(m_attr.get()), CloneCopyOf(m_fill.get()));
    cell->m_offset = m_offset;
    cell->m_layoutTop = m_layoutTop;
    cell->m_layoutBottom = m_layoutBottom;
    cell->m_glyph = m_glyph;
    cell->m_advance = m_advance;
    cell->m_spacing = m_spacing;
    return cell;
}

void CCharCell::Measure() {
    const int thickness = m_attr->m_nThickness;
    CRect glyph;
    if (GlyphRasterizer* r = CellRasterizer()) {
        GlyphStyleLock lock(*r);
        m_attr->SelectIntoRasterizer();
        r->MeasureGlyph(m_code);
        m_advance = r->GetAdvance();
        r->GetGlyphBox(glyph);
        SetSpacing(m_code == CELL_LINE_END ? m_attr->m_nLineSpacing : r->GetLetterSpacing());
    } else {
        m_advance = 0;
        SetSpacing(m_code == CELL_LINE_END ? m_attr->m_nLineSpacing : m_attr->m_nLetterSpacing);
    }
    glyph.InflateRect(thickness, thickness);
    if (g_options.SoftenFont) {
        ++glyph.right;
        ++glyph.bottom;
    }
    m_glyph = {Narrow(glyph.left), Narrow(glyph.top), Narrow(glyph.right), Narrow(glyph.bottom)};
    TEXTMETRICA tm;
    m_attr->GetTextMetrics(tm);
    m_layoutTop = Narrow(1 - tm.tmAscent);
    m_layoutBottom = Narrow(tm.tmDescent);
}

CRect CCharCell::GetGrownRect() const {
    return m_attr ? m_attr->GetShadowedBounds(GetGlyphBox()) : GetGlyphBox();
}

void CCharCell::Draw(CRenderCanvas& canvas, int x, int y) const {
    const CPoint pen(x + m_offset.x, y + m_offset.y);
    CRect grown = GetGrownRect();
    grown.OffsetRect(pen);
    CArgbSurface& target = canvas.GetImage(0);
    CRect visible;
    if (!visible.IntersectRect(grown, target.GetDirtyRect())) return;
    GlyphRasterizer* r = CellRasterizer();
    if (!r) return;
    GlyphStyleLock lock(*r);
    m_attr->SelectIntoRasterizer();
    const bool soften = g_options.SoftenFont != 0;
    CRect box = GetGlyphBox();
    box.OffsetRect(pen);
    // Masks depend on the work area only through its clipping: an unclipped cell is the
    // same at every pen position, so its masks are kept and painted through where they are.
    // Kept masks stand for a glyph that was found, so the glyph is not looked up for them.
    CellPaintCache& cache = r->GetCellCache();
    GlyphKey glyphKey;
    if (cache.GetBudget() > 0 && CellMasksArePortable(*m_attr) && r->GlyphKeyOf(m_code, glyphKey)) {
        const auto masks = cache.Find(CellKey(glyphKey, *m_attr, soften));
        CRect area = grown;
        area.OffsetRect(-pen.x, -pen.y);
        if (masks && masks->area == area && target.SetWorkRect(grown) &&
            target.GetWorkRect() == grown) {
            PaintBorderShadowMasks(canvas, box, *m_attr, *m_fill, masks->Planes(pen));
            canvas.OweCellMasks(masks, pen);
            return;
        }
    }
    if (!r->RasterizeGlyph(m_code)) return;
    const GreyGlyph glyph = r->GetGreyGlyph();
    if (glyph.box.IsRectEmpty() || !glyph.bits) return;
    const bool whole =
        target.SetWorkRect(grown) && target.GetWorkRect() == grown && CellMasksArePortable(*m_attr);
    const CellPaintKey key = whole ? CellKey(r->GetGlyphKey(), *m_attr, soften) : CellPaintKey{};
    CCoverageMask& body = canvas.GetMask(0);
    const int thickness = m_attr->m_nThickness;
    unsigned written = 1u;
    if (thickness > 0) {
        CCoverageMask& glyphMask = canvas.GetMask(1);
        glyphMask.Fill(0);
        glyphMask.CopyGlyph(glyph, pen);
        body.Dilate(glyphMask, thickness);
        // A hollow character keeps only the grown outline.
        if (m_attr->m_bHollow) body.SubtractSaturate(glyphMask);
        written |= 1u << 1;
    } else {
        body.Fill(0);
        body.CopyGlyph(glyph, pen);
    }
    const PainterMasks painted = BuildBorderShadowMasks(canvas, box, *m_attr, soften);
    if (whole && painted.work && cache.GetBudget() > 0)
        cache.Insert(key, CellMasks::Capture(canvas, grown, pen, written | painted.written,
                                             painted.border, painted.shadow));
    PaintBorderShadowMasks(canvas, box, *m_attr, *m_fill, painted);
}

int CCharCell::ApplyAttrField(CCharAttr* a, int fieldId, int& outWhole) {
    outWhole = 1;
    if (fieldId == ATTR_WHOLE) {
        if (a == m_attr.get()) return 0;
        m_attr.reset(a);
        Measure();
        outWhole = 0;
        return 1;
    }
    if (!CopyField(fieldId, *a, *m_attr, false)) return 0;
    // Copy on write, also when no other cell shares the attribute: undo copies may.
    auto* copy = new CCharAttr(*m_attr);
    CopyField(fieldId, *a, *copy, true);
    copy->InvalidateMetrics();
    m_attr.reset(copy);
    Measure();
    return 1;
}

int CCharCell::SetColorAttr(CColorAttr* fill) {
    if (fill == m_fill.get()) return 0;
    m_fill.reset(fill);
    return 1;
}
