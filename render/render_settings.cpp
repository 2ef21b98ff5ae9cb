/*
 * Holds the two renderer settings in atomics, so the loader can store them while render threads
 * read them without a lock. Relaxed order orders no other memory.
 */
#include "render/render_settings.h"

#include <atomic>

namespace {
// The defaults of the settings object.
std::atomic<bool> g_softenFont{true};
std::atomic<int> g_backgroundPattern{2};
}  // namespace

bool GetSoftenFontSetting() {
    return g_softenFont.load(std::memory_order_relaxed);
}
int GetBackgroundPatternSetting() {
    return g_backgroundPattern.load(std::memory_order_relaxed);
}
void SetSoftenFontSetting(bool on) {
    g_softenFont.store(on, std::memory_order_relaxed);
}
void SetBackgroundPatternSetting(int style) {
    g_backgroundPattern.store(style, std::memory_order_relaxed);
}
