// A plain, slow model of the object painter written straight from the pixel formulas, so
// that painter tests compare against numbers the code under test did not produce.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/geometry.h"
#include "render/color_attr.h"
#include "render/edge_shadow_attr.h"

namespace painterref {

struct Image {
    CRect rect;  // logical
    std::vector<uint32_t> px;
    Image() = default;
    explicit Image(const CRect& r, uint32_t fill = 0)
        : rect(r), px(size_t(r.Width()) * r.Height(), fill) {}
    bool In(int x, int y) const { return rect.PtInRect({x, y}); }
    uint32_t& At(int x, int y) { return px[size_t(y - rect.top) * rect.Width() + x - rect.left]; }
    uint32_t At(int x, int y) const {
        return px[size_t(y - rect.top) * rect.Width() + x - rect.left];
    }
};

struct Mask {
    CRect rect;  // logical: the image grown by the margin
    std::vector<int> v;
    Mask() = default;
    explicit Mask(const CRect& r) : rect(r), v(size_t(r.Width()) * r.Height(), 0) {}
    int& At(int x, int y) { return v[size_t(y - rect.top) * rect.Width() + x - rect.left]; }
    int At(int x, int y) const { return v[size_t(y - rect.top) * rect.Width() + x - rect.left]; }
};

struct Tile {
    int width = 0, height = 0;
    std::vector<uint32_t> px;  // top-down
};

// Colour operators.
uint32_t BlendArgb(uint32_t a, uint32_t b, int w);
uint32_t AlphaOver(uint32_t src, uint32_t dst, int op);
uint32_t MaskOver(uint32_t s, uint32_t dst, int m);
uint32_t FullOver(uint32_t s, uint32_t dst);
uint32_t ImageOver(uint32_t s, uint32_t dst);

struct PaintInput {
    Image image0;  // target, whole image as clip
    CSize margin;
    Mask mask0;
    CRect body;
    const CEdgeShadowAttr* attr = nullptr;
    const CColorAttr* colors = nullptr;
    bool soften = false;
    bool softenSetting = false;
    std::map<std::string, Tile> textures;
};

// Returns image 0 after painting.
Image Paint(const PaintInput& in);

}  // namespace painterref
