// The outline font built into the program, so that text renders on a machine without any
// usable installed face (Latin and all Hangul syllables; SIL Open Font License).
#pragma once

#include <cstdint>
#include <span>

std::span<const uint8_t> EmbeddedFontBytes();
