// The keys that editing reacts to, numbered as the keyboard's virtual-key codes.
#pragma once

enum EditKey : unsigned {
    EDIT_KEY_BACK = 0x08,
    EDIT_KEY_RETURN = 0x0D,
    EDIT_KEY_SHIFT = 0x10,
    EDIT_KEY_CONTROL = 0x11,
    EDIT_KEY_END = 0x23,
    EDIT_KEY_HOME = 0x24,
    EDIT_KEY_LEFT = 0x25,
    EDIT_KEY_UP = 0x26,
    EDIT_KEY_RIGHT = 0x27,
    EDIT_KEY_DOWN = 0x28,
    EDIT_KEY_DELETE = 0x2E,
};
