/*
 * Reduces a key code to the numeric keypad key it came from, or 0 for any other key. Non-extended
 * navigation keys are the keypad's own keys with NumLock off, so they are mapped to the digit or
 * Decimal printed on them. Extended ones come from the dedicated block, stay unmapped and end as
 * 0.
 */
#include "app/numpad_key.h"

int MapNumpadKey(int key, bool extended) {
    if (!extended) {
        switch (key) {
            case vk::Insert:
                key = vk::Numpad0;
                break;
            case vk::End:
                key = vk::Numpad0 + 1;
                break;
            case vk::Down:
                key = vk::Numpad0 + 2;
                break;
            case vk::Next:
                key = vk::Numpad0 + 3;
                break;
            case vk::Left:
                key = vk::Numpad0 + 4;
                break;
            // Clear is what the keypad's 5 sends with NumLock off.
            case vk::Clear:
                key = vk::Numpad0 + 5;
                break;
            case vk::Right:
                key = vk::Numpad0 + 6;
                break;
            case vk::Home:
                key = vk::Numpad0 + 7;
                break;
            case vk::Up:
                key = vk::Numpad0 + 8;
                break;
            case vk::Prior:
                key = vk::Numpad0 + 9;
                break;
            case vk::Delete:
                key = vk::Decimal;
                break;
            default:
                break;
        }
    }
    // Return counts only with the extended flag, which marks the keypad's Enter; the main Enter
    // key yields 0.
    if (key == vk::Return) return extended ? vk::Return : 0;
    if (key >= vk::Numpad0 && key <= vk::Numpad0 + 9) return key;
    switch (key) {
        case vk::Decimal:
        case vk::Add:
        case vk::Subtract:
        case vk::Multiply:
        case vk::Divide:
            return key;
        default:
            return 0;
    }
}
