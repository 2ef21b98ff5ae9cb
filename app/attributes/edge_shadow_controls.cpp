/*
 * Builds the border and shadow groups into a pane at fixed pane coordinates and moves their values
 * to and from a CEdgeShadowAttr. Each control's id is kept as its object name, and the changed
 * signal sends that id back; compass buttons report kCompassId. Load sets the controls with
 * m_loading raised so the sliders' valueChanged does not emit changed, and Save copies the
 * controls back into the record.
 */
#include "app/attributes/edge_shadow_controls.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QFrame>
#include <QRadioButton>
#include <QSlider>

#include "app/attributes/attr_text.h"
#include "app/attributes/pane_controls.h"
#include "render/edge_shadow_attr.h"

namespace {

// Pane rectangle of one compass button as left, top, right, bottom, used only to find the button's
// centre.
struct CompassButton {
    int left, top, right, bottom;
};
// Clockwise from the top around the black square at (545, 97).
constexpr CompassButton kCompass[CEdgeShadowAttr::kDirectionCount] = {
    {544, 79, 555, 91},  {558, 84, 569, 96},   {563, 97, 574, 109}, {559, 110, 570, 122},
    {544, 114, 555, 126}, {530, 110, 541, 122}, {525, 97, 536, 109}, {530, 84, 541, 96},
};

// The value is looked up as a group id, so it must match the id each radio was added with (0, 1, 2
// or a direction index).
void LoadGroup(QButtonGroup* group, int value) {
    if (QAbstractButton* b = group->button(value)) {
        b->setChecked(true);
        return;
    }
    // No button stands for the value: none is checked, so saving keeps it.
    group->setExclusive(false);
    for (QAbstractButton* b : group->buttons()) b->setChecked(false);
    group->setExclusive(true);
}

// checkedId is -1 when no button is checked, so a record holding, say, shadow kind 5 keeps 5.
void SaveGroup(const QButtonGroup* group, int32_t& value) {
    if (group->checkedId() >= 0) value = group->checkedId();
}

}  // namespace

CEdgeShadowControls::CEdgeShadowControls(QWidget* pane) : QObject(pane) {
    AddGroup(pane, AttrText("Border", "테두리"), 265, 0, 403, 138);
    m_borderWidth = AddSlider(pane, kBorderWidthId, 0, 10, true, 273, 32, 388, 67);
    m_borderKind = new QButtonGroup(this);
    AddRadio(pane, m_borderKind, kHardId, 0, AttrText("Hard", "딱딱한"), 306, 81, 366, 97);
    AddRadio(pane, m_borderKind, kSoftId, 1, AttrText("Soft", "부드러운"), 306, 104, 379, 120);

    AddGroup(pane, AttrText("Shadow", "그림자"), 403, 0, 606, 138);
    m_density = AddSlider(pane, kDensityId, 0, 10, true, 410, 16, 520, 48);
    AddLabel(pane, AttrText(": Density", ": 농도"), 522, 21, 557, 34);
    m_distance = AddSlider(pane, kDistanceId, 0, 50, false, 410, 48, 520, 80);
    AddLabel(pane, AttrText(": Distance", ": 간격"), 522, 52, 557, 65);
    m_shadowKind = new QButtonGroup(this);
    // Hidden, so the operator cannot click them, but LoadGroup still checks one for kinds 0 to 2
    // and SaveGroup writes that id back.
    AddRadio(pane, m_shadowKind, kDropId, 0, QStringLiteral("Drop"), 450, 72, 510, 88)->hide();
    AddRadio(pane, m_shadowKind, kOffsetId, 1, QStringLiteral("Offset"), 450, 90, 510, 106)
        ->hide();
    AddRadio(pane, m_shadowKind, kExtrudeId, 2, QStringLiteral("Extrude"), 450, 108, 510, 124)
        ->hide();
    AddLabel(pane, AttrText("Dir.:", "방향 : "), 486, 97, 521, 110);
    auto* centre = new QFrame(pane);
    centre->setStyleSheet(QStringLiteral("background: black"));
    PlaceAt(centre, 545, 97, 556, 108);
    m_direction = new QButtonGroup(this);
    // Group id d is the direction index that Load and Save exchange with m_nShadowDirection.
    for (int d = 0; d < CEdgeShadowAttr::kDirectionCount; ++d) {
        // A little larger than its place, about the same centre, so the round mark shows whole.
        const CompassButton& c = kCompass[d];
        // For the first button {544, 79, 555, 91} the centre is (549, 85), so the radio is placed
        // at 543, 79 to 556, 92.
        const int x = (c.left + c.right) / 2, y = (c.top + c.bottom) / 2;
        AddRadio(pane, m_direction, kCompassId + d, d, QString(), x - 6, y - 6, x + 7, y + 7);
    }

    // setValue in Load also fires valueChanged, hence the m_loading check before emitting.
    for (QSlider* s : {m_borderWidth, m_density, m_distance})
        connect(s, &QSlider::valueChanged, this, [this, s] {
            if (m_loading) return;
            emit changed(s->objectName().toInt());
        });
    // buttonClicked comes only from the operator, not from setChecked, so these need no m_loading
    // check.
    for (QButtonGroup* g : {m_borderKind, m_shadowKind})
        connect(g, &QButtonGroup::buttonClicked, this,
                [this](QAbstractButton* b) { emit changed(b->objectName().toInt()); });
    connect(m_direction, &QButtonGroup::buttonClicked, this,
            [this] { emit changed(kCompassId); });
}

void CEdgeShadowControls::Load(const CEdgeShadowAttr& attr) {
    m_loading = true;
    m_borderWidth->setValue(attr.m_nBorderWidth);
    m_density->setValue(attr.m_nShadowDensity);
    m_distance->setValue(attr.m_nShadowDistance);
    LoadGroup(m_borderKind, attr.m_nBorderKind);
    LoadGroup(m_shadowKind, attr.m_nShadowKind);
    LoadGroup(m_direction, attr.m_nShadowDirection);
    m_loading = false;
}

void CEdgeShadowControls::Save(CEdgeShadowAttr& attr) const {
    attr.m_nBorderWidth = m_borderWidth->value();
    attr.m_nShadowDensity = m_density->value();
    attr.m_nShadowDistance = m_distance->value();
    SaveGroup(m_borderKind, attr.m_nBorderKind);
    SaveGroup(m_shadowKind, attr.m_nShadowKind);
    SaveGroup(m_direction, attr.m_nShadowDirection);
}
