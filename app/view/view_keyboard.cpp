// The keyboard and the input method: the keypad's take and clear keys, moving the selection
// with Ctrl or Alt and the arrows, the editing keys and characters of the current text, and
// Korean composition turned into code page 949 cells.
#include <QInputMethodEvent>
#include <QKeyEvent>

#include "app/common/numpad_key.h"
#include "app/common/numpad_key_event.h"
#include "app/common/private_message.h"
#include "app/frame/app_context.h"
#include "app/view/caret_blink.h"
#include "app/view/object_tip.h"
#include "app/view/vexal_view.h"

#include "app/view/caret_blink.h"
#include "app/view/object_tip.h"
#include "devices/options.h"
#include "model/edit_keys.h"
#include "model/page.h"
#include "model/text_object.h"
#include "model/vexal_doc.h"
#include "platform/cp949.h"
#include "playout/playback.h"

namespace {

bool IsArrow(int key) {
    return key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down;
}

// Keys of the keypad with NumLock off (its navigation keys) and the keypad's Enter: the
// keypad works as a take-and-clear pad.
int KeypadKeyOf(const QKeyEvent& event) {
    const int key = event.key();
    // Keypad Enter is mapped whatever the modifiers; the other keypad keys count only while Qt
    // flags them with KeypadModifier, so the main block's arrows and Home/End fall through to 0.
    if (key == Qt::Key_Enter) return MapNumpadKey(event);
    if (!(event.modifiers() & Qt::KeypadModifier)) return 0;
    switch (key) {
        case Qt::Key_Insert:
        case Qt::Key_End:
        case Qt::Key_Down:
        case Qt::Key_PageDown:
        case Qt::Key_Left:
        case Qt::Key_Clear:
        case Qt::Key_Right:
        case Qt::Key_Home:
        case Qt::Key_Up:
        case Qt::Key_PageUp:
        case Qt::Key_Delete:
            return MapNumpadKey(event);
        default:
            return 0;
    }
}

// The editing key a Qt key stands for, 0 for none.
unsigned EditKeyOf(int key) {
    // Return and Enter both map to EDIT_KEY_RETURN. keyPressEvent does not send that to OnKeyDown;
    // it types it as a character instead. Shift and Control alone are mapped so the text object is
    // told of those presses.
    switch (key) {
        case Qt::Key_Backspace:
            return EDIT_KEY_BACK;
        case Qt::Key_Delete:
            return EDIT_KEY_DELETE;
        case Qt::Key_Home:
            return EDIT_KEY_HOME;
        case Qt::Key_End:
            return EDIT_KEY_END;
        case Qt::Key_Left:
            return EDIT_KEY_LEFT;
        case Qt::Key_Right:
            return EDIT_KEY_RIGHT;
        case Qt::Key_Up:
            return EDIT_KEY_UP;
        case Qt::Key_Down:
            return EDIT_KEY_DOWN;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return EDIT_KEY_RETURN;
        case Qt::Key_Shift:
            return EDIT_KEY_SHIFT;
        case Qt::Key_Control:
            return EDIT_KEY_CONTROL;
        default:
            return 0;
    }
}

// A character as the cells keep it; 0 when code page 949 cannot hold it.
uint16_t CellCodeOf(char32_t ch) {
    // CR and LF both become the cells' line-end code, so a CRLF pair in one string yields two line
    // ends. ASCII passes unchanged, and everything else goes through the code page 949 table,
    // where 0 means unmappable.
    if (ch == U'\r' || ch == U'\n') return CELL_LINE_END;
    if (ch < 0x80) return static_cast<uint16_t>(ch);
    return platform::cp949::UnicodeToCode(ch);
}

// Keys the view takes before the program's shortcuts.
bool TakesBeforeShortcuts(const QKeyEvent& event, bool editingText) {
    // Every key keyPressEvent acts on must also be claimed here; otherwise a shortcut with the
    // same key fires first and the view never gets the KeyPress.
    if (KeypadKeyOf(event)) return true;
    const Qt::KeyboardModifiers mods = event.modifiers() & ~Qt::KeypadModifier;
    // Ctrl+arrow (but not Ctrl+Shift+arrow) and any Alt+arrow move the selection. This test must
    // stay identical to the one in keyPressEvent.
    if (IsArrow(event.key()) &&
        ((mods & Qt::ControlModifier && !(mods & Qt::ShiftModifier)) || mods & Qt::AltModifier))
        return true;
    // Outside text editing, or with Ctrl or Alt held, the program's shortcuts get the key first.
    if (!editingText || mods & (Qt::ControlModifier | Qt::AltModifier)) return false;
    // Typing and the editing keys of a text are never taken by a one-key shortcut.
    return EditKeyOf(event.key()) != 0 || !event.text().isEmpty();
}

}  // namespace

bool CVexalView::event(QEvent* event) {
    // The caret stays solid while the operator types.
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::InputMethod) {
        if (hasFocus()) m_blink->Restart();
    } else if (event->type() == QEvent::Leave) {
        m_tip->Leave();
    }
    // Private messages are dispatched here and stop without reaching the base class.
    if (const int message = CPrivateMessageEvent::MessageOf(event)) {
        const auto* m = static_cast<const CPrivateMessageEvent*>(event);
        OnPrivateMessage(message, m->wParam, m->lParam, m->record);
        return true;
    }
    if (event->type() == QEvent::ShortcutOverride) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Accepting ShortcutOverride makes Qt deliver the key as a KeyPress instead of triggering
        // a shortcut; returning true ends handling of the override event.
        if (TakesBeforeShortcuts(*key, CurrentText() != nullptr)) {
            event->accept();
            return true;
        }
    }
    return QAbstractScrollArea::event(event);
}

void CVexalView::OnKeypadKey(int key) {
    // While playback holds pages the take and clear keys do nothing. Any keypad key other than
    // these two is also swallowed, because keyPressEvent accepts it regardless.
    if (g_playback.HasPages()) return;
    if (key == vk::Return) {
        g_appContext.TakeToOutput();
    } else if (key == vk::Decimal) {
        ClearOutput();
    }
}

void CVexalView::MoveSelection(int dx, int dy) {
    // With no page, no document or an empty selection nothing is recorded, so no empty undo step
    // is made.
    if (!m_page || !m_doc || m_page->CountSelected() == 0) return;
    // Moving with the keys can be undone like moving with the mouse.
    m_doc->RecordUndo(UNDO_EDIT, -1);
    for (int l = 0; l < kLayerCount; ++l) {
        for (CPageObject* object : m_page->GetLayer(l)) {
            if (!object->TestFlags(OBJ_SELECTED)) continue;
            // Both the old and the new bounds are invalidated, so the vacated area is repainted as
            // well as the new position.
            object->Invalidate(object->GetBounds());
            object->MoveBy(CPoint(dx, dy));
            object->Invalidate(object->GetBounds());
            if (object->IsTextFamily()) static_cast<CTextObject*>(object)->RefreshCaret();
        }
    }
    ShowStatus();
}

void CVexalView::keyPressEvent(QKeyEvent* event) {
    if (const int keypad = KeypadKeyOf(*event)) {
        OnKeypadKey(keypad);
        event->accept();
        return;
    }
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    const int key = event->key();
    if (IsArrow(key) &&
        ((mods & Qt::ControlModifier && !(mods & Qt::ShiftModifier)) || mods & Qt::AltModifier)) {
        // Alt multiplies the step by ten: with OffsetX = 2, Ctrl+Left moves by -2 and Alt+Left by
        // -20. Ctrl+Alt counts as Alt.
        const int factor = mods & Qt::AltModifier ? 10 : 1;
        const int dx = key == Qt::Key_Left ? -g_options.OffsetX : key == Qt::Key_Right ? g_options.OffsetX : 0;
        const int dy = key == Qt::Key_Up ? -g_options.OffsetY : key == Qt::Key_Down ? g_options.OffsetY : 0;
        MoveSelection(dx * factor, dy * factor);
        event->accept();
        return;
    }
    CPageObject* current = m_page ? m_page->GetCurrentObject() : nullptr;
    if (!current) {
        // Ignoring the key lets Qt pass it on to the parent widget.
        event->ignore();
        return;
    }
    const unsigned editKey = EditKeyOf(key);
    // While m_clickOnEmpty is set, the first non-navigation key records an undo step and clears
    // the flag, so only one record is taken until the flag is set again. Shift, Ctrl, Home, End
    // and the arrows leave the flag set.
    if (current->IsTextFamily() && m_clickOnEmpty && m_doc) {
        const bool navigation = editKey == EDIT_KEY_SHIFT || editKey == EDIT_KEY_CONTROL ||
                                editKey == EDIT_KEY_END || editKey == EDIT_KEY_HOME ||
                                IsArrow(key);
        if (!navigation) {
            m_doc->RecordUndo(UNDO_EDIT, -1);
            m_clickOnEmpty = false;
        }
    }
    if (editKey && editKey != EDIT_KEY_RETURN) current->OnKeyDown(editKey, 1, 0);
    // The object may have handed the focus to another text or gone.
    current = m_page ? m_page->GetCurrentObject() : nullptr;
    const bool typing = editKey == 0 || editKey == EDIT_KEY_RETURN;
    // Characters are typed only for Return or for keys with no editing meaning, and never with
    // Ctrl or Alt held, so Ctrl+letter does not insert its control character.
    if (current && typing && !(mods & (Qt::ControlModifier | Qt::AltModifier)) &&
        !event->text().isEmpty())
        TypeText(event->text());
    event->accept();
}

void CVexalView::TypeText(const QString& text) {
    CPageObject* current = m_page ? m_page->GetCurrentObject() : nullptr;
    if (!current) return;
    for (char32_t ch : text.toUcs4()) {
        const uint16_t code = CellCodeOf(ch);
        // A character that code page 949 cannot hold is refused.
        if ((code == 0 && ch != 0) || ch == 0x7F) continue;
        // A double-byte code reaches the object as two OnChar calls, lead byte first: a code
        // 0xABCD sends 0xAB, then 0xCD.
        if (code > 0xFF) {
            current->OnChar(code >> 8, 1, 0);
            current->OnChar(code & 0xFF, 1, 0);
        } else {
            current->OnChar(code, 1, 0);
        }
    }
}

void CVexalView::inputMethodEvent(QInputMethodEvent* event) {
    CTextObject* text = CurrentText();
    if (!text) {
        event->ignore();
        return;
    }
    // m_compositionDone carries over between events. False means a composing cell from an earlier
    // preedit is still in the text and must be replaced or removed.
    bool composing = !m_compositionDone;
    const std::u32string commit = event->commitString().toStdU32String();
    const std::u32string preedit = event->preeditString().toStdU32String();
    size_t next = 0;
    // Only the first committed character replaces the composing cell; the rest of the commit
    // string is typed as ordinary characters after it.
    if (!commit.empty() && composing) {
        // The composed character takes the composing cell's place.
        text->ImeComposeChar(CellCodeOf(commit[0]));
        composing = false;
        next = 1;
    }
    if (next < commit.size()) TypeText(QString::fromStdU32String(commit.substr(next)));
    // Only the first preedit character is shown. With no cell yet, one is inserted; otherwise the
    // existing cell is overwritten. A preedit that code page 949 cannot hold (code 0) ends
    // composition.
    if (!preedit.empty()) {
        const uint16_t code = CellCodeOf(preedit[0]);
        if (!composing) {
            if (code) {
                text->ImeInsertChar(code);
                composing = true;
            }
        } else {
            text->ImeComposeChar(code);
            if (!code) composing = false;
        }
    } else if (composing && commit.empty()) {
        text->ImeComposeChar(0);
        composing = false;
    }
    m_compositionDone = !composing;
    m_preedit = event->preeditString();
    event->accept();
}

QVariant CVexalView::inputMethodQuery(Qt::InputMethodQuery query) const {
    switch (query) {
        case Qt::ImEnabled:
            // The input method is enabled only while CurrentText() returns a text.
            return CurrentText() != nullptr;
        case Qt::ImCursorRectangle:
            // m_caretRect is in viewport coordinates; adding the viewport's position makes it
            // relative to this widget, which is the frame Qt expects for ImCursorRectangle.
            return QRect(m_caretRect.left, m_caretRect.top, m_caretRect.Width(),
                         m_caretRect.Height())
                .translated(viewport()->pos());
        case Qt::ImHints:
            return int(Qt::ImhMultiLine);
        default:
            return QAbstractScrollArea::inputMethodQuery(query);
    }
}
