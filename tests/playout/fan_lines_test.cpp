// Lines drawn together against the same lines walked one by one: the same points for fans
// from one point to ends one step apart along every direction and axis, across the axes,
// through the diagonals, with repeated ends and turns, and for lines that share nothing.
#include "playout/fan_lines.h"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <utility>
#include <vector>

#include "playout/grid_sink.h"

namespace {

using Points = std::set<std::pair<int, int>>;

// Collects drawn points into a set, so order and repeats do not matter; lines are walked with
// WalkLine, and a LinePoints rectangle adds each of its points.
class PointSink final : public WipeSink {
public:
    void Rect(const CRect&) override { ADD_FAILURE() << "lines draw no rectangles"; }
    void Line(CPoint from, CPoint to) override {
        WalkLine(from, to, [&](int x, int y) { points.insert({x, y}); });
    }
    void LinePoints(const CRect& r) override {
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) points.insert({x, y});
    }
    Points points;
};

// The reference: each line walked on its own.
Points Walked(const std::vector<FanLine>& lines) {
    PointSink sink;
    for (const FanLine& l : lines) sink.Line(l.from, l.to);
    return sink.points;
}

// Whatever DrawLinesTogether hands the sink, whether as lines or as rectangles of points.
Points Together(const std::vector<FanLine>& lines) {
    PointSink sink;
    DrawLinesTogether(lines, sink);
    return sink.points;
}

// For each slope m / M with |m| ≤ M up to 40, LineOffset(M, m, i) must equal the y of the i-th
// point WalkLine gives from (0, 0) to (M, m), which walks one point per x step, M + 1 in all.
TEST(FanLinesTest, OffsetsAreTheWalkedOnes) {
    for (int M = 0; M <= 40; ++M)
        for (int m = -M; m <= M; ++m) {
            std::vector<int> walked;
            WalkLine({0, 0}, {M, m}, [&](int, int y) { walked.push_back(y); });
            ASSERT_EQ(walked.size(), static_cast<size_t>(M + 1));
            for (int i = 0; i <= M; ++i)
                ASSERT_EQ(LineOffset(M, m, i), walked[i]) << M << " " << m << " " << i;
        }
}

TEST(FanLinesTest, FansAlongEveryEdgeCoverWhatTheirLinesCover) {
    // Ends along a straight segment one point apart, from a start anywhere.
    const CPoint starts[] = {{0, 0}, {50, 30}, {-7, 12}, {100, 100}, {3, 90}};
    // Unit steps along each axis, both ways, so neighbouring ends differ by one point.
    const CPoint steps[] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    for (const CPoint& s : starts)
        for (const CPoint& d : steps)
            for (const CPoint& first :
                 {CPoint(-60, -60), CPoint(130, -20), CPoint(40, 150), CPoint(-30, 70),
                  CPoint(s.x + 45, s.y - 45), CPoint(s.x, s.y)})
                for (int count : {1, 2, 3, 17, 120, 250}) {
                    std::vector<FanLine> lines;
                    // Long runs sweep the ends across the axes and diagonals seen from the start:
                    // from (0, 0), ends from (-60, -60) stepping right pass straight up at (0,
                    // -60) and reach the other diagonal at (60, -60).
                    for (int k = 0; k < count; ++k)
                        lines.push_back({s, {first.x + k * d.x, first.y + k * d.y}});
                    ASSERT_EQ(Together(lines), Walked(lines))
                        << "start " << s.x << "," << s.y << " first " << first.x << "," << first.y
                        << " step " << d.x << "," << d.y << " count " << count;
                }
}

TEST(FanLinesTest, RepeatsTurnsAndStrangersCoverWhatTheirLinesCover) {
    // A fixed seed keeps the 400 trials the same on every run.
    std::mt19937 random(11);
    for (int trial = 0; trial < 400; ++trial) {
        std::vector<FanLine> lines;
        CPoint from(static_cast<int>(random() % 80) - 20, static_cast<int>(random() % 80) - 20);
        CPoint end(static_cast<int>(random() % 200) - 60, static_cast<int>(random() % 200) - 60);
        const int count = 1 + static_cast<int>(random() % 60);
        for (int k = 0; k < count; ++k) {
            // One case in eight picks a new start, one moves the end across by -3..3, one repeats
            // the last line, and the other five step the end one point in one of four directions.
            switch (random() % 8) {
                case 0:  // a stranger: another start
                    from = CPoint(static_cast<int>(random() % 80), static_cast<int>(random() % 80));
                    break;
                case 1:  // a jump
                    end.x += static_cast<int>(random() % 7) - 3;
                    break;
                case 2:  // a repeat
                    break;
                default: {  // a step, sometimes turning
                    const int dir = static_cast<int>(random() % 4);
                    end.x += dir == 0 ? 1 : dir == 1 ? -1 : 0;
                    end.y += dir == 2 ? 1 : dir == 3 ? -1 : 0;
                }
            }
            lines.push_back({from, end});
        }
        ASSERT_EQ(Together(lines), Walked(lines)) << "trial " << trial;
    }
}

}  // namespace
