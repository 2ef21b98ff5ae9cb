// The frame formats the transition tests run in: size, board standard, frame-memory lines
// and the frame aspect the iris corrects by.
#pragma once

struct Format {
    const char* name;
    int width, height, standard, lines;
    double aspect;
};

constexpr Format kNtsc{"NTSC", 720, 486, 0, 1024, 0.9};
constexpr Format kPal{"PAL", 720, 576, 1, 1024, 576.0 / 540};
constexpr Format kHd{"HD", 960, 540, 2, 2048, 1.0};
