// Where the painter finds the pictures of texture fills: the picture cache registers itself
// here, so the painter does not depend on how pictures are loaded.
#pragma once

#include <cstdint>
#include <string_view>

struct TexturePixels {
    const uint32_t* pixels = nullptr;  // top-down rows of 0xAARRGGBB
    int width = 0;
    int height = 0;
};

class TextureSource {
public:
    virtual ~TextureSource() = default;
    // False when the picture cannot be had (no pixels are drawn then).
    virtual bool GetTexture(std::string_view path, TexturePixels& out) = 0;
};

TextureSource* GetTextureSource();
void SetTextureSource(TextureSource* source);
