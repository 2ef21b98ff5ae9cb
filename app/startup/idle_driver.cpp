#include "app/startup/idle_driver.h"

#include <QCoreApplication>
#include <QEvent>

namespace {

// Events that end an idle phase: the operator's input, windows opening or closing, and
// work posted to the GUI thread.
bool EndsIdlePhase(QEvent::Type type) {
    switch (type) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::Wheel:
        case QEvent::InputMethod:
        case QEvent::Shortcut:
        case QEvent::Drop:
        case QEvent::DragMove:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::Close:
        case QEvent::Show:
        case QEvent::WindowActivate:
            return true;
        default:
            return type >= QEvent::User && type <= QEvent::MaxUser;
    }
}

}  // namespace

CIdleDriver::CIdleDriver(std::function<bool(int)> onIdle, QObject* parent)
    : QObject(parent), m_onIdle(std::move(onIdle)) {
    // A zero-interval timer fires only once the pending events are processed.
    m_timer.setInterval(0);
    connect(&m_timer, &QTimer::timeout, this, [this] { Pass(); });
    QCoreApplication::instance()->installEventFilter(this);
    StartPhase();
}

CIdleDriver::~CIdleDriver() {
    if (QCoreApplication::instance()) QCoreApplication::instance()->removeEventFilter(this);
}

bool CIdleDriver::eventFilter(QObject* watched, QEvent* event) {
    if (EndsIdlePhase(event->type())) StartPhase();
    return false;
}

void CIdleDriver::StartPhase() {
    m_count = 0;
    if (!m_timer.isActive()) m_timer.start();
}

void CIdleDriver::Pass() {
    if (!m_onIdle(m_count++)) m_timer.stop();
}
