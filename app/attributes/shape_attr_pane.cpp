/*
 * Builds the shape pane's controls and loads them from the pane's own CShapeAttr record. On any
 * user change, the controls are saved back into the record and the record is posted to the active
 * view. m_loading suppresses notification while LoadControls fills the controls. m_initialised
 * holds off Refresh's reload and every post until the constructor has finished.
 */
#include "app/attributes/shape_attr_pane.h"

#include <QComboBox>

#include "app/attributes/attr_text.h"
#include "app/attributes/attr_view_link.h"
#include "app/attributes/edge_shadow_controls.h"
#include "app/attributes/num_field.h"
#include "app/attributes/pane_controls.h"
#include "app/common/private_message.h"

CShapeAttrPane::CShapeAttrPane(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("CShapeAttrPane"));
    // The pane has a fixed size of 606 x 138 pixels, and every control below sits at fixed pixel
    // edges inside it.
    PlaceAt(this, 0, 0, 606, 138);
    AddGroup(this, AttrText("Face", "표면"), 0, 0, 265, 138);
    AddLabel(this, AttrText("Form:", "도형 형태:"), 14, 23, 94, 39);
    m_form = new QComboBox(this);
    m_form->setObjectName(QString::number(kFormId));
    m_form->addItems({AttrText("Rectangle", "사각형"), AttrText("Hollow rectangle", "공백 사각형"),
                      AttrText("Ellipse", "타원"), AttrText("Hollow ellipse", "공백 타원")});
    PlaceAt(m_form, 99, 20, 249, 42);
    AddLabel(this, AttrText("Ring:", "테두리 두께:"), 100, 67, 170, 83);
    // Its up-down has the field's own identifier.
    m_thickness = new CNumField(this, kThicknessId, 1, 200, Edges(179, 65, 249, 83), kThicknessId);
    m_edge = new CEdgeShadowControls(this);

    // All three controls report through the same guarded Notify, so any change posts the whole
    // record.
    connect(m_form, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_loading) Notify();
    });
    connect(m_thickness, &CNumField::edited, this, [this] {
        if (!m_loading) Notify();
    });
    connect(m_edge, &CEdgeShadowControls::changed, this, [this] {
        if (!m_loading) Notify();
    });

    // Controls are filled before m_initialised is set, so this first load cannot post anything.
    LoadControls();
    SetFontAll(this, PaneFont());
    m_initialised = true;
}

void CShapeAttrPane::Refresh() {
    IAttrViewLink* link = GetAttrViewLink();
    // With no link or no current attribute, the record keeps its old values and the controls are
    // reloaded from it.
    if (const CShapeAttr* current = link ? link->CurrentShapeAttr() : nullptr)
        m_attr.Assign(*current);
    if (m_initialised) LoadControls();
}

void CShapeAttrPane::LoadControls() {
    m_loading = true;
    // A form the list does not hold shows no selection and is kept on saving.
    m_form->setCurrentIndex(m_attr.m_nForm >= 0 && m_attr.m_nForm < m_form->count()
                                ? m_attr.m_nForm
                                : -1);
    m_thickness->Load(m_attr.m_nThickness);
    m_edge->Load(m_attr);
    m_loading = false;
}

void CShapeAttrPane::SaveControls() {
    if (m_form->currentIndex() >= 0) m_attr.m_nForm = m_form->currentIndex();
    // Read returns the clamped number, or the last good one, so the record never takes an
    // out-of-range thickness.
    m_attr.m_nThickness = m_thickness->Read();
    m_edge->Save(m_attr);
}

void CShapeAttrPane::Notify() {
    if (!m_initialised) return;
    SaveControls();
    // The message carries the record's address as its first parameter, and the record itself is
    // also passed.
    PostToActiveView(WM_USER_SHAPE_ATTR, reinterpret_cast<intptr_t>(&m_attr), 0, m_attr);
}

CShapeAttrPane::~CShapeAttrPane() {
    // Connections are cut before the child controls are destroyed, so their signals cannot reach
    // the half-destroyed pane.
    DisconnectControls(this);
}
