// The border and shadow groups that the character and shape panes share (ids 40009 to
// 40025): built into a pane, loaded from and read into a CEdgeShadowAttr.
#pragma once

#include <QObject>

class CEdgeShadowAttr;
class QButtonGroup;
class QSlider;
class QWidget;

class CEdgeShadowControls : public QObject {
    Q_OBJECT
public:
    enum : int {
        kBorderWidthId = 40009,
        kHardId = 40010,
        kDensityId = 40011,
        kDropId = 40012,
        kDistanceId = 40014,
        kSoftId = 40015,
        kOffsetId = 40016,
        kExtrudeId = 40017,
        kCompassId = 40018,  // first of the eight direction buttons, clockwise from the top
    };

    explicit CEdgeShadowControls(QWidget* pane);

    void Load(const CEdgeShadowAttr& attr);
    // A group with no button checked keeps the record's value (the hidden shadow kinds).
    void Save(CEdgeShadowAttr& attr) const;
    bool IsLoading() const { return m_loading; }

signals:
    // The operator moved a slider or clicked a radio: the id the pane reports (any compass
    // button reports 40018).
    void changed(int id);

private:
    QSlider* m_borderWidth;
    QSlider* m_density;
    QSlider* m_distance;
    QButtonGroup* m_borderKind;
    QButtonGroup* m_shadowKind;
    QButtonGroup* m_direction;
    bool m_loading = false;
};
