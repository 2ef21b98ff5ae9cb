// Makers of the family groups, one per source file; MakeWipeFamily picks among them.
#pragma once

#include "playout/wipe_family.h"

std::unique_ptr<WipeFamily> MakeSweepFamily(WipeKind kind, int p0, int p1, const WipeContext& c);
std::unique_ptr<WipeFamily> MakeFanFamily(WipeKind kind, int p0, int p1, int p2,
                                          const WipeContext& c);
std::unique_ptr<WipeFamily> MakeRandomFamily(WipeKind kind, int p0, int p1, int p2,
                                             const WipeContext& c);
std::unique_ptr<WipeFamily> MakeIrisFamily(int cxAt, int cyAt, int mode, const WipeContext& c);
