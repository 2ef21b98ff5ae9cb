// A document window keeps the output frame's shape (4:3, or 16:9 with an HD output) while
// the operator drags its border, within size limits.
#pragma once

#include "platform/geometry.h"

enum class SizingEdge { left, right, top, bottom, topLeft, topRight, bottomLeft, bottomRight };

// The client height for a width and the client width for a height.
int AspectHeightOf(int width, bool hd);
int AspectWidthOf(int height, bool hd);

// The window rectangle for a proposed one while `edge` is dragged; `metrics` is what the
// window adds to its client area (the client is the proposed size minus the metrics).
CRect KeepFrameAspect(const CRect& proposed, SizingEdge edge, bool hd, CSize metrics);

// The client sizes: the first window, the largest, the smallest while dragging.
CSize InitialClientSize(bool hd);
CSize MaximumClientSize(bool hd);
CSize MinimumClientSize(bool hd);
