// What a page hands the playout engine to air: the coded strip of a roll or crawl, or the
// full frame of a cut or typing page. The engine owns it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

struct PreparedFrames {
    // Roll/crawl: the coded lines; cut/reveal: a bottom-up frame of DWORD pixels.
    std::unique_ptr<uint8_t[]> pixels;
    // Roll/crawl: the true length of the coded lines; cut/reveal: width * height * 4.
    size_t bytes = 0;
    // Roll/crawl: N; cut/reveal: the frame height; 0 otherwise.
    int lines = 0;
    void Reset() {
        pixels.reset();
        bytes = 0;
        lines = 0;
    }
};
