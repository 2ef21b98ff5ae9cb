// Where the painter finds the pictures of texture fills: the picture cache, unless another
// source is set (pictures made in memory).
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

struct TexturePixels {
    const uint32_t* pixels = nullptr;  // top-down rows of 0xAARRGGBB
    int width = 0;
    int height = 0;
    std::shared_ptr<const void> owner;  // keeps the pixels alive while they are drawn
};

class TextureSource {
public:
    virtual ~TextureSource() = default;
    // False when the picture cannot be had (no pixels are drawn then).
    virtual bool GetTexture(std::string_view path, TexturePixels& out) = 0;
};

// The source set last, or the picture cache when none is set.
TextureSource& GetTextureSource();
void SetTextureSource(TextureSource* source);
