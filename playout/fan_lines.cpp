#include "playout/fan_lines.h"

#include <algorithm>
#include <cstdlib>

namespace {

struct Shape {
    bool alongX;    // the long axis is x (ties too, as the walk takes them)
    int direction;  // +1 or -1 along the long axis
    int M, m;       // long extent, signed short extent
};

Shape ShapeOf(const FanLine& line) {
    const int dx = line.to.x - line.from.x, dy = line.to.y - line.from.y;
    Shape s;
    s.alongX = std::abs(dx) >= std::abs(dy);
    const int along = s.alongX ? dx : dy;
    s.direction = along < 0 ? -1 : 1;
    s.M = std::abs(along);
    s.m = s.alongX ? dy : dx;
    return s;
}

// A run of lines from one point whose shapes move by one step of M or of m.
class Run {
public:
    explicit Run(const FanLine& first)
        : m_from(first.from), m_first(ShapeOf(first)), m_last(m_first) {}

    // Takes the line when it continues the run (or repeats its last line).
    bool Extend(const FanLine& line) {
        if (line.from.x != m_from.x || line.from.y != m_from.y) return false;
        const Shape s = ShapeOf(line);
        if (s.alongX != m_first.alongX || s.direction != m_first.direction) return false;
        if (s.M == m_last.M && s.m == m_last.m) return true;
        int stepM = s.M - m_last.M, stepm = s.m - m_last.m;
        const bool unit =
            (stepM == 0 && std::abs(stepm) == 1) || (stepm == 0 && std::abs(stepM) == 1);
        if (!unit) return false;
        if (m_count > 1 && (stepM != m_stepM || stepm != m_stepm)) return false;
        m_stepM = stepM;
        m_stepm = stepm;
        m_last = s;
        ++m_count;
        return true;
    }

    void Draw(WipeSink& sink) const {
        const int longest = std::max(m_first.M, m_last.M);
        for (int i = 0; i <= longest; ++i) {
            // The lines that reach point i: all of them when M is the same; those of the
            // longer end when M grows or shrinks along the run.
            Shape a = m_first, b = m_last;
            if (a.M < i) a = Shortened(a, i);
            if (b.M < i) b = Shortened(b, i);
            const int va = LineOffset(a.M, a.m, i), vb = LineOffset(b.M, b.m, i);
            const int low = std::min(va, vb), high = std::max(va, vb);
            const int along = i * m_first.direction;
            if (m_first.alongX)
                sink.LinePoints(CRect(m_from.x + along, m_from.y + low, m_from.x + along + 1,
                                      m_from.y + high + 1));
            else
                sink.LinePoints(CRect(m_from.x + low, m_from.y + along, m_from.x + high + 1,
                                      m_from.y + along + 1));
        }
    }

private:
    // The line of the run with long extent i, for an end of the run shorter than i (the run
    // moves by M at a fixed m, and reaches i).
    Shape Shortened(Shape end, int i) const {
        end.M = i;
        return end;
    }

    CPoint m_from;
    Shape m_first, m_last;
    int m_count = 1, m_stepM = 0, m_stepm = 0;
};

}  // namespace

int LineOffset(int M, int m, int i) {
    if (M <= 0) return 0;
    // The walk steps across after point i when 2|m|(i + 1) - M - 2M y > 0, so y_i is the
    // least y >= 0 with 2M y >= 2|m| i - M.
    const int64_t a = 2 * static_cast<int64_t>(std::abs(m)) * i - M,
                  b = 2 * static_cast<int64_t>(M);
    const int64_t y = a >= 0 ? (a + b - 1) / b : -((-a) / b);
    return static_cast<int>(m < 0 ? -y : y);
}

void DrawLinesTogether(const std::vector<FanLine>& lines, WipeSink& sink) {
    size_t i = 0;
    while (i < lines.size()) {
        Run run(lines[i]);
        ++i;
        while (i < lines.size() && run.Extend(lines[i])) ++i;
        run.Draw(sink);
    }
}
