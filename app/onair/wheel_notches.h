// Whole notches of a mouse wheel from its angle deltas, read as a horizontal scroll bar reads
// them: turned down or tilted right goes forward.
#pragma once

#include <QPoint>

class CWheelNotches {
public:
    // The notches completed by this turn, forward positive. A fine-grained wheel's parts add
    // up to whole notches; a turn the other way starts afresh.
    int Take(QPoint angleDelta);

private:
    // The turn short of a whole notch, in eighths of a degree (Qt's sign).
    int m_angle = 0;
};
