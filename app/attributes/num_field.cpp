#include "app/attributes/num_field.h"

#include <QLineEdit>
#include <algorithm>

CNumField::CNumField(int id, int low, int high, bool upDown, QWidget* parent)
    : QSpinBox(parent), m_id(id) {
    setObjectName(QString::number(id));
    setRange(low, high);
    // An unfinished number (5 in 16..999) becomes the nearest allowed one when the field
    // is left, as the record already took it.
    setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
    setButtonSymbols(upDown ? QAbstractSpinBox::UpDownArrows : QAbstractSpinBox::NoButtons);
    setAccelerated(true);
    // Typing reaches the line edit's signal, steps only the spin box's own: one edit each.
    connect(lineEdit(), &QLineEdit::textChanged, this, &CNumField::OnTextChanged);
    connect(this, &QSpinBox::textChanged, this, &CNumField::OnTextChanged);
    m_shown = lineEdit()->text();
}

void CNumField::OnTextChanged() {
    const QString text = lineEdit()->text();
    if (m_loading || text == m_shown) return;
    m_shown = text;
    emit edited(m_id);
}

int CNumField::Read() const {
    bool ok = false;
    const long long typed = lineEdit()->text().trimmed().toLongLong(&ok);
    return static_cast<int>(std::clamp<long long>(ok ? typed : 0, minimum(), maximum()));
}

void CNumField::Load(int v) {
    v = std::clamp(v, minimum(), maximum());
    if (hasFocus() && Read() == v) return;
    m_loading = true;
    if (value() == v)
        lineEdit()->setText(QString::number(v));  // the text may still show an unclamped entry
    else
        setValue(v);
    m_shown = lineEdit()->text();
    m_loading = false;
}
