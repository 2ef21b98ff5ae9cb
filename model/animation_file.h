// The maker's animation file (.wqf): a header, a table of frame offsets and frames of fill,
// colour and pixel records, played straight into the output device's frame memory on
// vertical sync, drawn unchanged or blended over the picture that was there before.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class CFrameBuffer;
using DWORD = uint32_t;

class CAnimationFile {
public:
    static constexpr std::string_view kBanner = "Orvane Sandrel File Version";
    static constexpr int kOffsetTableSize = 10000;
    // The table holds the offsets of frame count + 2 entries.
    static constexpr int kMaxFrames = kOffsetTableSize - 2;
    // The animation area may not exceed the largest frame memory a device has.
    static constexpr int kMaxWidth = 2048;
    static constexpr int kMaxHeight = 2048;
    static constexpr std::string_view kInvalidFile = "Invalid animation file.";

    enum Op : int32_t { OP_FILL = 16, OP_COLOR = 32, OP_PIXELS = 48 };

    CAnimationFile() = default;
    CAnimationFile(const CAnimationFile&) = delete;
    CAnimationFile& operator=(const CAnimationFile&) = delete;

    // Remembers the path and reads the header; false for a foreign or short file.
    bool Open(const std::filesystem::path& path);
    // Stores the play position and reads header, offsets and frames; false (nothing loaded,
    // GetError says why) for a file that cannot be read or whose frames run past its data.
    bool Load(int x, int y);
    // The same from bytes already in memory.
    bool LoadBytes(std::span<const uint8_t> file, int x, int y);
    bool IsLoaded() const { return m_loaded; }
    const std::string& GetError() const { return m_error; }

    // Plays the loaded frames into the device until the last frame or until its output
    // stops; the current output device when none is named.
    void Play();
    void Play(CFrameBuffer& device);

    // Frame 0 (and frame 1, the second field, when interlaced) into width x height pixels.
    bool ReadFirstFrame(std::vector<DWORD>& destination);
    bool ReadFirstFrameBytes(std::span<const uint8_t> file, std::vector<DWORD>& destination);

    // One source pixel over a background pixel, both 0xAARRGGBB.
    static DWORD BlendPixel(DWORD background, DWORD source);

    int GetFrameCount() const { return m_nFrames; }
    int GetWidth() const { return m_nWidth; }
    int GetHeight() const { return m_nHeight; }
    bool IsInterlaced() const { return m_bInterlaced; }
    DWORD GetFillColor() const { return m_fillColor; }

private:
    // Where decoded frames go: rows `pitch` pixels apart, `lines` rows.
    struct Target {
        DWORD* base;
        int pitch;
        int width;  // usable pixels of a row
        int lines;
    };

    bool ReadHeader(class ByteCursor& in);
    bool ReadBody(class ByteCursor& in);
    // Every frame's records lie inside the data block.
    bool CheckFrames() const;
    void Fail(std::string_view why);

    // Decodes the frame at the offset into the target at (x, y); the offset of the next frame.
    size_t DecodeFrame(const Target& target, int x, int y, size_t frame, DWORD fillColor) const;
    size_t DecodeFrameOver(const Target& target, int x, int y, size_t frame) const;
    size_t Decode(const Target& target, int x, int y, size_t frame, DWORD fillColor,
                  bool blend) const;

    std::filesystem::path m_path;
    int m_x = 0;
    int m_y = 0;
    bool m_bInterlaced = true;
    int m_nFrames = 0;
    int m_nWidth = 0;
    int m_nHeight = 0;
    std::array<int32_t, 8> m_headerValues{};
    DWORD m_fillColor = 0;
    uint32_t m_dataSize = 0;
    std::vector<int32_t> m_offsets;
    std::vector<uint8_t> m_data;
    bool m_loaded = false;
    std::vector<DWORD> m_background;  // while blending: the area inside the frame memory
    int m_backX = 0, m_backY = 0, m_backWidth = 0;
    std::string m_error;
};
