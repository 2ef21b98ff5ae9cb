// Navigation keys of the numeric keypad (NumLock off) as the keypad's own keys, so that
// the keypad works as a take-and-clear pad in either NumLock state. Keys are Windows
// virtual-key codes; "extended" is set for the dedicated arrow block and the keypad's Enter.
#pragma once

namespace vk {
inline constexpr int Clear = 0x0C, Return = 0x0D, Prior = 0x21, Next = 0x22, End = 0x23,
                     Home = 0x24, Left = 0x25, Up = 0x26, Right = 0x27, Down = 0x28, Insert = 0x2D,
                     Delete = 0x2E, Numpad0 = 0x60, Multiply = 0x6A, Add = 0x6B, Subtract = 0x6D,
                     Decimal = 0x6E, Divide = 0x6F;
}  // namespace vk

// The keypad key that `virtualKey` stands for, or 0 when it is no keypad key (the main
// keyboard's Enter gives 0).
int MapNumpadKey(int virtualKey, bool extended);
