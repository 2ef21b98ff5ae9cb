// Many digital lines drawn together as the runs of points they cover. Lines from one start
// point to end points one step apart, with the same long axis and direction, cover on each
// line across that axis one unbroken run: point i of a line whose long extent is M and
// short extent m (signed) lies at the short offset sign(m) x ceil((2|m|i - M) / 2M), which
// moves by at most one, always the same way, from one line to the next (m one apart at the
// same M, or M one apart at the same m).
#pragma once

#include <vector>

#include "playout/wipe_family.h"

struct FanLine {
    CPoint from, to;
};

// Draws as line points exactly the points WalkLine(from, to) gives for every line.
void DrawLinesTogether(const std::vector<FanLine>& lines, WipeSink& sink);

// The short offset of point i (0..M) of a digital line of long extent M >= 0 and signed
// short extent m, |m| <= M.
int LineOffset(int M, int m, int i);
