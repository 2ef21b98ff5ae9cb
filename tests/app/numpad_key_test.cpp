/*
 * Checks MapNumpadKey in its two forms: a virtual-key code with an extended flag, and a Qt key
 * event. Both tables expect keypad navigation keys to map to keypad digits, keypad Delete to map
 * to the decimal key and keypad Enter to map to Return. Keys that did not come from the keypad
 * must give 0, so a caller can tell keypad input from the same key on the main keyboard.
 */
#include "app/common/numpad_key.h"

#include <gtest/gtest.h>

#include "app/common/numpad_key_event.h"
#include "app/qt_application.h"

namespace {

// A navigation key maps to a digit only without the extended flag: extended Up, Delete and Insert
// give 0. Return maps only with the flag. Codes that are already keypad codes map to themselves,
// and plain letters and digits give 0.
TEST(MapNumpadKey, VirtualKeyTable) {
    struct Case {
        int key;
        bool extended;
        int result;
    };
    const Case cases[] = {
        {vk::Insert, false, vk::Numpad0},
        {vk::End, false, vk::Numpad0 + 1},
        {vk::Down, false, vk::Numpad0 + 2},
        {vk::Next, false, vk::Numpad0 + 3},
        {vk::Left, false, vk::Numpad0 + 4},
        {vk::Clear, false, vk::Numpad0 + 5},
        {vk::Right, false, vk::Numpad0 + 6},
        {vk::Home, false, vk::Numpad0 + 7},
        {vk::Up, false, vk::Numpad0 + 8},
        {vk::Prior, false, vk::Numpad0 + 9},
        {vk::Delete, false, vk::Decimal},
        {vk::Return, true, vk::Return},
        {vk::Return, false, 0},
        {vk::Up, true, 0},
        {vk::Delete, true, 0},
        {vk::Insert, true, 0},
        {vk::Numpad0 + 7, false, vk::Numpad0 + 7},
        {vk::Add, false, vk::Add},
        {vk::Subtract, false, vk::Subtract},
        {vk::Multiply, false, vk::Multiply},
        {vk::Divide, true, vk::Divide},
        {vk::Decimal, false, vk::Decimal},
        {'A', false, 0},
        {'5', false, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MapNumpadKey(c.key, c.extended), c.result) << c.key << " " << c.extended;
}

// The Qt form decides by KeypadModifier alone: Key_3 with it gives Numpad0 + 3, and the same key
// without it gives 0.
TEST(MapNumpadKey, QtKeyEvents) {
    TestApplication();
    struct Case {
        int key;
        Qt::KeyboardModifiers modifiers;
        int result;
    };
    const Qt::KeyboardModifiers pad = Qt::KeypadModifier, none = Qt::NoModifier;
    const Case cases[] = {
        {Qt::Key_Enter, pad, vk::Return},      {Qt::Key_Return, none, 0},
        {Qt::Key_Delete, pad, vk::Decimal},    {Qt::Key_Delete, none, 0},
        {Qt::Key_Insert, pad, vk::Numpad0},    {Qt::Key_PageUp, pad, vk::Numpad0 + 9},
        {Qt::Key_Clear, pad, vk::Numpad0 + 5}, {Qt::Key_Left, none, 0},
        {Qt::Key_3, pad, vk::Numpad0 + 3},     {Qt::Key_3, none, 0},
        {Qt::Key_Period, pad, vk::Decimal},    {Qt::Key_Asterisk, pad, vk::Multiply},
        {Qt::Key_Slash, pad, vk::Divide},      {Qt::Key_Minus, pad, vk::Subtract},
        {Qt::Key_Plus, pad, vk::Add},          {Qt::Key_Plus, none, 0},
    };
    for (const Case& c : cases) {
        const QKeyEvent event(QEvent::KeyPress, c.key, c.modifiers);
        // Qt key codes are printed in hex on failure, since their values are large.
        EXPECT_EQ(MapNumpadKey(event), c.result) << std::hex << c.key;
    }
}

}  // namespace
