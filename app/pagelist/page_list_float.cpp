#include "app/pagelist/page_list_float.h"

#include <QDockWidget>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <QTimer>

#include "app/pagelist/page_list_bar.h"
#include "app/startup/qsettings_store.h"

namespace {

constexpr const char* kFloatingValue = "PageListFloating";
constexpr const char* kPlaceValue = "PageListFloatPlace";
constexpr const char* kHeightValue = "PageListFloatHeight";

QSettings ProgramSettings() {
    return QSettings(kSettingsOrganization, kSettingsApplication);
}

// A place kept from another screen layout may lie off every screen now.
bool OnSomeScreen(QPoint place) {
    for (const QScreen* screen : QGuiApplication::screens())
        if (screen->availableGeometry().contains(place)) return true;
    return false;
}

}  // namespace

CPageListFloat::CPageListFloat(QDockWidget* dock, CPageListBar* bar)
    : QObject(dock), m_dock(dock), m_bar(bar) {
    dock->installEventFilter(this);
    m_placeTimer.setSingleShot(true);
    m_placeTimer.setInterval(250);
    connect(&m_placeTimer, &QTimer::timeout, this, [this] { SavePlace(m_place); });
    connect(dock, &QDockWidget::topLevelChanged, this, [this](bool floating) {
        OnFloatingChanged(floating);
        Save();
    });
    if (dock->isFloating()) OnFloatingChanged(true);
    QSettings settings = ProgramSettings();
    if (!settings.value(QString::fromLatin1(kFloatingValue)).toBool()) return;
    m_restoreHeight =
        CPageListBar::SnapFloatHeight(settings.value(QString::fromLatin1(kHeightValue)).toInt());
    m_restorePlace = settings.value(QString::fromLatin1(kPlaceValue)).toPoint();
    // A floating dock is a window of its own: it floats once its main window is up, not
    // before it.
    QWidget* holder = dock->parentWidget();
    if (holder && !holder->isVisible()) {
        m_restorePending = true;
        holder->installEventFilter(this);
    } else {
        Restore();
    }
}

CPageListFloat::~CPageListFloat() {
    // The dock may be half destroyed by now: only what was taken from it before.
    if (m_placeTimer.isActive()) SavePlace(m_place);
}

bool CPageListFloat::eventFilter(QObject* watched, QEvent* event) {
    if (m_restorePending && event->type() == QEvent::Show && watched != m_dock) {
        m_restorePending = false;
        watched->removeEventFilter(this);
        QTimer::singleShot(0, this, [this] { Restore(); });
        return false;
    }
    // Only the floating dock's own resizes and moves: other events also come while it is
    // being destroyed.
    const bool resized = event->type() == QEvent::Resize, moved = event->type() == QEvent::Move;
    if ((!resized && !moved) || watched != m_dock || !m_dock->isFloating()) return false;
    // Snapped after the layout has placed the bar in the resized dock.
    if (resized && !m_snapQueued) {
        m_snapQueued = true;
        QTimer::singleShot(0, this, [this] { Snap(); });
    }
    if (moved) {
        m_place = m_dock->pos();
        m_placeTimer.start();
    }
    return false;
}

void CPageListFloat::OnFloatingChanged(bool floating) {
    if (!m_bar) return;
    if (!floating) {
        m_dock->setSizeIncrement(0, 0);
        return;
    }
    // The height the bar had when it was last laid out, before the float resizes it; the
    // kept one when the float restores the last run's.
    const int remembered = m_restoreHeight > 0 ? m_restoreHeight : m_bar->GetFloatHeight();
    m_restoreHeight = 0;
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
    Save();
}

void CPageListFloat::Restore() {
    if (!m_bar || m_dock->isFloating()) return;
    m_dock->setFloating(true);
    if (OnSomeScreen(m_restorePlace)) m_dock->move(m_restorePlace);
}

void CPageListFloat::Save() const {
    if (!m_bar) return;
    QSettings settings = ProgramSettings();
    const bool floating = m_dock->isFloating();
    settings.setValue(QString::fromLatin1(kFloatingValue), floating);
    if (!floating) return;
    settings.setValue(QString::fromLatin1(kPlaceValue), m_dock->pos());
    settings.setValue(QString::fromLatin1(kHeightValue),
                      CPageListBar::SnapFloatHeight(m_bar->height()));
}

void CPageListFloat::SavePlace(QPoint place) {
    ProgramSettings().setValue(QString::fromLatin1(kPlaceValue), place);
}
