/*
 * Builds the number field from its rectangle and narrows the edit to leave room for an up-down
 * when one is asked for. Text changes become edited() signals, except while Load is filling the
 * field, and the arrow keys step the value only when the up-down exists.
 */
#include "app/attributes/num_field.h"

#include <QKeyEvent>
#include <algorithm>

#include "app/controls/spin_buttons.h"

namespace {
constexpr int kUpDownWidth = 16;
}

CNumField::CNumField(QWidget* parent, int id, int low, int high, const QRect& rect, int upDownId)
    : CNumEdit(parent), m_id(id) {
    setObjectName(QString::number(id));
    // The field starts at 0, or at the nearer bound when 0 lies outside the range; a 1..200 field
    // starts at 1.
    SetParams(std::clamp(0, low, high), low, high, 1);
    // The up-down sits inside the field's rectangle, at its right.
    setGeometry(upDownId ? rect.adjusted(0, 0, -kUpDownWidth, 0) : rect);
    if (upDownId) {
        m_upDown = new CSpinButtons(this, parent);
        m_upDown->setObjectName(QString::number(upDownId));
    }
    connect(this, &QLineEdit::textChanged, this, [this] {
        // This guard is what keeps Load from reporting the program's own change as an edit.
        if (!m_loading) emit edited(m_id);
    });
}

void CNumField::Load(int v) {
    m_loading = true;
    SetValue(v);
    m_loading = false;
}

void CNumField::keyPressEvent(QKeyEvent* event) {
    if (m_upDown && (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down)) {
        // The key is consumed here, so the base edit never sees an arrow key while an up-down
        // exists.
        SetValue(GetValue() + (event->key() == Qt::Key_Up ? 1 : -1));
        return;
    }
    CNumEdit::keyPressEvent(event);
}
