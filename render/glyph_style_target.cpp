/*
 * Keeps the process's one glyph style target in an atomic pointer; a release store pairs with an
 * acquire load.
 */
#include "render/glyph_style_target.h"

#include <atomic>

namespace {
std::atomic<GlyphStyleTarget*> g_target{nullptr};
}

GlyphStyleTarget* GetGlyphStyleTarget() {
    return g_target.load(std::memory_order_acquire);
}

void SetGlyphStyleTarget(GlyphStyleTarget* target) {
    g_target.store(target, std::memory_order_release);
}
