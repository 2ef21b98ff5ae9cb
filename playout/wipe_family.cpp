/*
 * Sends each wipe kind to the maker of its group. The sweeps take only p0 and p1, and the iris
 * reads p0..p2 as centre x, centre y and mode.
 */
#include "playout/wipe_families_impl.h"

std::unique_ptr<WipeFamily> MakeWipeFamily(WipeKind kind, int p0, int p1, int p2,
                                           const WipeContext& c) {
    switch (kind) {
        case WipeKind::CellRows:
        case WipeKind::Corner:
        case WipeKind::DiagonalBands:
            return MakeSweepFamily(kind, p0, p1, c);
        case WipeKind::Radial:
        case WipeKind::RadialPair:
        case WipeKind::DiagonalFan:
        case WipeKind::Clock:
            return MakeFanFamily(kind, p0, p1, p2, c);
        case WipeKind::RandomCells:
        case WipeKind::RandomBands:
        case WipeKind::RandomDiagonalBands:
            return MakeRandomFamily(kind, p0, p1, p2, c);
        case WipeKind::Iris:
            return MakeIrisFamily(p0, p1, p2, c);
    }
    // A value outside the listed kinds yields null.
    return nullptr;
}
