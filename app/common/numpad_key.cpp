/*
 * Maps a virtual key to the numeric keypad key it stands for. Non-extended navigation keys are
 * first rewritten to the digit or decimal they share a key with. The result is then accepted only
 * if it is Enter from the keypad, a keypad digit or an operator.
 */
#include "app/common/numpad_key.h"

namespace {

struct KeyPair {
    int from, to;
};

// The keypad's navigation keys (not extended) and the digit or decimal they carry.
constexpr KeyPair kNavigationToPad[] = {
    {vk::Insert, vk::Numpad0},    {vk::End, vk::Numpad0 + 1},  {vk::Down, vk::Numpad0 + 2},
    {vk::Next, vk::Numpad0 + 3},  {vk::Left, vk::Numpad0 + 4}, {vk::Clear, vk::Numpad0 + 5},
    {vk::Right, vk::Numpad0 + 6}, {vk::Home, vk::Numpad0 + 7}, {vk::Up, vk::Numpad0 + 8},
    {vk::Prior, vk::Numpad0 + 9}, {vk::Delete, vk::Decimal},
};

constexpr int kOperators[] = {vk::Decimal, vk::Add, vk::Subtract, vk::Multiply, vk::Divide};

}  // namespace

int MapNumpadKey(int key, bool extended) {
    // Only non-extended keys are rewritten. For example, keypad Left becomes Numpad0+4, while the
    // dedicated arrow block's Left stays 0x25 and ends as 0.
    if (!extended)
        for (const KeyPair& pair : kNavigationToPad)
            if (pair.from == key) key = pair.to;
    if (key == vk::Return) return extended ? vk::Return : 0;
    if (key >= vk::Numpad0 && key <= vk::Numpad0 + 9) return key;
    for (int op : kOperators)
        if (op == key) return key;
    return 0;
}
