// One conversion of a sibling document into the bytes of a version-7 document.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "model/dravon/dravon_reader.h"
#include "model/page_effect.h"
#include "platform/geometry.h"
#include "render/char_attr.h"
#include "render/color_attr.h"
#include "render/shape_attr.h"

namespace platform {
class FwArchive;
}

class CDravonConverter {
public:
    static constexpr int kMaxVersion = 10;
    static constexpr int kThumbSide = 64;
    static constexpr int kThumbBytes = 120 * 90 * 2;
    // Where the document's y axis starts in the sibling's upward units.
    static constexpr int kYOrigin = 32229;
    static constexpr int32_t kTempVersion = 7;

    explicit CDravonConverter(std::span<const uint8_t> input) : m_in(input) {}

    // The temporary document's bytes; throws DravonInvalidFormat.
    std::vector<uint8_t> Convert();

    // (dx, dy) with y growing upwards as one of eight directions and a distance.
    static void ConvertShadowOffset(int dx, int dy, int& direction, int& distance);
    // x x 1.40625 truncated, y from the top; each kept as a 16-bit value.
    static int ConvertX(int x) { return static_cast<int16_t>(x * 45 / 32); }
    static int ConvertY(int y) { return static_cast<int16_t>(kYOrigin - y); }

private:
    // Characters that share one attribute record.
    struct TextRun {
        CCharAttr attr;
        CColorAttr fill;
        std::vector<uint16_t> codes;
    };
    enum ObjectKind { OBJ_TEXT = 1, OBJ_SHAPE = 2, OBJ_PICTURE = 3, OBJ_BACK_PICTURE = 4 };
    struct Object {
        int kind = OBJ_TEXT;
        CPoint pos;
        CRect frame;
        std::vector<TextRun> runs;
        CShapeAttr shape;
        CColorAttr colors;
        std::string path;
    };
    // A record's colours before they become fills.
    struct Colors {
        int kind = 1;
        uint32_t face[5] = {};
        uint32_t border = 0;
        uint32_t shadow = 0;
    };
    using Thumbnail = std::array<uint16_t, kThumbSide * kThumbSide>;

    int ReadHeader();
    void WriteHeader(platform::FwArchive& ar, int pages);
    void ConvertPage(platform::FwArchive& ar);
    CPageEffect ReadDravonEffect();
    Thumbnail ReadDravonThumbnail(bool& present);
    static std::vector<uint8_t> ScaleDravonThumbnail(const Thumbnail& image);
    std::vector<Object> ReadObjects();
    void WriteObjects(platform::FwArchive& ar, const std::vector<Object>& objects);
    void ReadBase(Object& object);
    void ReadText(Object& object);
    void ReadDravonTextAttr(CCharAttr& attr, CColorAttr& fill);
    void ReadDravonShapeAttr(CShapeAttr& attr, CColorAttr& fill);
    void ReadShortFill();
    Colors ReadColors();
    static CColorAttr MakeFills(const Colors& colors);
    int ReadSmall(bool wide) { return wide ? static_cast<uint8_t>(m_in.I16()) : m_in.U8(); }
    int ReadSignedSmall(bool wide) { return wide ? static_cast<int8_t>(m_in.I16()) : m_in.I8(); }

    CDravonReader m_in;
    int m_version = 0;
};
