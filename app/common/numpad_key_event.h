// A Qt key event in the terms of MapNumpadKey.
#pragma once

#include <QKeyEvent>

struct VirtualKey {
    int key = 0;  // 0: no key the keypad map knows
    bool extended = false;
};

VirtualKey VirtualKeyOf(int qtKey, Qt::KeyboardModifiers modifiers);

// The keypad key of a key event, or 0.
int MapNumpadKey(const QKeyEvent& event);
