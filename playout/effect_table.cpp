/*
 * Returns the table row of a wipe effect number, or null for every other class.
 */
#include "playout/effect_table.h"

const EffectSpec* FindEffect(int effect) {
    if (ClassifyEffect(effect) != EffectClass::Wipe) return nullptr;
    // The table runs 8..174 then 176..199.
    const int index = effect < kDissolveEffect ? effect - 8 : effect - 9;
    return &effect_table_detail::kEffects[static_cast<size_t>(index)];
}
