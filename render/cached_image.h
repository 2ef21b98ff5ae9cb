// One picture of the picture cache: loaded from its file at construction into 32-bit
// pixels (0xAARRGGBB) with the top row first. A picture that could not be read is empty
// (no pixels, size 0) and stays so.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

class CCachedImage {
public:
    // `fileName` as documents store it (CP949, possibly a Windows path); loads at once.
    explicit CCachedImage(std::string fileName);
    // Loads from bytes already in memory (a picture preview, a package entry).
    CCachedImage(std::string fileName, std::span<const uint8_t> fileBytes);
    virtual ~CCachedImage();
    CCachedImage(const CCachedImage&) = delete;
    CCachedImage& operator=(const CCachedImage&) = delete;

    const std::string& GetFileName() const { return m_fileName; }
    bool IsEmpty() const { return m_pixels.empty(); }
    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    int GetSourceBitsPerPixel() const { return m_sourceBitsPerPixel; }
    // width x height pixels, top row first; null when nothing was loaded.
    const uint32_t* GetPixels() const { return m_pixels.empty() ? nullptr : m_pixels.data(); }
    // width x height alpha bytes, top row first; only for 32-bit sources, else null.
    const uint8_t* GetAlphaPlane() const { return m_alpha.empty() ? nullptr : m_alpha.data(); }

private:
    void Load(std::span<const uint8_t> fileBytes);

    std::string m_fileName;
    int m_width = 0;
    int m_height = 0;
    int m_sourceBitsPerPixel = 0;
    std::vector<uint32_t> m_pixels;
    std::vector<uint8_t> m_alpha;
};
