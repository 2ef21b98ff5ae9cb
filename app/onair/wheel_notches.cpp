/*
 * Turns wheel angle deltas into whole notches, carrying the remainder between calls in m_angle.
 */
#include "app/onair/wheel_notches.h"

#include <QWheelEvent>
#include <cstdlib>

int CWheelNotches::Take(QPoint angleDelta) {
    const int delta =
        std::abs(angleDelta.x()) > std::abs(angleDelta.y()) ? angleDelta.x() : angleDelta.y();
    if ((delta < 0) != (m_angle < 0)) m_angle = 0;
    m_angle += delta;
    const int notches = m_angle / QWheelEvent::DefaultDeltasPerStep;
    m_angle -= notches * QWheelEvent::DefaultDeltasPerStep;
    // Negated: turning down gives negative deltas, so -240 returns 2.
    return -notches;
}
