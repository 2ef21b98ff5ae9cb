// The colour-bar pictures that the capture board's patterns 1 to 3 draw: read from the
// pattern folder, and made there from the computed bars when a file is missing, so that a
// fresh machine draws bars and an operator can still replace a picture with their own.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

struct PatternPicture {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;  // ARGB, top row first
};

// The computed colour bars of pattern 1, 2 or 3 at w x h.
PatternPicture MakeBarsPicture(int pattern, int w, int h);
// The picture in the file, or nothing when it is missing or not a picture.
std::optional<PatternPicture> LoadPatternPicture(const std::filesystem::path& file);
// The picture of the pattern from the folder; when its file is missing, the computed bars at
// w x h, stored into the folder as that file (a folder that cannot be written only keeps
// the picture from being stored). Nothing for a file that exists but does not load.
std::optional<PatternPicture> PatternPictureFor(const std::filesystem::path& folder, int pattern,
                                                bool pal, int w, int h);
