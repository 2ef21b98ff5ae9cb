/*
 * Two auto-repeating arrow buttons stacked in a 16-pixel column beside the buddy edit; each click
 * steps the buddy's value.
 */
#include "app/controls/spin_buttons.h"

#include <QToolButton>
#include <QVBoxLayout>

#include "app/controls/num_edit.h"

CSpinButtons::CSpinButtons(CNumEdit* buddy, QWidget* parent, int step)
    : QWidget(parent), m_buddy(buddy), m_step(step) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_up = new QToolButton(this);
    m_up->setArrowType(Qt::UpArrow);
    m_down = new QToolButton(this);
    m_down->setArrowType(Qt::DownArrow);
    for (QToolButton* button : {m_up, m_down}) {
        button->setAutoRepeat(true);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        layout->addWidget(button);
    }
    connect(m_up, &QToolButton::clicked, this, [this] { Step(1); });
    connect(m_down, &QToolButton::clicked, this, [this] { Step(-1); });
    const QRect edit = buddy->geometry();
    // Placed from the edit's geometry at construction, at its right edge and as tall as it.
    setGeometry(edit.right() + 1, edit.top(), 16, edit.height());
}

void CSpinButtons::Step(int direction) {
    // GetValue first reads any typed text, then SetValue clamps: at scale 10, step 1 turns "1.5"
    // into "1.6".
    m_buddy->SetValue(m_buddy->GetValue() + direction * m_step);
}
