/*
 * Converts a sibling document held in memory into the bytes of a version-7 document of our format.
 * Convert reads the header and writes ours. For each page it bounds the reader to the page record,
 * reads the thumbnail, transition effect and object records, writes them out and seeks past the
 * record. Object records are first parsed into Object values holding text runs, shapes and fills,
 * then written in reverse order. Values that text attributes depend on are range-checked and throw
 * DravonInvalidFormat, while shape sizes are clamped; m_version, set by ReadHeader, steers the
 * layout of later reads.
 */
#include "model/dravon/dravon_converter.h"

#include <algorithm>
#include <cstdlib>

#include "model/dravon/dravon_codes.h"
#include "model/vexal_doc.h"
#include "platform/byte_stream.h"
#include "platform/cp949.h"
#include "platform/fw_archive.h"
#include "render/dilate_kernel.h"
#include "render/kit_bitmap.h"
#include "render/win_font_records.h"

namespace {

// What the renderer draws sensibly; the sibling's shape records are not checked.
constexpr int kMaxEdge = dilate::kMaxKernelRadius;
// Caps applied in ReadDravonShapeAttr to the shadow distance and the hollow thickness.
constexpr int kMaxShadowDistance = 50;
constexpr int kMaxHollowThickness = 200;
// Thumbnails are stored as 96 to 8224 bytes of run-length code.
constexpr int kMinCodedThumb = 96;
constexpr int kMaxCodedThumb = 8224;

// The sibling keeps transparency in the high byte; ours keeps alpha there.
uint32_t ConvertColor(uint32_t c) {
    // Example: 0x80112233 has transparency 0x80, which becomes alpha 255 - 128 = 0x7F, giving
    // 0x7F112233; transparency 0 gives full alpha 0xFF.
    return (c & 0x00FFFFFF) | ((255 - (c >> 24)) << 24);
}

// A colour set whose two colours match, used for the border and shadow fills.
ColorSet Flat(uint32_t c) {
    ColorSet set;
    set.color1 = set.color2 = c;
    return set;
}

void CheckRange(int value, int low, int high) {
    // Inclusive at both ends.
    if (value < low || value > high) throw DravonInvalidFormat();
}

}  // namespace

void CDravonConverter::ConvertShadowOffset(int dx, int dy, int& direction, int& distance) {
    const int ax = std::abs(dx), ay = std::abs(dy);
    // An axis less than half the other is dropped, snapping the offset to one of eight directions.
    // (3, 10) becomes (0, 10), direction 0 at distance 10, while (-5, -4) keeps both axes and
    // gives direction 5 at distance 5.
    if (2 * ax < ay) dx = 0;
    if (2 * ay < ax) dy = 0;
    distance = std::max(ax, ay);
    const int sx = (dx > 0) - (dx < 0), sy = (dy > 0) - (dy < 0);
    // Clockwise from straight up, y growing upwards.
    static constexpr int kDirection[3][3] = {
        {5, 6, 7},  // dx < 0: dy -, 0, +
        {4, 3, 0},  // dx = 0
        {3, 2, 1},  // dx > 0
    };
    // (0, 0) picks the table's centre, direction 3, with distance 0.
    direction = kDirection[sx + 1][sy + 1];
    if (sx == 0 && sy == 0) distance = 0;
}

std::vector<uint8_t> CDravonConverter::Convert() {
    // Reading the header first sets m_version and rejects a damaged file before anything is
    // written.
    const int pages = ReadHeader();
    platform::MemoryStream stream;
    platform::FwArchive ar(stream, platform::FwArchive::store);
    ar.SetVersion(kTempVersion);
    WriteHeader(ar, pages);
    for (int i = 0; i < pages; ++i) ConvertPage(ar);
    // Flush pushes buffered archive data into the stream before its bytes are taken.
    ar.Flush();
    return stream.TakeBytes();
}

int CDravonConverter::ReadHeader() {
    const uint16_t version = m_in.U16();
    // Versions above 10 are rejected, and so are negative page counts; 0 pages yields a document
    // with only a header.
    if (version > kMaxVersion) throw DravonInvalidFormat();
    m_version = version;
    const int16_t pages = m_in.I16();
    if (pages < 0) throw DravonInvalidFormat();
    return pages;
}

void CDravonConverter::WriteHeader(platform::FwArchive& ar, int pages) {
    ar.WriteString(CVexalDoc::kSignature);
    ar.WriteInt(CVexalDoc::kMagic);
    ar.WriteInt(CVexalDoc::kVersionBias + kTempVersion);
    // One face record; the reader skips the table.
    LogFontBytes face{};
    const std::string name = platform::cp949::FromUtf8("바탕").value_or("");
    // The face name goes at byte 24 of an otherwise zeroed record.
    std::copy(name.begin(), name.end(), face.begin() + 24);
    ar.WriteInt(1);
    ar.WriteRaw(face.data(), face.size());
    ar.WriteInt(pages);
}

void CDravonConverter::ConvertPage(platform::FwArchive& ar) {
    const int32_t length = m_in.I32();
    // The record must lie inside the file, and what it holds inside the record.
    if (length < 0 || static_cast<size_t>(length) > m_in.Left()) throw DravonInvalidFormat();
    // Saved so the whole-file end can be restored after the record, since Limit narrows it.
    const size_t fileEnd = m_in.End();
    const size_t end = m_in.Pos() + static_cast<size_t>(length);
    m_in.Limit(end);

    bool present = false;
    const Thumbnail image = ReadDravonThumbnail(present);
    const CPageEffect effect = ReadDravonEffect();
    const std::vector<Object> objects = ReadObjects();

    // Seven effect fields in fixed order come first, then the thumbnail, the objects and a 0 byte
    // that ends the page.
    for (int32_t v : {effect.type, effect.inEffect, effect.inSpeed, effect.hold, effect.outEffect,
                      effect.outSpeed, effect.extra})
        ar.WriteInt(v);
    if (present) {
        const std::vector<uint8_t> thumb = ScaleDravonThumbnail(image);
        ar.WriteRaw(thumb.data(), thumb.size());
    } else {
        const std::vector<uint8_t> black(kThumbBytes, 0);
        ar.WriteRaw(black.data(), black.size());
    }
    WriteObjects(ar, objects);
    ar.WriteByte(0);

    // Restores the file's end and jumps to the record's end, skipping anything the object loop
    // left unread.
    m_in.Unlimit(fileEnd);
    m_in.SeekTo(end);
}

CPageEffect CDravonConverter::ReadDravonEffect() {
    int type = m_in.U8();
    const int in = m_in.I16(), out = m_in.I16();
    int inSpeed = m_in.I16(), outSpeed = m_in.I16();
    for (int code : {in, out}) {
        if (code < 0) throw DravonInvalidFormat();
        // Version 1 accepts codes 0 to 59; later versions accept any non-negative code outside 135
        // to 198.
        if (m_version == 1 ? code > 59 : (code >= 135 && code <= 198)) throw DravonInvalidFormat();
    }
    // An unknown type or a speed outside 1 to 8 resets the whole effect to a cut at speed 5.
    if (type > PAGE_REVEAL || inSpeed < 1 || inSpeed > 8 || outSpeed < 1 || outSpeed > 8) {
        type = PAGE_CUT;
        inSpeed = outSpeed = 5;
    }
    CPageEffect effect;
    effect.type = type;
    effect.inEffect = 0;
    // Speeds 1 to 8 map to 70 down to 0, so the default 5 gives 30.
    effect.inSpeed = (8 - inSpeed) * 10;
    effect.hold = 30;
    // Only roll and crawl get an out effect of 1.
    effect.outEffect = type == PAGE_ROLL || type == PAGE_CRAWL ? 1 : 0;
    effect.outSpeed = (8 - outSpeed) * 10;
    effect.extra = 0;
    return effect;
}

CDravonConverter::Thumbnail CDravonConverter::ReadDravonThumbnail(bool& present) {
    Thumbnail image{};
    // Version 1 has no thumbnail, version 2 stores 64 x 64 raw little-endian pixels, and later
    // versions store them run-length coded.
    present = m_version >= 2;
    if (m_version == 1) return image;
    if (m_version == 2) {
        const uint8_t* raw = m_in.Take(sizeof image);
        for (size_t i = 0; i < image.size(); ++i)
            image[i] = static_cast<uint16_t>(raw[2 * i] | raw[2 * i + 1] << 8);
        return image;
    }
    // The coded length is a signed 16-bit count, checked to 96..8224 before its bytes are taken.
    const int n = m_in.I16();
    CheckRange(n, kMinCodedThumb, kMaxCodedThumb);
    const uint8_t* code = m_in.Take(static_cast<size_t>(n));
    // Runs end where the code or the picture does; missing pixels stay 0.
    size_t at = 0, pixel = 0;
    auto next = [&](uint16_t& value) {
        if (at + 2 > size_t(n)) return false;
        value = static_cast<uint16_t>(code[at] | code[at + 1] << 8);
        at += 2;
        return true;
    };
    while (at < size_t(n) && pixel < image.size()) {
        const uint8_t control = code[at++];
        uint16_t value = 0;
        // With the high bit set, one value is repeated (control & 0x7F) + 1 times, so 0x83 gives 4
        // pixels. Otherwise control + 1 literal values follow, so 0x02 reads 3.
        if (control & 0x80) {
            // A repeat with no value left ends decoding; a literal run stops at the first missing
            // value.
            if (!next(value)) break;
            for (int i = 0; i <= (control & 0x7F) && pixel < image.size(); ++i)
                image[pixel++] = value;
        } else {
            for (int i = 0; i <= control && pixel < image.size() && next(value); ++i)
                image[pixel++] = value;
        }
    }
    return image;
}

std::vector<uint8_t> CDravonConverter::ScaleDravonThumbnail(const Thumbnail& image) {
    std::vector<uint8_t> out(kThumbBytes, 0);
    KitBitmap bitmap;
    // Any bitmap failure yields the zero-filled thumbnail rather than an error.
    if (!bitmap.Create(kThumbSide, kThumbSide, 16)) return out;
    // Image row k becomes bitmap row 63 - k.
    for (int k = 0; k < kThumbSide; ++k)
        bitmap.WriteRow(kThumbSide - 1 - k, &image[size_t(k) * kThumbSide], kThumbSide * 2);
    // The output is 120 x 90 pixels at 2 bytes each, 240 bytes per row, which fills kThumbBytes
    // exactly.
    if (!bitmap.Resize(120, 90)) return out;
    for (int row = 0; row < 90; ++row) bitmap.ReadRow(row, &out[size_t(row) * 240], 240);
    return out;
}

std::vector<CDravonConverter::Object> CDravonConverter::ReadObjects() {
    std::vector<Object> objects;
    // The page record bounds the stream; a type without a body ends it.
    while (m_in.Left() > 0) {
        const int type = m_in.U8();
        // Types 1 to 5 are objects; any other byte ends the list, and ConvertPage then skips the
        // rest of the record.
        if (type < 1 || type > 5) break;
        Object object;
        ReadBase(object);
        switch (type) {
            case 1:
                object.kind = OBJ_TEXT;
                ReadText(object);
                // continue skips push_back, so a text record without characters adds no object and
                // uses no attribute pair.
                if (object.runs.empty()) continue;  // no character: no object
                break;
            case 2:
                object.kind = OBJ_SHAPE;
                ReadDravonShapeAttr(object.shape, object.colors);
                break;
            case 3: {
                object.kind = OBJ_SHAPE;
                // The texture path comes first, then 4 skipped bytes, then an ordinary shape
                // record.
                const std::string texture = m_in.String80();
                m_in.Skip(4);
                ReadDravonShapeAttr(object.shape, object.colors);
                // A texture box is a filled rectangle with the texture on its face.
                const CShapeAttr& s = object.shape;
                // The form becomes a rectangle while every other shape value is kept.
                object.shape.Set(CShapeAttr::kRectangle, s.m_nThickness, s.m_nBorderWidth,
                                 s.m_nBorderKind, s.m_nShadowDensity, s.m_nShadowKind,
                                 s.m_nShadowDirection, s.m_nShadowDistance);
                object.colors.GetColorSet(CColorAttr::kFace).SetPath(texture);
                break;
            }
            case 4:
                object.kind = OBJ_PICTURE;
                object.path = m_in.String80();
                // Pictures of versions 1 to 6 end in a short fill record; later ones carry a full
                // shape record that is read and dropped.
                if (m_version >= 1 && m_version <= 6) {
                    ReadShortFill();
                } else {
                    CShapeAttr unused;
                    CColorAttr unusedFill;
                    ReadDravonShapeAttr(unused, unusedFill);
                }
                break;
            case 5:
                object.kind = OBJ_BACK_PICTURE;
                object.path = m_in.String80();
                break;
        }
        objects.push_back(std::move(object));
    }
    return objects;
}

void CDravonConverter::ReadBase(Object& object) {
    // Rectangle A: left, bottom, right, top with y growing upwards; B and a byte follow.
    const int left = ConvertX(m_in.I16()), bottom = ConvertY(m_in.I16());
    const int right = ConvertX(m_in.I16()), top = ConvertY(m_in.I16());
    // Skips rectangle B and the byte after it.
    m_in.Skip(9);
    // An inverted rectangle is taken the right way round.
    const int x0 = std::min(left, right), x1 = std::max(left, right);
    const int y0 = std::min(top, bottom), y1 = std::max(top, bottom);
    object.pos = CPoint(x0, y0);
    // The frame holds the extent less 1: x from 100 to 150 gives right 49.
    object.frame = CRect(0, 0, x1 - x0 - 1, y1 - y0 - 1);
}

void CDravonConverter::ReadText(Object& object) {
    const int length = m_in.I16();
    if (length < 0) throw DravonInvalidFormat();
    // The text block's end is fixed by its length. An attribute record that reads past it is
    // caught by the final check, since the loop only tests Pos against end.
    const size_t end = m_in.Pos() + static_cast<size_t>(length);
    if (end > m_in.End()) throw DravonInvalidFormat();
    bool haveAttr = false, attrUsed = false;
    CCharAttr attr;
    CColorAttr fill;
    while (m_in.Pos() < end) {
        const uint16_t code = m_in.U16();
        // Code 0 starts a new attribute record, and the next character opens a run with it;
        // consecutive records leave only the last in effect.
        if (code == 0) {
            ReadDravonTextAttr(attr, fill);
            haveAttr = true;
            attrUsed = false;
            continue;
        }
        // A character needs the attributes it is drawn with.
        if (!haveAttr) throw DravonInvalidFormat();
        if (!attrUsed) {
            object.runs.push_back(TextRun{attr, fill, {}});
            attrUsed = true;
        }
        // Each code is converted to code page 949 as it is stored.
        object.runs.back().codes.push_back(ConvertDravonCharCode(code, m_version));
    }
    if (m_in.Pos() != end) throw DravonInvalidFormat();
}

CDravonConverter::Colors CDravonConverter::ReadColors() {
    Colors colors;
    // Version 10 and later store a fill kind and five face colours. Earlier versions store two
    // colours, with kind 1 when they are equal and 2 otherwise, and repeat the second into slots 3
    // to 5.
    if (m_version >= 10) {
        colors.kind = m_in.U8();
        for (uint32_t& c : colors.face) c = m_in.U32();
    } else {
        colors.face[0] = m_in.U32();
        colors.face[1] = m_in.U32();
        colors.kind = colors.face[0] == colors.face[1] ? 1 : 2;
        colors.face[2] = colors.face[3] = colors.face[4] = colors.face[1];
    }
    colors.border = m_in.U32();
    colors.shadow = m_in.U32();
    return colors;
}

CColorAttr CDravonConverter::MakeFills(const Colors& colors) {
    // The fill kind names the face's second colour; kind 1 gives a flat face.
    const int kind = std::clamp(colors.kind, 1, 5);
    ColorSet face;
    face.color1 = ConvertColor(colors.face[0]);
    face.color2 = ConvertColor(colors.face[kind - 1]);
    CColorAttr fills;
    fills.SetAll(face, Flat(ConvertColor(colors.border)), Flat(ConvertColor(colors.shadow)));
    return fills;
}

void CDravonConverter::ReadDravonTextAttr(CCharAttr& attr, CColorAttr& fill) {
    const bool v1 = m_version == 1;
    const int fontCode = m_in.U8();
    m_in.Skip(4);
    const int height = m_in.I16(), width = m_in.I16(), angle = m_in.I16(), slant = m_in.I16();
    CheckRange(height, 12, 400);
    CheckRange(width, -200, 200);
    CheckRange(angle, -180, 180);
    CheckRange(slant, -45, 45);
    const Colors colors = ReadColors();
    if (m_version >= 10) CheckRange(colors.kind, 1, 5);
    // Version 1 stores the border width and the shadow offsets as 16-bit values.
    const int borderWidth = v1 ? m_in.I16() : m_in.U8();
    CheckRange(borderWidth, 0, 8);
    // Before version 2 the density copies the border width and both kinds stay 0.
    int density = borderWidth, borderKind = 0, shadowKind = 0;
    if (m_version >= 2) {
        density = m_in.U8();
        borderKind = m_in.U8();
        shadowKind = m_in.U8();
    }
    CheckRange(density, 0, 8);
    const int dx = v1 ? m_in.I16() : m_in.I8();
    const int dy = v1 ? m_in.I16() : m_in.I8();
    CheckRange(dx, -50, 50);
    CheckRange(dy, -50, 50);
    const int spacing = m_in.I16();
    CheckRange(spacing, -100, 100);
    int direction = 0, distance = 0;
    ConvertShadowOffset(dx, dy, direction, distance);
    // Every value is checked above and drawn as it is: a width of 0 or below gives characters
    // without width, so it is kept as read.
    attr.Set(DravonFontId(fontCode, m_version), 0, slant >= 4 ? 1 : 0, 0, height, width, 0, 8,
             spacing * 720 / 512, borderWidth, borderKind, density, shadowKind, direction,
             distance);
    fill = MakeFills(colors);
}

void CDravonConverter::ReadDravonShapeAttr(CShapeAttr& attr, CColorAttr& fill) {
    const bool v1 = m_version == 1;
    const int form = m_in.U8();
    const Colors colors = ReadColors();
    // Version 1 reads these as 16-bit values and keeps only the low byte.
    const int thickness = ReadSmall(v1);
    const int borderWidth = ReadSmall(v1);
    int density = borderWidth, borderKind = 0, shadowKind = 0;
    if (m_version >= 7) {
        density = m_in.U8();
        borderKind = m_in.U8();
        shadowKind = m_in.U8();
    }
    const int dx = ReadSignedSmall(v1), dy = ReadSignedSmall(v1);
    // Version 1 and versions 8 onward carry one extra byte here.
    if (m_version >= 8 || v1) m_in.Skip(1);
    int direction = 0, distance = 0;
    ConvertShadowOffset(dx, dy, direction, distance);
    // Unchecked in the file: sizes are brought into what the renderer draws. The border kind
    // stays as read (every kind but the soft one is drawn hard), and a thickness of 0 too.
    attr.Set(form <= CShapeAttr::kHollowEllipse ? form : CShapeAttr::kRectangle,
             std::min(thickness, kMaxHollowThickness), std::min(borderWidth, kMaxEdge), borderKind,
             std::min(density, kMaxEdge), shadowKind, direction,
             std::min(distance, kMaxShadowDistance));
    fill = MakeFills(colors);
}

void CDravonConverter::ReadShortFill() {
    // Skips 8 bytes, then checks a width of 0 to 8 and two offsets of -50 to 50 without keeping
    // them.
    m_in.Skip(8);
    CheckRange(m_in.U8(), 0, 8);
    CheckRange(m_in.I8(), -50, 50);
    CheckRange(m_in.I8(), -50, 50);
}

void CDravonConverter::WriteObjects(platform::FwArchive& ar, const std::vector<Object>& objects) {
    // Pairs run 0-1, 2-3 and so on across every text object of the page, one pair per run.
    int pair = 0;  // attribute index pairs (k, k + 1), counted over the page
    // Later records lie above earlier ones in our stream: written in reverse.
    for (auto it = objects.rbegin(); it != objects.rend(); ++it) {
        const Object& o = *it;
        ar.WriteByte(static_cast<uint8_t>(o.kind));
        CPoint pos = o.pos;
        CRect frame = o.frame;
        if (o.kind == OBJ_TEXT) {
            // The text's base line: (height - 1) - (height - 1) / 5 below the box's top.
            const int h = frame.bottom;
            pos.y = pos.y - h / 5 + h;
            frame = CRect(0, -h, frame.right, 0);
        }
        for (int32_t v : {pos.x, pos.y, frame.left, frame.top, frame.right, frame.bottom})
            ar.WriteInt(v);
        switch (o.kind) {
            case OBJ_TEXT: {
                size_t cells = 1;
                // One cell per character, plus the end cell.
                for (const TextRun& run : o.runs) cells += run.codes.size();
                ar.WriteInt(0);  // left aligned
                ar.WriteInt(static_cast<int32_t>(cells));
                for (const TextRun& run : o.runs) {
                    const int k = pair;
                    pair += 2;
                    for (size_t i = 0; i < run.codes.size(); ++i) {
                        ar.WriteWord(run.codes[i]);
                        ar.WriteInt(k);
                        ar.WriteInt(k + 1);
                        // The attribute and fill records follow only the run's first cell; later
                        // cells refer to them through the pair.
                        if (i == 0) {
                            CCharAttr(run.attr).Serialize(ar);
                            CColorAttr(run.fill).Serialize(ar);
                        }
                    }
                }
                // The end cell takes the last record's pair.
                ar.WriteWord(0);
                // ReadObjects drops text without runs, so pair is at least 2 here.
                ar.WriteInt(pair - 2);
                ar.WriteInt(pair - 1);
                break;
            }
            case OBJ_SHAPE:
                CShapeAttr(o.shape).Serialize(ar);
                CColorAttr(o.colors).Serialize(ar);
                break;
            default:
                ar.WriteString(o.path);
                break;
        }
    }
}
