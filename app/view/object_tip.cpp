/*
 * Shows a label for an object after a single-shot delay and hides it again with a second
 * single-shot timer. Point arms the delay for new text, Leave cancels both timers and hides the
 * label, and Show fills, places and shows it.
 */
#include "app/view/object_tip.h"

CObjectTip::CObjectTip(QWidget* owner) : m_label(new QLabel(owner, Qt::ToolTip)) {
    m_label->setObjectName(QStringLiteral("objectTip"));
    m_label->setAutoFillBackground(true);
    m_label->setMargin(2);
    m_label->setFrameStyle(QFrame::Box | QFrame::Plain);
    QPalette palette = m_label->palette();
    palette.setColor(QPalette::Window, kColour);
    palette.setColor(QPalette::WindowText, Qt::black);
    m_label->setPalette(palette);
    m_delay.setSingleShot(true);
    m_delay.setInterval(kDelayMs);
    m_hide.setSingleShot(true);
    m_hide.setInterval(kShownMs);
    QObject::connect(&m_delay, &QTimer::timeout, [this] { Show(); });
    QObject::connect(&m_hide, &QTimer::timeout, [this] {
        if (m_label) m_label->hide();
    });
}

CObjectTip::~CObjectTip() {
    // The label is the owner's child and may already be gone with it.
    delete m_label.data();
}

void CObjectTip::Point(const QString& text, QPoint globalPos) {
    // The same text again leaves a pending or shown tip alone, so moving over one object does not
    // restart the delay. Leave empties the text, so coming back to the object starts over.
    if (text == m_text) return;
    Leave();
    m_text = text;
    m_at = globalPos;
    m_delay.start();
}

void CObjectTip::Leave() {
    m_delay.stop();
    m_hide.stop();
    m_text.clear();
    if (m_label) m_label->hide();
}

bool CObjectTip::IsShown() const {
    return m_label && m_label->isVisible();
}

void CObjectTip::Show() {
    // The label may have died with its owner, and an empty text shows nothing.
    if (!m_label || m_text.isEmpty()) return;
    m_label->setText(m_text);
    m_label->adjustSize();
    // Below and right of the pointer, as the desktop places tool tips.
    m_label->move(m_at + QPoint(2, 20));
    m_label->show();
    m_hide.start();
}
