/*
 * Caches whether operator texts are Korean, judged from the locale on first use unless SetUiKorean
 * forces it; -1 marks it undecided.
 */
#include "model/ui_language.h"

#include <atomic>
#include <cstdlib>
#include <cstring>

namespace {

std::atomic<int> g_korean{-1};

bool LocaleIsKorean() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(name);
        // The first non-empty variable decides; later ones are not read.
        if (v && *v) return std::strncmp(v, "ko", 2) == 0;
    }
    return false;
}

}  // namespace

bool UiIsKorean() {
    int k = g_korean.load();
    if (k < 0) {
        k = LocaleIsKorean() ? 1 : 0;
        g_korean = k;
    }
    return k != 0;
}

void SetUiKorean(bool korean) {
    g_korean = korean ? 1 : 0;
}
