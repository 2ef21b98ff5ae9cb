/*
 * Converts a Qt key and its modifiers into a Windows virtual key plus extended flag, and feeds
 * that to the code-based MapNumpadKey. Navigation keys are checked first, then the two Enters,
 * then digits and operators, which count only with the keypad modifier.
 */
#include "app/common/numpad_key_event.h"

#include "app/common/numpad_key.h"

VirtualKey VirtualKeyOf(int qtKey, Qt::KeyboardModifiers modifiers) {
    // Qt marks keys of the keypad; on the Windows side the dedicated navigation block and
    // the keypad's Enter and divide carry the extended flag instead.
    const bool keypad = modifiers.testFlag(Qt::KeypadModifier);
    struct Entry {
        int qt, vk;
    };
    static constexpr Entry kNavigation[] = {
        {Qt::Key_Insert, vk::Insert}, {Qt::Key_End, vk::End},       {Qt::Key_Down, vk::Down},
        {Qt::Key_PageDown, vk::Next}, {Qt::Key_Left, vk::Left},     {Qt::Key_Clear, vk::Clear},
        {Qt::Key_Right, vk::Right},   {Qt::Key_Home, vk::Home},     {Qt::Key_Up, vk::Up},
        {Qt::Key_PageUp, vk::Prior},  {Qt::Key_Delete, vk::Delete},
    };
    for (const Entry& e : kNavigation)
        if (e.qt == qtKey) return {e.vk, !keypad};
    if (qtKey == Qt::Key_Enter) return {vk::Return, true};
    if (qtKey == Qt::Key_Return) return {vk::Return, false};
    // Beyond this point only keypad keys count; a main-keyboard digit or operator gives no key.
    if (!keypad) return {};
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) return {vk::Numpad0 + (qtKey - Qt::Key_0), false};
    static constexpr Entry kOperators[] = {
        {Qt::Key_Period, vk::Decimal}, {Qt::Key_Comma, vk::Decimal},     {Qt::Key_Plus, vk::Add},
        {Qt::Key_Minus, vk::Subtract}, {Qt::Key_Asterisk, vk::Multiply},
    };
    for (const Entry& e : kOperators)
        if (e.qt == qtKey) return {e.vk, false};
    if (qtKey == Qt::Key_Slash) return {vk::Divide, true};
    return {};
}

int MapNumpadKey(const QKeyEvent& event) {
    const VirtualKey key = VirtualKeyOf(event.key(), event.modifiers());
    // A zero key means Qt gave nothing the map knows, so the lookup is skipped.
    return key.key ? MapNumpadKey(key.key, key.extended) : 0;
}
