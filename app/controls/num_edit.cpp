/*
 * The stored value in m_value and the text in the line edit are kept apart. A typed printable key
 * is parsed after the line edit applies it and undone when the text is no number. A left press
 * starts a mouse drag that rewrites the value, and losing the focus shows the stored value again.
 * m_typing and m_valueSet let a parent's change handler call SetValue during a keystroke without
 * the text being overwritten.
 */
#include "app/controls/num_edit.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <algorithm>

#include "app/controls/num_text.h"

CNumEdit::CNumEdit(QWidget* parent) : QLineEdit(parent) {}

bool CNumEdit::Create(const QRect& rect, QWidget* parent) {
    setParent(parent);
    setGeometry(rect);
    show();
    return true;
}

void CNumEdit::SetParams(int32_t value, int32_t minimum, int32_t maximum, int32_t scale) {
    m_value = value;
    m_min = minimum;
    m_max = maximum;
    // NumTextToValue reads nothing at a scale of zero or below, so such a scale becomes 1.
    m_scale = scale > 0 ? scale : 1;
    m_valueSet = true;
}

int32_t CNumEdit::Clamp(int64_t value) const {
    // When the maximum is below the minimum the range shrinks to the minimum alone: with 10 and 5,
    // every value becomes 10.
    return static_cast<int32_t>(std::clamp<int64_t>(value, m_min, std::max(m_min, m_max)));
}

int32_t CNumEdit::GetValue() {
    if (const std::optional<int32_t> parsed = NumTextToValue(text().toStdString(), m_scale))
        m_value = *parsed;
    m_value = Clamp(m_value);
    return m_value;
}

void CNumEdit::SetValue(int32_t value) {
    m_value = Clamp(value);
    // While a keystroke is processed the typed text stays, and keyPressEvent sees m_valueSet and
    // leaves it.
    if (!m_typing) ShowValue();
    m_valueSet = true;
}

void CNumEdit::ShowValue() {
    setText(QString::fromStdString(NumValueToText(m_value, m_scale)));
    repaint();
}

void CNumEdit::keyPressEvent(QKeyEvent* event) {
    if (m_dragging) {
        if (event->key() == Qt::Key_Escape) EndDrag(true);
        return;  // other keys are ignored while dragging
    }
    // Keys without a printable character, such as Backspace and the arrows, go to the line edit
    // unchecked and leave the stored value as it was.
    if (event->text().isEmpty() || !event->text().at(0).isPrint()) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    const QString before = text();
    const int cursor = cursorPosition();
    const int selStart = selectionStart(), selLength = selectedText().size();
    m_valueSet = false;
    m_typing = true;
    QLineEdit::keyPressEvent(event);
    m_typing = false;
    // The parent's change handler may have assigned the value already: the text stays.
    if (m_valueSet) return;
    const QString now = text();
    // An emptied box keeps the stored value, and focus-out writes it back.
    if (now.isEmpty()) {
        m_value = Clamp(m_value);
        return;
    }
    if (const std::optional<int32_t> parsed = NumTextToValue(now.toStdString(), m_scale)) {
        m_value = Clamp(*parsed);
        return;
    }
    // Not a number: the text and the selection as they were.
    const QSignalBlocker quiet(this);
    setText(before);
    if (selLength > 0)
        setSelection(selStart, selLength);
    else
        setCursorPosition(cursor);
}

void CNumEdit::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    // The stored value is shown again; the parent hears nothing of this rewrite.
    const QSignalBlocker quiet(this);
    // At scale 10 a typed "3" is stored as 30 and comes back as "3.0".
    setText(QString::fromStdString(NumValueToText(m_value, m_scale)));
}

void CNumEdit::mousePressEvent(QMouseEvent* event) {
    if (m_dragging) {
        if (event->button() == Qt::RightButton) EndDrag(true);
        return;
    }
    if (event->button() != Qt::LeftButton) {
        QLineEdit::mousePressEvent(event);
        return;
    }
    setFocus(Qt::MouseFocusReason);
    // If another widget holds the mouse, no drag starts; the press only gives the focus.
    if (QWidget::mouseGrabber()) return;
    m_dragging = true;
    m_dragMoved = false;
    m_dragStart = m_value;
    m_dragOrigin = event->globalPosition().toPoint();
    // Grabbing keeps move and release events coming while the pointer is outside the box.
    grabMouse();
}

void CNumEdit::mouseMoveEvent(QMouseEvent* event) {
    if (!m_dragging) {
        QLineEdit::mouseMoveEvent(event);
        return;
    }
    const QPoint d = event->globalPosition().toPoint() - m_dragOrigin;
    // Once the pointer is past 4 pixels on either axis the drag stays moved, even back at its
    // origin.
    if (std::abs(d.x()) > 4 || std::abs(d.y()) > 4) m_dragMoved = true;
    if (m_dragMoved) SetValue(Clamp(NumDragValue(m_dragStart, d.x(), d.y(), true)));
}

void CNumEdit::mouseReleaseEvent(QMouseEvent* event) {
    if (!m_dragging) {
        QLineEdit::mouseReleaseEvent(event);
        return;
    }
    if (event->button() != Qt::LeftButton) return;
    // The release position is applied as a last move before the drag ends.
    mouseMoveEvent(event);
    EndDrag(false);
}

void CNumEdit::EndDrag(bool restore) {
    if (restore) SetValue(m_dragStart);
    m_dragging = false;
    releaseMouse();
    setFocus(Qt::MouseFocusReason);
}

void DDX_NumEdit(bool save, CNumEdit& edit, int& value) {
    if (save)
        value = edit.GetValue();
    else
        edit.SetValue(value);
}
