// Codes and parameters of the page command entry (CPage::DoObjectCommand): one code and one
// parameter handed to every object of a page, top layer first.
#pragma once

#include <cstdint>

#include "platform/geometry.h"

enum PageCommand : int {
    CMD_DESELECT = 0,
    CMD_MARQUEE = 1,  // const CRect*, page coordinates
    CMD_MAKE_CURRENT = 2,
    CMD_APPLY_TRACK = 3,
    CMD_CHAR_ATTR = 4,  // int: id of the attribute field that changed
    CMD_TEXT_FILL = 5,
    CMD_SHAPE_ATTR = 6,
    CMD_SHAPE_FILL = 7,
    CMD_TEXT_ABOVE = 8,  // const CPageObject*: the reference
    CMD_TEXT_BELOW = 9,  // const CPageObject*: the reference
    CMD_RESET_MARKS = 10,
    CMD_DELETE = 11,
    CMD_ALIGN = 12,       // const AlignParam*
    CMD_TEXT_ALIGN = 14,  // int: 0 left, 1 right, 2 centre
    CMD_SAME_SIZE = 15,   // int bits: 1 width, 2 height
    CMD_INVALIDATE = 16,
    CMD_FACE_FILL = 17,  // const ColorSet*
};

// The parameter travels pointer-wide, as a pointer or as a plain integer.
using CommandParam = intptr_t;

template <class T>
CommandParam PointerParam(const T* p) {
    return reinterpret_cast<CommandParam>(p);
}
template <class T>
const T* ParamPointer(CommandParam param) {
    return reinterpret_cast<const T*>(param);
}

// CMD_ALIGN: the reference rectangle and the flags (low nibble horizontal, next vertical:
// 1 left/top, 2 centre, 3 right/bottom).
struct AlignParam {
    CRect reference;
    int32_t flags = 0;
};

// CMD_SAME_SIZE bits.
enum : int { SAME_WIDTH = 1, SAME_HEIGHT = 2 };
