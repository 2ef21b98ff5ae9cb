// Effect numbers 8..199 (but 175, the dissolve) to their wipe family, block grid and
// parameters. Numbers 1..7 are no transition, 0 and every number without an entry a cut.
#pragma once

#include <array>

#include "playout/wipe_family.h"

// One row per wipe number. FindEffect finds a row by its offset in kEffects, not by a search,
// which is why the table's order is checked at compile time.
struct EffectSpec {
    // Must equal the row's own effect number; TableIsComplete compares it, so a row out of place
    // fails the build.
    int number;
    WipeKind kind;
    // BlockGrid raises columns and rows below 1 to 1; 1 x 1 makes a single cell the size of the
    // frame.
    int columns;
    int rows;
    // BlockGrid reads 1 as flipping odd columns horizontally and odd rows vertically, 2 as the
    // reverse, and 3 as a checkerboard flip both ways; 0 flips nothing.
    int mirror;            // 0..3
    // BlockGrid swaps the local size and inverts the aspect for 90 and 270; RotatePoint treats any
    // value other than 90, 180 or 270 as no turn.
    int rotation;          // 0, 90, 180, 270
    // In this table, only the Iris rows 182, 183, 190 and 191 set this, each with equal columns
    // and rows.
    bool heightOverWidth;  // the iris takes the shape of the cell
    // Three values read by the row's family; the Iris rows fill them with the kAt constants.
    std::array<int, 3> params;
};

// One past the highest effect number. Numbers from here up classify as a cut, and TableIsComplete
// expects its count to finish here.
constexpr int kEffectCount = 200;
// The dissolve has no row. Rows above it therefore sit at number - 9, not number - 8.
constexpr int kDissolveEffect = 175;

// Cut covers 0, negatives and 200 up; None covers 1..7; Dissolve is 175; Wipe covers the rest of
// 8..199.
enum class EffectClass { Cut, None, Wipe, Dissolve };

// What Run does with an effect number.
constexpr EffectClass ClassifyEffect(int effect);

// The table entry of a wipe, or null.
const EffectSpec* FindEffect(int effect);

namespace effect_table_detail {
// 191 rows: 167 for 8..174 plus 24 for 176..199. Rows missing from the initializer would be
// zero-filled with number 0, and that fails the completeness check.
inline constexpr std::array<EffectSpec, 191> kEffects = {{
    {8, WipeKind::Corner, 1, 1, 0, 180, false, {1, 0, 0}},
    {9, WipeKind::CellRows, 1, 1, 0, 180, false, {0, 0, 0}},
    {10, WipeKind::Corner, 1, 1, 0, 270, false, {1, 0, 0}},
    {11, WipeKind::DiagonalBands, 1, 1, 0, 180, false, {0, 1, 0}},
    {12, WipeKind::CellRows, 2, 1, 1, 90, false, {0, 0, 0}},
    {13, WipeKind::DiagonalBands, 1, 1, 0, 270, false, {0, 1, 0}},
    {14, WipeKind::DiagonalBands, 2, 2, 1, 180, false, {0, 1, 0}},
    {15, WipeKind::DiagonalBands, 2, 2, 1, 0, false, {0, 1, 0}},
    {16, WipeKind::CellRows, 1, 1, 0, 90, false, {0, 0, 0}},
    {17, WipeKind::Corner, 2, 2, 1, 180, false, {1, 0, 0}},
    {18, WipeKind::CellRows, 1, 1, 0, 270, false, {0, 0, 0}},
    {19, WipeKind::CellRows, 1, 2, 1, 180, false, {0, 0, 0}},
    {20, WipeKind::Corner, 2, 2, 1, 180, false, {2, 0, 0}},
    {21, WipeKind::CellRows, 1, 2, 1, 0, false, {0, 0, 0}},
    {22, WipeKind::Corner, 2, 2, 1, 0, false, {2, 0, 0}},
    {23, WipeKind::Corner, 2, 2, 1, 0, false, {1, 0, 0}},
    {24, WipeKind::Corner, 1, 1, 0, 90, false, {1, 0, 0}},
    {25, WipeKind::CellRows, 1, 1, 0, 0, false, {0, 0, 0}},
    {26, WipeKind::Corner, 1, 1, 0, 0, false, {1, 0, 0}},
    {27, WipeKind::DiagonalBands, 1, 1, 0, 90, false, {0, 1, 0}},
    {28, WipeKind::CellRows, 2, 1, 1, 270, false, {0, 0, 0}},
    {29, WipeKind::DiagonalBands, 1, 1, 0, 0, false, {0, 1, 0}},
    {30, WipeKind::DiagonalBands, 2, 2, 1, 90, false, {1, 1, 0}},
    {31, WipeKind::DiagonalBands, 2, 2, 1, 90, false, {2, 1, 0}},
    {32, WipeKind::Radial, 1, 1, 0, 180, false, {3, 0, 0}},
    {33, WipeKind::Radial, 1, 1, 0, 270, false, {3, 0, 0}},
    {34, WipeKind::Radial, 1, 1, 0, 180, false, {4, 0, 0}},
    {35, WipeKind::Radial, 1, 1, 0, 270, false, {4, 0, 0}},
    {36, WipeKind::Clock, 1, 1, 0, 0, false, {3, 1, 1}},
    {37, WipeKind::Clock, 1, 1, 0, 90, false, {3, 1, 1}},
    {38, WipeKind::Clock, 1, 1, 0, 270, false, {4, 1, 1}},
    {39, WipeKind::Clock, 1, 1, 0, 0, false, {4, 1, 1}},
    {40, WipeKind::Radial, 1, 1, 0, 90, false, {3, 0, 0}},
    {41, WipeKind::Radial, 1, 1, 0, 0, false, {3, 0, 0}},
    {42, WipeKind::Radial, 1, 1, 0, 90, false, {4, 0, 0}},
    {43, WipeKind::Radial, 1, 1, 0, 0, false, {4, 0, 0}},
    {44, WipeKind::Clock, 1, 1, 0, 270, false, {3, 1, 1}},
    {45, WipeKind::Clock, 1, 1, 0, 180, false, {3, 1, 1}},
    {46, WipeKind::Clock, 1, 1, 0, 180, false, {4, 1, 1}},
    {47, WipeKind::Clock, 1, 1, 0, 90, false, {4, 1, 1}},
    {48, WipeKind::Clock, 1, 1, 0, 0, false, {3, 1, 2}},
    {49, WipeKind::Clock, 1, 1, 0, 0, false, {4, 1, 2}},
    {50, WipeKind::Clock, 1, 1, 0, 90, false, {3, 1, 2}},
    {51, WipeKind::Clock, 1, 1, 0, 90, false, {4, 1, 2}},
    {52, WipeKind::Clock, 1, 1, 0, 0, false, {3, 1, 4}},
    {53, WipeKind::Clock, 1, 1, 0, 0, false, {4, 1, 4}},
    {54, WipeKind::Clock, 1, 1, 0, 0, false, {3, 0, 4}},
    {55, WipeKind::Clock, 1, 1, 0, 0, false, {4, 0, 4}},
    {56, WipeKind::RadialPair, 1, 1, 0, 180, false, {1, 0, 0}},
    {57, WipeKind::Radial, 2, 1, 1, 180, false, {4, 0, 0}},
    {58, WipeKind::RadialPair, 1, 1, 0, 270, false, {1, 0, 0}},
    {59, WipeKind::RadialPair, 1, 1, 0, 180, false, {2, 0, 0}},
    {60, WipeKind::Radial, 2, 1, 1, 180, false, {3, 0, 0}},
    {61, WipeKind::RadialPair, 1, 1, 0, 270, false, {2, 0, 0}},
    {62, WipeKind::RadialPair, 2, 2, 1, 0, false, {1, 0, 0}},
    {63, WipeKind::RadialPair, 2, 2, 1, 0, false, {2, 0, 0}},
    {64, WipeKind::Radial, 1, 2, 1, 180, false, {3, 0, 0}},
    {65, WipeKind::RadialPair, 2, 2, 1, 180, false, {1, 0, 0}},
    {66, WipeKind::Radial, 1, 2, 1, 270, false, {4, 0, 0}},
    {67, WipeKind::Radial, 1, 2, 1, 180, false, {4, 0, 0}},
    {68, WipeKind::RadialPair, 2, 2, 1, 180, false, {2, 0, 0}},
    {69, WipeKind::Radial, 1, 2, 1, 270, false, {3, 0, 0}},
    {70, WipeKind::DiagonalFan, 2, 2, 1, 0, false, {0, 0, 0}},
    {71, WipeKind::DiagonalFan, 2, 2, 1, 180, false, {0, 0, 0}},
    {72, WipeKind::RadialPair, 1, 1, 0, 90, false, {1, 0, 0}},
    {73, WipeKind::Radial, 2, 1, 1, 90, false, {3, 0, 0}},
    {74, WipeKind::RadialPair, 1, 1, 0, 0, false, {1, 0, 0}},
    {75, WipeKind::RadialPair, 1, 1, 0, 90, false, {2, 0, 0}},
    {76, WipeKind::Radial, 2, 1, 1, 90, false, {4, 0, 0}},
    {77, WipeKind::RadialPair, 1, 1, 0, 0, false, {2, 0, 0}},
    {78, WipeKind::DiagonalFan, 2, 1, 1, 180, false, {0, 0, 0}},
    {79, WipeKind::DiagonalFan, 2, 1, 1, 0, false, {0, 0, 0}},
    {80, WipeKind::DiagonalBands, 1, 1, 0, 180, false, {0, 2, 0}},
    {81, WipeKind::CellRows, 1, 2, 0, 180, false, {0, 0, 0}},
    {82, WipeKind::DiagonalBands, 1, 1, 0, 270, false, {0, 2, 0}},
    {83, WipeKind::RandomDiagonalBands, 1, 1, 0, 180, false, {40, 30, 14}},
    {84, WipeKind::RandomBands, 1, 1, 0, 180, false, {40, 30, 10}},
    {85, WipeKind::RandomDiagonalBands, 1, 1, 0, 270, false, {30, 40, 14}},
    {86, WipeKind::DiagonalBands, 2, 2, 0, 180, false, {0, 1, 0}},
    {87, WipeKind::DiagonalBands, 2, 2, 0, 270, false, {0, 1, 0}},
    {88, WipeKind::CellRows, 2, 1, 0, 90, false, {0, 0, 0}},
    {89, WipeKind::CellRows, 16, 1, 2, 0, false, {0, 0, 0}},
    {90, WipeKind::CellRows, 2, 1, 0, 270, false, {0, 0, 0}},
    {91, WipeKind::RandomBands, 1, 1, 0, 90, false, {30, 40, 10}},
    {92, WipeKind::RandomCells, 1, 1, 0, 0, false, {40, 30, 0}},
    {93, WipeKind::RandomBands, 1, 1, 0, 270, false, {30, 40, 10}},
    {94, WipeKind::DiagonalBands, 2, 2, 0, 90, false, {0, 1, 0}},
    {95, WipeKind::DiagonalBands, 2, 2, 0, 0, false, {0, 1, 0}},
    {96, WipeKind::DiagonalBands, 1, 1, 0, 90, false, {0, 2, 0}},
    {97, WipeKind::CellRows, 1, 2, 0, 0, false, {0, 0, 0}},
    {98, WipeKind::DiagonalBands, 1, 1, 0, 0, false, {0, 2, 0}},
    {99, WipeKind::RandomDiagonalBands, 1, 1, 0, 90, false, {30, 40, 14}},
    {100, WipeKind::RandomBands, 1, 1, 0, 0, false, {40, 30, 10}},
    {101, WipeKind::RandomDiagonalBands, 1, 1, 0, 0, false, {40, 30, 14}},
    {102, WipeKind::DiagonalBands, 8, 8, 1, 0, false, {2, 1, 0}},
    {103, WipeKind::DiagonalBands, 8, 8, 1, 0, false, {1, 1, 0}},
    {104, WipeKind::DiagonalBands, 1, 1, 0, 180, false, {0, 4, 0}},
    {105, WipeKind::CellRows, 1, 4, 0, 180, false, {0, 0, 0}},
    {106, WipeKind::DiagonalBands, 1, 1, 0, 270, false, {0, 4, 0}},
    {107, WipeKind::RandomDiagonalBands, 1, 1, 0, 180, false, {80, 60, 28}},
    {108, WipeKind::RandomBands, 1, 1, 0, 180, false, {80, 60, 20}},
    {109, WipeKind::RandomDiagonalBands, 1, 1, 0, 270, false, {60, 80, 28}},
    {110, WipeKind::RandomDiagonalBands, 2, 2, 1, 180, false, {40, 30, 10}},
    {111, WipeKind::RandomDiagonalBands, 2, 2, 1, 0, false, {40, 30, 10}},
    {112, WipeKind::CellRows, 4, 1, 0, 90, false, {0, 0, 0}},
    {113, WipeKind::CellRows, 1, 16, 2, 90, false, {0, 0, 0}},
    {114, WipeKind::CellRows, 4, 1, 0, 270, false, {0, 0, 0}},
    {115, WipeKind::RandomBands, 1, 1, 0, 90, false, {60, 80, 20}},
    {116, WipeKind::RandomCells, 1, 1, 0, 0, false, {80, 60, 0}},
    {117, WipeKind::RandomBands, 1, 1, 0, 270, false, {60, 80, 20}},
    {118, WipeKind::RandomDiagonalBands, 2, 2, 1, 180, false, {160, 120, 30}},
    {119, WipeKind::RandomDiagonalBands, 2, 2, 1, 0, false, {160, 120, 30}},
    {120, WipeKind::DiagonalBands, 1, 1, 0, 90, false, {0, 4, 0}},
    {121, WipeKind::CellRows, 1, 4, 0, 0, false, {0, 0, 0}},
    {122, WipeKind::DiagonalBands, 1, 1, 0, 0, false, {0, 4, 0}},
    {123, WipeKind::RandomDiagonalBands, 1, 1, 0, 90, false, {60, 80, 28}},
    {124, WipeKind::RandomBands, 1, 1, 0, 0, false, {80, 60, 20}},
    {125, WipeKind::RandomDiagonalBands, 1, 1, 0, 0, false, {80, 60, 28}},
    {126, WipeKind::RandomBands, 1, 1, 0, 0, false, {320, 1, 1}},
    {127, WipeKind::RandomBands, 1, 1, 0, 90, false, {240, 1, 1}},
    {128, WipeKind::DiagonalBands, 1, 1, 0, 180, false, {0, 16, 0}},
    {129, WipeKind::CellRows, 1, 16, 0, 180, false, {0, 0, 0}},
    {130, WipeKind::DiagonalBands, 1, 1, 0, 270, false, {0, 16, 0}},
    {131, WipeKind::RandomDiagonalBands, 1, 1, 0, 180, false, {320, 240, 100}},
    {132, WipeKind::RandomBands, 1, 1, 0, 180, false, {320, 240, 70}},
    {133, WipeKind::RandomDiagonalBands, 1, 1, 0, 270, false, {240, 320, 100}},
    {134, WipeKind::RandomDiagonalBands, 8, 6, 2, 0, false, {40, 30, 15}},
    {135, WipeKind::RandomDiagonalBands, 16, 12, 1, 90, false, {20, 15, 7}},
    {136, WipeKind::CellRows, 16, 1, 0, 90, false, {0, 0, 0}},
    {137, WipeKind::DiagonalBands, 8, 6, 2, 0, false, {0, 1, 0}},
    {138, WipeKind::CellRows, 16, 1, 0, 270, false, {0, 0, 0}},
    {139, WipeKind::RandomBands, 1, 1, 0, 90, false, {240, 320, 70}},
    {140, WipeKind::RandomCells, 1, 1, 0, 0, false, {320, 240, 0}},
    {141, WipeKind::RandomBands, 1, 1, 0, 270, false, {240, 320, 70}},
    {142, WipeKind::RandomBands, 8, 1, 2, 0, false, {40, 240, 70}},
    {143, WipeKind::RandomBands, 1, 8, 2, 90, false, {30, 320, 70}},
    {144, WipeKind::DiagonalBands, 1, 1, 0, 90, false, {0, 16, 0}},
    {145, WipeKind::CellRows, 1, 16, 0, 0, false, {0, 0, 0}},
    {146, WipeKind::DiagonalBands, 1, 1, 0, 0, false, {0, 16, 0}},
    {147, WipeKind::RandomDiagonalBands, 1, 1, 0, 90, false, {240, 320, 100}},
    {148, WipeKind::RandomBands, 1, 1, 0, 0, false, {320, 240, 70}},
    {149, WipeKind::RandomDiagonalBands, 1, 1, 0, 0, false, {320, 240, 100}},
    {150, WipeKind::RandomBands, 8, 4, 3, 0, false, {40, 60, 40}},
    {151, WipeKind::RandomBands, 4, 8, 3, 90, false, {30, 80, 40}},
    {152, WipeKind::RandomDiagonalBands, 2, 2, 0, 180, false, {40, 30, 20}},
    {153, WipeKind::RandomBands, 2, 1, 1, 90, false, {60, 40, 15}},
    {154, WipeKind::RandomDiagonalBands, 2, 2, 0, 270, false, {30, 40, 20}},
    {155, WipeKind::RandomDiagonalBands, 1, 1, 0, 180, false, {320, 240, 700}},
    {156, WipeKind::RandomBands, 1, 1, 0, 180, false, {320, 240, 500}},
    {157, WipeKind::RandomDiagonalBands, 1, 1, 0, 270, false, {240, 320, 700}},
    {158, WipeKind::Corner, 8, 6, 1, 180, false, {1, 0, 0}},
    {159, WipeKind::Corner, 8, 6, 1, 180, false, {2, 0, 0}},
    {160, WipeKind::RandomBands, 1, 2, 1, 180, false, {80, 30, 15}},
    {161, WipeKind::RandomDiagonalBands, 4, 3, 2, 0, false, {20, 20, 10}},
    {162, WipeKind::RandomBands, 1, 2, 1, 0, false, {80, 30, 15}},
    {163, WipeKind::RandomBands, 1, 1, 0, 90, false, {240, 320, 500}},
    {164, WipeKind::RandomDiagonalBands, 2, 2, 1, 180, false, {160, 120, 500}},
    {165, WipeKind::RandomBands, 1, 1, 0, 270, false, {240, 320, 500}},
    {166, WipeKind::RadialPair, 8, 6, 1, 0, false, {1, 0, 0}},
    {167, WipeKind::RadialPair, 8, 6, 1, 0, false, {2, 0, 0}},
    {168, WipeKind::RandomDiagonalBands, 2, 2, 0, 90, false, {40, 30, 20}},
    {169, WipeKind::RandomBands, 2, 1, 1, 270, false, {60, 40, 15}},
    {170, WipeKind::RandomDiagonalBands, 2, 2, 0, 0, false, {30, 40, 20}},
    {171, WipeKind::RandomDiagonalBands, 1, 1, 0, 90, false, {240, 320, 700}},
    {172, WipeKind::RandomBands, 1, 1, 0, 0, false, {320, 240, 500}},
    {173, WipeKind::RandomDiagonalBands, 1, 1, 0, 0, false, {320, 240, 700}},
    {174, WipeKind::DiagonalFan, 8, 6, 1, 0, false, {0, 0, 0}},
    {176, WipeKind::Iris, 1, 1, 0, 0, false, {kAtLast, kAtLast, 1}},
    {177, WipeKind::Iris, 1, 1, 0, 0, false, {kAtHalf, kAtLast, 1}},
    {178, WipeKind::Iris, 1, 1, 0, 0, false, {kAtZero, kAtLast, 1}},
    {179, WipeKind::Iris, 1, 1, 0, 0, false, {kAtLast, kAtLast, 2}},
    {180, WipeKind::Iris, 1, 1, 0, 0, false, {kAtHalf, kAtLast, 2}},
    {181, WipeKind::Iris, 1, 1, 0, 0, false, {kAtZero, kAtLast, 2}},
    {182, WipeKind::Iris, 2, 2, 1, 0, true, {kAtZero, kAtZero, 2}},
    {183, WipeKind::Iris, 2, 2, 1, 0, true, {kAtZero, kAtZero, 1}},
    {184, WipeKind::Iris, 1, 1, 0, 0, false, {kAtLast, kAtHalf, 1}},
    {185, WipeKind::Iris, 1, 1, 0, 0, false, {kAtHalf, kAtHalf, 1}},
    {186, WipeKind::Iris, 1, 1, 0, 0, false, {kAtZero, kAtHalf, 1}},
    {187, WipeKind::Iris, 1, 1, 0, 0, false, {kAtLast, kAtHalf, 2}},
    {188, WipeKind::Iris, 1, 1, 0, 0, false, {kAtHalf, kAtHalf, 2}},
    {189, WipeKind::Iris, 1, 1, 0, 0, false, {kAtZero, kAtHalf, 2}},
    {190, WipeKind::Iris, 4, 4, 1, 0, true, {kAtZero, kAtZero, 2}},
    {191, WipeKind::Iris, 4, 4, 1, 0, true, {kAtZero, kAtZero, 1}},
    {192, WipeKind::Iris, 1, 1, 0, 0, false, {kAtLast, kAtZero, 1}},
    {193, WipeKind::Iris, 1, 1, 0, 0, false, {kAtHalf, kAtZero, 1}},
    {194, WipeKind::Iris, 1, 1, 0, 0, false, {kAtZero, kAtZero, 1}},
    {195, WipeKind::Iris, 1, 1, 0, 0, false, {kAtLast, kAtZero, 2}},
    {196, WipeKind::Iris, 1, 1, 0, 0, false, {kAtHalf, kAtZero, 2}},
    {197, WipeKind::Iris, 1, 1, 0, 0, false, {kAtZero, kAtZero, 2}},
    {198, WipeKind::Iris, 1, 2, 1, 0, false, {kAtHalf, kAtZero, 1}},
    {199, WipeKind::Iris, 2, 1, 1, 0, false, {kAtZero, kAtHalf, 1}},
}};

// Each number 8..199 but the dissolve appears once, in ascending order.
constexpr bool TableIsComplete() {
    // Walks the rows in order while counting the number each one must carry.
    int expected = 8;
    for (const EffectSpec& e : kEffects) {
        // After row 174, expected is 175; it moves to 176 before the next row is compared, so the
        // dissolve is skipped.
        if (expected == kDissolveEffect) ++expected;
        if (e.number != expected) return false;
        ++expected;
    }
    // After all 191 rows expected is 200; an array one row short but otherwise in order would stop
    // at 199 and fail here.
    return expected == kEffectCount;
}
// A gap, a duplicate or a row out of order stops compilation, not just the lookup.
static_assert(TableIsComplete(), "every effect from 8 to 199 must appear exactly once");
}  // namespace effect_table_detail

// The tests run in order. For example, 0 gives Cut, 7 gives None, 175 gives Dissolve, 199 gives
// Wipe and 200 gives Cut.
constexpr EffectClass ClassifyEffect(int effect) {
    if (effect >= 1 && effect <= 7) return EffectClass::None;
    if (effect == kDissolveEffect) return EffectClass::Dissolve;
    // The dissolve was already taken out above, so this range yields Wipe only for numbers that
    // have a row.
    if (effect >= 8 && effect < kEffectCount) return EffectClass::Wipe;
    // Everything else, including 0, negatives and 200 and up, is a cut, and FindEffect returns
    // null for it.
    return EffectClass::Cut;
}
