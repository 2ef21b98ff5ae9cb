// What a text holds, as editing tests compare it: its codes (without the end cell) and the
// caret's cell index.
#pragma once

#include <cstdint>
#include <iterator>
#include <vector>

#include "model/text_object.h"

inline std::vector<uint16_t> CellCodes(const CTextObject& text) {
    std::vector<uint16_t> codes;
    for (const auto& c : text.GetCells())
        if (!c.IsEndCell()) codes.push_back(c.GetCode());
    return codes;
}

inline int CaretIndex(CTextObject& text) {
    return static_cast<int>(std::distance(text.GetCells().begin(), text.GetCaret()));
}
