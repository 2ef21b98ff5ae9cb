// The wipe families: each draws step k of N in the local coordinates of a block-grid cell,
// as rectangles (right and bottom exclusive) and lines (both ends included). Geometry only:
// the engine maps what a step draws into every cell and writes the pixels.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/geometry.h"
#include "playout/twister.h"

class WipeSink {
public:
    virtual ~WipeSink() = default;
    virtual void Rect(const CRect& local) = 0;
    virtual void Line(CPoint from, CPoint to) = 0;
    // Every point of a rectangle, written as line points are (what many lines draw together).
    virtual void LinePoints(const CRect& local) = 0;
};

// The random families' generator: uniform non-negative integers like rand(). Seeded from
// the clock in the program and fixed in tests.
class WipeRandom {
public:
    explicit WipeRandom(uint32_t seed) : m_engine(seed) {}
    int Next() { return static_cast<int>(m_engine() & 0x7FFFFFFFu); }
    // Moves on as `count` calls of Next would.
    void Discard(uint64_t count) { m_engine.Discard(count); }
    static uint32_t FreshSeed();

private:
    Twister m_engine;  // MT19937
};

struct WipeContext {
    int lw = 0;  // local width and height of a cell
    int lh = 0;
    double aspect = 1.0;  // the grid's aspect factor (iris)
    int frameHeight = 0;  // the iris's row limit uses the frame's height
    WipeRandom* random = nullptr;
};

class WipeFamily {
public:
    virtual ~WipeFamily() = default;
    virtual int64_t StepCount() const = 0;
    // Steps are drawn in order 0..N-1; the random families keep state between steps.
    virtual void DrawStep(int64_t k, WipeSink& sink) = 0;
    // Families whose steps 0..last together draw a shape they can describe in one go (the
    // same pixels, written once) say so and draw it, called once in place of the steps.
    virtual bool CanDrawThrough() const { return false; }
    virtual void DrawThrough(int64_t last, WipeSink& sink) { (void)last, (void)sink; }
};

enum class WipeKind {
    CellRows,
    Corner,
    DiagonalBands,
    Radial,
    RadialPair,
    DiagonalFan,
    Clock,
    RandomCells,
    RandomBands,
    RandomDiagonalBands,
    Iris,
};

// Iris centre coordinates are given relative to the cell: 0, half or last.
enum IrisAt { kAtZero = 0, kAtHalf = 1, kAtLast = 2 };

// Builds the family with its parameters (p0..p2 as the effect table gives them).
std::unique_ptr<WipeFamily> MakeWipeFamily(WipeKind kind, int p0, int p1, int p2,
                                           const WipeContext& context);

// The iris's half-width of row offset i at radius r: ceil(sqrt(r*r - i*i) / f), 0 when r*r < i*i.
int IrisHalfWidth(int r, int i, double f);
