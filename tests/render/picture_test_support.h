// Helpers for the picture tests: fixture files, scratch folders, test patterns.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "render/kit_bitmap.h"

namespace picture_test {

inline std::filesystem::path FixturePath(const std::string& name) {
    return std::filesystem::path(TOVIK_TEST_DATA_DIR) / "pictures" / name;
}

inline std::vector<uint8_t> ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

// A fresh folder under the system's temporary folder, removed with its content.
class ScratchDir {
public:
    ScratchDir() {
        std::random_device rd;
        m_path = std::filesystem::temp_directory_path() /
                 ("tovik_pictures_" + std::to_string(rd()) + std::to_string(rd()));
        std::filesystem::create_directories(m_path);
    }
    ~ScratchDir() {
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    const std::filesystem::path& Path() const { return m_path; }
    std::filesystem::path operator/(const std::string& name) const { return m_path / name; }

private:
    std::filesystem::path m_path;
};

// Distinct 0xAARRGGBB values for every pixel, alpha included.
inline uint32_t PatternPixel(int x, int y) {
    return static_cast<uint32_t>((x * 37 + y * 11) & 0xFF) << 24 |
           static_cast<uint32_t>((x * 13) & 0xFF) << 16 |
           static_cast<uint32_t>((y * 29) & 0xFF) << 8 | static_cast<uint32_t>((x ^ y) * 7 & 0xFF);
}

// Top row first.
inline std::vector<uint32_t> Pattern(int w, int h) {
    std::vector<uint32_t> p(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) p[static_cast<size_t>(y) * w + x] = PatternPixel(x, y);
    return p;
}

// A 32-bit kit bitmap holding `pixels` (top row first) in the row order asked for.
inline KitBitmap BitmapOf(const std::vector<uint32_t>& pixels, int w, int h, bool bottomUp) {
    KitBitmap b;
    b.Create(w, h, 32, bottomUp);
    for (int i = 0; i < h; ++i)
        b.WriteRow(bottomUp ? h - 1 - i : i, pixels.data() + static_cast<size_t>(i) * w,
                   static_cast<size_t>(w) * 4);
    return b;
}

// The pixels of a loaded 32-bit bitmap, top row first.
inline std::vector<uint32_t> TopDownPixels(const KitBitmap& b) {
    const int w = b.Width(), h = b.Height();
    std::vector<uint32_t> p(static_cast<size_t>(w) * h);
    for (int i = 0; i < h; ++i)
        b.ReadRow(b.IsBottomUp() ? h - 1 - i : i, p.data() + static_cast<size_t>(i) * w,
                  static_cast<size_t>(w) * 4);
    return p;
}

}  // namespace picture_test
