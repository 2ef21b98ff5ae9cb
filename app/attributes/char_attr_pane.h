// The character pane of the "속성" tab: face, style, size and spacing with the border and
// shadow groups. Each change posts WM_USER+101 with the changed setting's identifier.
#pragma once

#include <QWidget>

#include "render/char_attr.h"

class CEdgeShadowControls;
class CNumField;
class QCheckBox;
class CFontCombo;

class CCharAttrPane : public QWidget {
    Q_OBJECT
public:
    enum : int {
        kFontId = 40000,
        kBoldId = 40001,
        kItalicId = 40002,
        kHollowId = 40003,
        kHeightId = 40004,
        kWidthId = 40005,
        kThicknessId = 40006,
        kLineSpacingId = 40007,
        kLetterSpacingId = 40008,
    };

    explicit CCharAttrPane(QWidget* parent);
    ~CCharAttrPane() override;

    // The record takes the active view's current character attribute.
    void Refresh();
    const CCharAttr& GetAttr() const { return m_attr; }
    int GetFontIndex() const { return m_fontIndex; }

private:
    void LoadControls();
    void SaveControls();
    void Notify(int id);
    void OnFontChosen();

    CCharAttr m_attr;
    int m_fontIndex = 0;
    CFontCombo* m_font;
    QCheckBox* m_bold;
    QCheckBox* m_italic;
    QCheckBox* m_hollow;
    CNumField* m_lineSpacing;
    CNumField* m_letterSpacing;
    CNumField* m_height;
    CNumField* m_width;
    CNumField* m_thickness;
    CEdgeShadowControls* m_edge;
    bool m_loading = false;
    bool m_initialised = false;
};
