/*
 * Links the font file into read-only data at assembly time, between two hidden symbols, and
 * exposes the bytes as a span.
 */
#include "render/embedded_font.h"

// TOVIK_EMBEDDED_FONT is the font file's absolute path, set by the build.
asm(".pushsection .rodata\n"
    ".balign 16\n"
    ".globl tovik_embedded_font_begin\n"
    ".hidden tovik_embedded_font_begin\n"
    ".globl tovik_embedded_font_end\n"
    ".hidden tovik_embedded_font_end\n"
    "tovik_embedded_font_begin:\n"
    ".incbin \"" TOVIK_EMBEDDED_FONT
    "\"\n"
    "tovik_embedded_font_end:\n"
    ".popsection\n");

extern "C" const uint8_t tovik_embedded_font_begin[];
extern "C" const uint8_t tovik_embedded_font_end[];

// The span runs from the start symbol up to, but not including, the end symbol.
std::span<const uint8_t> EmbeddedFontBytes() {
    return {tovik_embedded_font_begin, tovik_embedded_font_end};
}
