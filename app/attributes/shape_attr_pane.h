// The shape pane of the "속성" tab: form and ring thickness with the border and shadow
// groups. Each change posts WM_USER+103 with the pane's record.
#pragma once

#include <QWidget>

#include "render/shape_attr.h"

class CEdgeShadowControls;
class CNumField;
class QComboBox;

class CShapeAttrPane : public QWidget {
    Q_OBJECT
public:
    enum : int { kFormId = 40076, kThicknessId = 40077 };

    explicit CShapeAttrPane(QWidget* parent);
    ~CShapeAttrPane() override;

    // The record takes the active view's current shape attribute.
    void Refresh();
    const CShapeAttr& GetAttr() const { return m_attr; }

private:
    void LoadControls();
    void SaveControls();
    void Notify();

    CShapeAttr m_attr;
    QComboBox* m_form;
    CNumField* m_thickness;
    CEdgeShadowControls* m_edge;
    bool m_loading = false;
    bool m_initialised = false;
};
