#include "app/pagelist/page_list_float.h"

#include <QDockWidget>
#include <QEvent>
#include <QTimer>

#include "app/pagelist/page_list_bar.h"

CPageListFloat::CPageListFloat(QDockWidget* dock, CPageListBar* bar)
    : QObject(dock), m_dock(dock), m_bar(bar) {
    dock->installEventFilter(this);
    connect(dock, &QDockWidget::topLevelChanged, this, &CPageListFloat::OnFloatingChanged);
    if (dock->isFloating()) OnFloatingChanged(true);
}

bool CPageListFloat::eventFilter(QObject* watched, QEvent* event) {
    // Snapped after the layout has placed the bar in the resized dock.
    if (event->type() == QEvent::Resize && watched == m_dock && m_dock->isFloating() &&
        !m_snapQueued) {
        m_snapQueued = true;
        QTimer::singleShot(0, this, [this] { Snap(); });
    }
    return false;
}

void CPageListFloat::OnFloatingChanged(bool floating) {
    if (!m_bar) return;
    if (!floating) {
        m_dock->setSizeIncrement(0, 0);
        return;
    }
    // The height the bar had when it was last laid out, before the float resizes it.
    const int remembered = m_bar->GetFloatHeight();
    QTimer::singleShot(0, this, [this, remembered] {
        if (!m_bar || !m_dock->isFloating()) return;
        const int chrome = m_dock->height() - m_bar->height();
        m_dock->setSizeIncrement(0, CPageListBar::kSlotPitch);
        m_dock->setBaseSize(m_dock->width(), chrome + 5);
        SetBarHeight(remembered);
    });
}

void CPageListFloat::SetBarHeight(int height) {
    const int change = height - m_bar->height();
    if (change != 0) m_dock->resize(m_dock->width(), m_dock->height() + change);
}

void CPageListFloat::Snap() {
    m_snapQueued = false;
    if (!m_bar || !m_dock->isFloating()) return;
    SetBarHeight(CPageListBar::SnapFloatHeight(m_bar->height()));
}
