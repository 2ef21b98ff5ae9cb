/*
 * One atomic pointer holds the registered texture source; release stores pair with acquire loads.
 */
#include "render/texture_source.h"

#include <atomic>

namespace {
std::atomic<TextureSource*> g_source{nullptr};
}

TextureSource* GetTextureSource() {
    return g_source.load(std::memory_order_acquire);
}

void SetTextureSource(TextureSource* source) {
    g_source.store(source, std::memory_order_release);
}
