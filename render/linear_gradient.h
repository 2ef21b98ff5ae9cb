// The column and row terms of a linear gradient over a W x H rectangle at an angle in
// degrees (negative: the reversed direction), shared by the image fill and the mask ramp.
#pragma once

class LinearGradientTerms {
public:
    LinearGradientTerms(int width, int height, int angle);
    // k(x) = trunc(sel(x)*S*255 / ((S+C)*W)), sel = W-1-x (angle >= 0) or x.
    int Column(int x) const;
    // r(y) = trunc(y*C*255 / (H*(S+C))).
    int Row(int y) const;

private:
    int m_width;
    int m_height;
    bool m_reversed;
    double m_s;  // W sin t
    double m_c;  // H cos t
};

// Truncation toward zero that stays defined for NaN (0) and values beyond int (saturated).
int TruncateToInt(double v);
// Palette index of a sum of terms, also for sums below 0 that an out-of-range angle gives.
inline int GradientIndex(int column, int row) {
    return static_cast<int>((static_cast<unsigned>(column) + static_cast<unsigned>(row)) & 255u);
}
