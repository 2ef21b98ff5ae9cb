// Document files built byte by byte from the file layout, for the document tests.
#pragma once

#include <cstdint>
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
    std::vector<Shape> shapes;  // top first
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

inline std::vector<uint8_t> ShapeRecord(const Shape& s, int version) {
    Bytes r;
    r.U8(2).I32(s.x).I32(s.y).I32(0).I32(0).I32(s.w).I32(s.h);
    if (version < 7) r.Fill(16, 0xEE);
    for (uint8_t a : s.attr) r.U8(a);
    r.I32(s.face).I32(s.face).Str("").I32(90);
    r.I32(0xFF000000).I32(0xFF102030).Str(s.texture).I32(0);
    r.I32(0x80000000).I32(0x80000000).Str("").I32(0);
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

}  // namespace docbytes
