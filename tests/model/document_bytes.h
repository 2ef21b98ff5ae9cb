// Document files built byte by byte from the file layout, for the document tests.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/byte_stream.h"
#include "platform/fw_archive.h"
#include "render/font_list.h"

namespace docbytes {

class Bytes {
public:
    Bytes& I32(int32_t v) {
        for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(uint32_t(v) >> (8 * i)));
        return *this;
    }
    Bytes& U8(uint8_t v) {
        b.push_back(v);
        return *this;
    }
    Bytes& U16(uint16_t v) { return U8(static_cast<uint8_t>(v)).U8(static_cast<uint8_t>(v >> 8)); }
    Bytes& Str(const std::string& s) {
        b.push_back(static_cast<uint8_t>(s.size()));
        b.insert(b.end(), s.begin(), s.end());
        return *this;
    }
    Bytes& Add(const std::vector<uint8_t>& more) {
        b.insert(b.end(), more.begin(), more.end());
        return *this;
    }
    Bytes& Fill(size_t n, uint8_t v) {
        b.insert(b.end(), n, v);
        return *this;
    }
    std::vector<uint8_t> b;
};

struct Shape {
    int32_t x, y, w, h;
    uint8_t attr[8];  // form, thickness, border width and kind, shadow density, kind,
                      // direction, distance
    uint32_t face;
    std::string texture;  // of the border fill
};

struct Page {
    int32_t effect[7];  // type, in, in-speed, hold, out, out-speed, extra
    uint16_t thumbSeed;
    std::vector<Shape> shapes;                       // top first
    std::vector<std::vector<uint8_t>> objects = {};  // further records after the shapes
};

struct Doc {
    int version = 13;
    std::vector<uint8_t> fontTable;    // whole record, count included
    std::vector<uint8_t> channels;     // versions 12 on
    int32_t run[5] = {0, 0, 0, 1, 0};  // versions 10 on
    std::vector<Page> pages;
};

// Thumbnail cell i of a seed: RGB555, bit 15 clear.
inline uint16_t ThumbCell(uint16_t seed, int i) {
    return static_cast<uint16_t>((seed * 31 + i * 7) & 0x7FFF);
}

inline constexpr int kThumbCells = 120 * 90;
inline const std::string kSignature = "Orvane Media, Inc. Miravelltone Tovik\n";

inline std::vector<uint8_t> Header(int version, int32_t magic = 710920) {
    Bytes r;
    r.Str(kSignature).I32(magic).I32(1234567890 + version);
    return r.b;
}

// A font table of two records of another machine (skipped by readers).
inline std::vector<uint8_t> ForeignFontTable() {
    Bytes r;
    r.I32(2).Fill(60, 0x41).Fill(60, 0x5A);
    return r.b;
}

// The font table this program writes.
inline std::vector<uint8_t> OwnFontTable() {
    platform::MemoryStream stream;
    platform::FwArchive ar(stream, platform::FwArchive::store);
    g_fontList.Serialize(ar);
    return stream.Bytes();
}

// Object base: position, frame at (0, 0), and the rectangle that documents before version 7
// carry after it.
inline std::vector<uint8_t> BaseRecord(int32_t x, int32_t y, int32_t w, int32_t h, int version) {
    Bytes r;
    r.I32(x).I32(y).I32(0).I32(0).I32(w).I32(h);
    if (version < 7) r.Fill(16, 0xEE);
    return r.b;
}

inline std::vector<uint8_t> ShapeRecord(const Shape& s, int version) {
    Bytes r;
    r.U8(2).Add(BaseRecord(s.x, s.y, s.w, s.h, version));
    for (uint8_t a : s.attr) r.U8(a);
    r.I32(s.face).I32(s.face).Str("").I32(90);
    r.I32(0xFF000000).I32(0xFF102030).Str(s.texture).I32(0);
    r.I32(0x80000000).I32(0x80000000).Str("").I32(0);
    return r.b;
}

struct CharLook {
    uint32_t font;
    uint8_t bold, italic, hollow;
    int32_t height, width;
    uint8_t thickness;
    int32_t lineSpacing, letterSpacing;
    uint8_t edge[6];  // border width and kind, shadow density, kind, direction, distance
};

inline std::vector<uint8_t> CharAttrRecord(const CharLook& a) {
    Bytes r;
    r.I32(static_cast<int32_t>(a.font)).U8(a.bold).U8(a.italic).U8(a.hollow);
    r.I32(a.height).I32(a.width).U8(a.thickness).I32(a.lineSpacing).I32(a.letterSpacing);
    for (uint8_t e : a.edge) r.U8(e);
    return r.b;
}

struct Fill {
    uint32_t color1, color2;
    std::string path;
    int32_t angle;
};

// Face, border and shadow.
inline std::vector<uint8_t> ColorAttrRecord(const Fill (&fills)[3]) {
    Bytes r;
    for (const Fill& f : fills)
        r.I32(int32_t(f.color1)).I32(int32_t(f.color2)).Str(f.path).I32(f.angle);
    return r.b;
}

// One cell: code, the 40 measuring bytes of documents before version 7, both attribute
// indices, then the records of the attributes new in the stream.
inline std::vector<uint8_t> CellRecord(uint16_t code, int32_t attr, int32_t fill, int version,
                                       const std::vector<uint8_t>& newRecords = {}) {
    Bytes r;
    r.U16(code);
    if (version < 7) r.Fill(40, 0xCD);
    r.I32(attr).I32(fill).Add(newRecords);
    return r.b;
}

struct Text {
    int32_t x, y, w, h;
    int32_t alignment;
    std::vector<std::vector<uint8_t>> cells;  // end cell included
    std::optional<int32_t> count = {};        // stored cell count, when not the cells'
};

// Text record without its type byte.
inline std::vector<uint8_t> TextBody(const Text& t, int version) {
    Bytes r;
    r.Add(BaseRecord(t.x, t.y, t.w, t.h, version)).I32(t.alignment);
    r.I32(t.count.value_or(static_cast<int32_t>(t.cells.size())));
    for (const auto& c : t.cells) r.Add(c);
    return r.b;
}

inline std::vector<uint8_t> TextRecord(const Text& t, int version) {
    return Bytes().U8(1).Add(TextBody(t, version)).b;
}

struct Clock {
    uint8_t type;  // 6 clock, 7 resident clock
    Text text;
    int32_t mode;        // versions 11 on
    std::string format;  // versions 11 on
    int32_t preset;      // versions up to 10
    int32_t limit, start, end;
};

inline std::vector<uint8_t> ClockRecord(const Clock& c, int version) {
    Bytes r;
    r.U8(c.type).Add(TextBody(c.text, version));
    if (version >= 11)
        r.I32(c.mode).Str(c.format);
    else
        r.I32(c.preset);
    r.I32(c.limit).I32(c.start).I32(c.end);
    return r.b;
}

struct Image {
    uint8_t type;  // 3 image, 4 background image, 5 animation
    int32_t x, y, w, h;
    std::string path;
    int32_t transparency;  // versions 13 on
};

inline std::vector<uint8_t> ImageRecord(const Image& i, int version) {
    Bytes r;
    r.U8(i.type).Add(BaseRecord(i.x, i.y, i.w, i.h, version)).Str(i.path);
    if (version >= 13) r.I32(i.transparency);
    return r.b;
}

inline std::vector<uint8_t> PageRecord(const Page& p, int version) {
    Bytes r;
    for (int32_t v : p.effect) r.I32(v);
    if (version >= 3) {
        for (int i = 0; i < kThumbCells; ++i) {
            const uint16_t c = ThumbCell(p.thumbSeed, i);
            r.U8(static_cast<uint8_t>(c)).U8(static_cast<uint8_t>(c >> 8));
        }
    }
    for (const Shape& s : p.shapes) r.Add(ShapeRecord(s, version));
    for (const auto& o : p.objects) r.Add(o);
    r.U8(0);
    return r.b;
}

inline std::vector<uint8_t> DocumentFile(const Doc& d) {
    Bytes r;
    r.Add(Header(d.version)).Add(d.fontTable);
    if (d.version >= 12) r.Add(d.channels);
    if (d.version >= 10)
        for (int32_t v : d.run) r.I32(v);
    r.I32(static_cast<int32_t>(d.pages.size()));
    for (const Page& p : d.pages) r.Add(PageRecord(p, d.version));
    return r.b;
}

// A character look and two sets of fills the document tests write and expect back.
inline const CharLook kLookA{0x12345678, 1, 0, 0, 40, 90, 2, 6, -1, {3, 1, 2, 1, 3, 4}};
inline const Fill kFillA[3] = {{0xFFFFFFFF, 0xFFFFFFFF, "", 0},
                               {0xFF0000FF, 0xFF00FF00, "", 45},
                               {0x80000000, 0x80000000, "", 0}};

// A version-13 page of one text of `cells` characters sharing one look: every cell after the
// first takes the ten bytes of its code and indices.
inline std::vector<uint8_t> LongTextPageRecord(int32_t cells) {
    constexpr int kVersion = 13;
    Text text{10, 100, 600, 40, 0, {}};
    text.cells.reserve(static_cast<size_t>(cells));
    text.cells.push_back(CellRecord(
        'A', 0, 1, kVersion, Bytes().Add(CharAttrRecord(kLookA)).Add(ColorAttrRecord(kFillA)).b));
    while (text.cells.size() + 1 < static_cast<size_t>(cells))
        text.cells.push_back(CellRecord('A', 0, 1, kVersion));
    text.cells.push_back(CellRecord(0, 0, 1, kVersion));
    return PageRecord({{0, 0, 10, 30, 0, 10, 0}, 1, {}, {TextRecord(text, kVersion)}}, kVersion);
}
inline const Fill kFillB[3] = {{0xFF112233, 0xFF112233, "tex\\gold.bmp", -30},
                               {0xFF000000, 0xFF000000, "", 0},
                               {0x40102030, 0x40102030, "", 90}};

}  // namespace docbytes
