/*
 * Computes the column and row terms of a linear gradient from the angle's sine and cosine scaled
 * by the rectangle's sides, using a truncation that saturates instead of overflowing.
 */
#include "render/linear_gradient.h"

#include <climits>
#include <cmath>
#include <cstdlib>

int TruncateToInt(double v) {
    if (std::isnan(v)) return 0;
    if (v >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (v <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(v);
}

LinearGradientTerms::LinearGradientTerms(int width, int height, int angle)
    : m_width(width), m_height(height), m_reversed(angle < 0) {
    // The constant is 1/180, so t is |angle| in radians; the sign only picks the column direction.
    const double t = std::fabs(static_cast<double>(angle)) * 3.1415926535 * 0.005555555555555556;
    m_s = width * std::sin(t);
    m_c = height * std::cos(t);
}

int LinearGradientTerms::Column(int x) const {
    // For angle 90 (C near 0) and W 10, x 0 gives sel 9 and trunc(9 * 255 / 10) = 229.
    const int sel = m_reversed ? x : m_width - 1 - x;
    // A zero divisor (an angle far outside -90..90) gives no column term.
    const double div = (m_s + m_c) * m_width;
    if (div == 0.0) return 0;
    return TruncateToInt(sel * m_s * 255 / div);
}

int LinearGradientTerms::Row(int y) const {
    const double div = m_height * (m_s + m_c);
    if (div == 0.0) return 0;
    // For angle 0 (S 0) and H 5, y 4 gives trunc(4 * 255 / 5) = 204.
    return TruncateToInt(y * m_c * 255 / div);
}
