/*
 * Keeps one checkable tool button per document subwindow in m_tabs, in the order AddWindow
 * received them, and places the buttons itself rather than through a layout. Flow computes every
 * button's rectangle for a given width, wrapping into further rows; Place applies those
 * rectangles, heightForWidth reports the height they need and RowOf counts the rows. Sync runs
 * after each add, removal and activation, and whenever the area reports a new active subwindow: it
 * checks the active window's button, hides the strip when it has no tabs and lays it out again. A
 * window's destroyed signal removes its tab.
 */
#include "app/frame/mdi_tab_strip.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QToolButton>
#include <algorithm>

namespace {
constexpr int kGap = 1;
}

CMdiTabStrip::CMdiTabStrip(QMdiArea* area, QWidget* parent) : QWidget(parent), m_area(area) {
    setObjectName(QStringLiteral("DocumentTabs"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // Also catches activations that do not come from a tab click, such as closing or cycling
    // windows, so the checked button follows the area's active window.
    connect(m_area, &QMdiArea::subWindowActivated, this, [this] { Sync(); });
    // The strip starts hidden; Sync shows it once count() is above 0.
    setVisible(false);
}

QString CMdiTabStrip::tabText(int index) const {
    // An index out of range gives an empty string instead of touching m_tabs.
    return index >= 0 && index < count() ? m_tabs[size_t(index)].button->text() : QString();
}

int CMdiTabStrip::currentIndex() const {
    // The current window stays current while the program is in the background.
    return IndexOf(m_area->currentSubWindow());
}

QRect CMdiTabStrip::tabRect(int index) const {
    return index >= 0 && index < count() ? m_tabs[size_t(index)].button->geometry() : QRect();
}

// Recomputes the flow at the current width and counts how often the top edge changes up to the
// index. Tops 0, 0, 25, 25, 50 put index 4 in row 2. Only the rectangles' tops are compared, so
// tabs must be placed in rising rows, as Flow does.
int CMdiTabStrip::RowOf(int index) const {
    const std::vector<QRect> places = Flow(width());
    if (index < 0 || index >= static_cast<int>(places.size())) return -1;
    int row = 0;
    for (int i = 1; i <= index; ++i)
        if (places[size_t(i)].top() != places[size_t(i) - 1].top()) ++row;
    return row;
}

int CMdiTabStrip::RowCount() const {
    // No tabs gives 0 rows; otherwise the last tab's row plus one.
    return m_tabs.empty() ? 0 : RowOf(count() - 1) + 1;
}

QMdiSubWindow* CMdiTabStrip::WindowAt(int index) const {
    return index >= 0 && index < count() ? m_tabs[size_t(index)].window : nullptr;
}

int CMdiTabStrip::IndexOf(const QMdiSubWindow* window) const {
    for (size_t i = 0; i < m_tabs.size(); ++i)
        if (m_tabs[i].window == window) return static_cast<int>(i);
    return -1;
}

void CMdiTabStrip::AddWindow(QMdiSubWindow* window) {
    // A null window, or one that already has a tab, is ignored, so adding twice never gives two
    // tabs.
    if (!window || IndexOf(window) >= 0) return;
    auto* button = new QToolButton(this);
    button->setText(window->windowTitle());
    button->setCheckable(true);
    button->setAutoRaise(true);  // hot tracking
    button->setFocusPolicy(Qt::NoFocus);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    button->show();
    m_tabs.push_back({window, button});
    // The index is looked up at click time because removing an earlier tab shifts the indices.
    connect(button, &QToolButton::clicked, this,
            [this, button] { Activate(IndexOfButton(button)); });
    // A new title changes the button's size hint, so the strip's height and all later places may
    // change.
    connect(window, &QWidget::windowTitleChanged, button, [this, button](const QString& title) {
        button->setText(title);
        updateGeometry();
        Place();
    });
    // The destroyed signal passes only a QObject pointer; RemoveWindow compares it with the stored
    // window without reading it.
    connect(window, &QObject::destroyed, this, [this](QObject* gone) { RemoveWindow(gone); });
    Sync();
}

int CMdiTabStrip::IndexOfButton(const QToolButton* button) const {
    for (size_t i = 0; i < m_tabs.size(); ++i)
        if (m_tabs[i].button == button) return static_cast<int>(i);
    return -1;
}

void CMdiTabStrip::Activate(int index) {
    // An invalid index activates nothing but still resynchronises the buttons.
    if (QMdiSubWindow* window = WindowAt(index)) m_area->setActiveSubWindow(window);
    Sync();
}

void CMdiTabStrip::mousePressEvent(QMouseEvent* event) {
    // Between and around the buttons a press still picks the tab it is on.
    for (int i = 0; i < count(); ++i) {
        if (tabRect(i).contains(event->position().toPoint())) {
            Activate(i);
            return;
        }
    }
    // A press outside every tab goes on to the default handling.
    QWidget::mousePressEvent(event);
}

void CMdiTabStrip::RemoveWindow(const QObject* window) {
    for (size_t i = 0; i < m_tabs.size(); ++i) {
        if (static_cast<const QObject*>(m_tabs[i].window) != window) continue;
        // The first match is removed and the loop stops; AddWindow keeps windows unique, so no
        // second match exists. An unknown window changes nothing but Sync still runs.
        delete m_tabs[i].button;
        m_tabs.erase(m_tabs.begin() + static_cast<std::ptrdiff_t>(i));
        break;
    }
    Sync();
}

void CMdiTabStrip::Sync() {
    const int active = currentIndex();
    // With no active window currentIndex is -1, so every button is unchecked.
    for (int i = 0; i < count(); ++i) m_tabs[size_t(i)].button->setChecked(i == active);
    setVisible(count() > 0);
    updateGeometry();
    Place();
}

std::vector<QRect> CMdiTabStrip::Flow(int width) const {
    std::vector<QRect> places;
    int x = 0, y = 0, rowHeight = 0;
    for (const Tab& tab : m_tabs) {
        const QSize size = tab.button->sizeHint();
        // A tab wider than the strip still gets a row of its own.
        if (x > 0 && x + size.width() > width) {
            x = 0;
            y += rowHeight + kGap;
            rowHeight = 0;
        }
        places.emplace_back(QPoint(x, y), size);
        x += size.width() + kGap;
        rowHeight = std::max(rowHeight, size.height());
    }
    return places;
}

int CMdiTabStrip::heightForWidth(int width) const {
    int bottom = 0;
    // QRect::bottom is top + height - 1, hence the + 1; no tabs gives a height of 0.
    for (const QRect& r : Flow(width)) bottom = std::max(bottom, r.bottom() + 1);
    return bottom;
}

QSize CMdiTabStrip::sizeHint() const {
    // Before the strip has a width, 400 pixels stands in as the width the rows are counted for.
    return {width() > 0 ? width() : 400, heightForWidth(width() > 0 ? width() : 400)};
}

QSize CMdiTabStrip::minimumSizeHint() const {
    // One row; the layout asks heightForWidth for the rows a width needs.
    int row = 0;
    // The tallest single button, so the minimum is one row; with no tabs it is 0.
    for (const Tab& tab : m_tabs) row = std::max(row, tab.button->sizeHint().height());
    return {0, row};
}

void CMdiTabStrip::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    Place();
    // Another width may need another number of rows.
    if (heightForWidth(width()) != height()) updateGeometry();
}

void CMdiTabStrip::Place() {
    const std::vector<QRect> places = Flow(width());
    // Flow yields exactly one rectangle per tab in the same order, so places[i] belongs to
    // m_tabs[i].
    for (size_t i = 0; i < m_tabs.size(); ++i) m_tabs[i].button->setGeometry(places[i]);
}
