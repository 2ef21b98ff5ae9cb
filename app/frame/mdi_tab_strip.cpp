#include "app/frame/mdi_tab_strip.h"

#include <QMdiArea>
#include <QMdiSubWindow>

CMdiTabStrip::CMdiTabStrip(QMdiArea* area, QWidget* parent) : QTabBar(parent), m_area(area) {
    setShape(QTabBar::RoundedSouth);
    setExpanding(false);
    setDrawBase(false);
    connect(m_area, &QMdiArea::subWindowActivated, this, [this] { Sync(); });
    connect(this, &QTabBar::currentChanged, this, [this](int index) {
        if (m_syncing) return;
        if (QMdiSubWindow* window = WindowAt(index)) m_area->setActiveSubWindow(window);
    });
    setVisible(false);
}

QMdiSubWindow* CMdiTabStrip::WindowAt(int index) const {
    if (index < 0 || index >= static_cast<int>(m_windows.size())) return nullptr;
    return m_windows[static_cast<size_t>(index)];
}

int CMdiTabStrip::IndexOf(const QMdiSubWindow* window) const {
    for (size_t i = 0; i < m_windows.size(); ++i)
        if (m_windows[i] == window) return static_cast<int>(i);
    return -1;
}

void CMdiTabStrip::AddWindow(QMdiSubWindow* window) {
    if (IndexOf(window) >= 0) return;
    m_syncing = true;
    m_windows.push_back(window);
    addTab(window->windowTitle());
    m_syncing = false;
    connect(window, &QWidget::windowTitleChanged, this, [this, window](const QString& title) {
        const int i = IndexOf(window);
        if (i >= 0) setTabText(i, title);
    });
    connect(window, &QObject::destroyed, this, [this](QObject* gone) { RemoveWindow(gone); });
    Sync();
}

void CMdiTabStrip::RemoveWindow(const QObject* window) {
    for (size_t i = 0; i < m_windows.size(); ++i) {
        if (static_cast<const QObject*>(m_windows[i]) != window) continue;
        m_syncing = true;
        m_windows.erase(m_windows.begin() + static_cast<std::ptrdiff_t>(i));
        removeTab(static_cast<int>(i));
        m_syncing = false;
        break;
    }
    setVisible(count() > 0);
}

void CMdiTabStrip::Sync() {
    m_syncing = true;
    const int active = IndexOf(m_area->activeSubWindow());
    if (active >= 0) setCurrentIndex(active);
    setVisible(count() > 0);
    m_syncing = false;
}
