/*
 * Edits one character-attribute record that the pane holds. Refresh copies the active view's
 * record in, and LoadControls writes it to the widgets with m_loading set, so the change signals
 * that loading raises post nothing. An operator's change goes through SaveControls, which reads
 * every widget back into the record. Notify then posts the whole record to the active view, with
 * the changed control's identifier as lParam. The face id is set only in OnFontChosen, from the
 * chosen font-list entry.
 */
#include "app/attributes/char_attr_pane.h"

#include <QCheckBox>
#include <algorithm>

#include "app/attributes/attr_text.h"
#include "app/attributes/attr_view_link.h"
#include "app/attributes/edge_shadow_controls.h"
#include "app/attributes/num_field.h"
#include "app/attributes/pane_controls.h"
#include "app/common/private_message.h"
#include "app/controls/font_combo.h"
#include "render/font_list.h"

CCharAttrPane::CCharAttrPane(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("CCharAttrPane"));
    PlaceAt(this, 0, 0, 606, 138);
    AddGroup(this, AttrText("Face", "표면"), 0, 0, 265, 138);
    AddLabel(this, AttrText("Font:", "폰트:"), 14, 23, 44, 39);
    m_font = new CFontCombo(this);
    m_font->setObjectName(QString::number(kFontId));
    m_font->FillFromFontList();
    PlaceAt(m_font, 56, 20, 249, 42);
    m_bold = AddCheck(this, kBoldId, AttrText("Bold", "굵게"), 50, 47, 110, 63);
    m_italic = AddCheck(this, kItalicId, AttrText("Italic", "기울림"), 112, 47, 172, 63);
    m_hollow = AddCheck(this, kHollowId, AttrText("Hollow", "내부 비움"), 174, 47, 254, 63);
    AddLabel(this, AttrText("Line:", "행간 간격:"), 14, 67, 69, 83);
    // Line spacing is limited to -100..500 and letter spacing to -100..100; SaveControls clamps to
    // the same ranges.
    m_lineSpacing = new CNumField(this, kLineSpacingId, -100, 500, Edges(75, 65, 130, 83), 40026);
    AddLabel(this, AttrText("Letter:", "자간 간격:"), 14, 89, 69, 105);
    m_letterSpacing = new CNumField(this, kLetterSpacingId, -100, 100, Edges(75, 87, 130, 105), 40027);
    AddLabel(this, AttrText("Height:", "높이:"), 155, 67, 215, 83);
    m_height = new CNumField(this, kHeightId, 16, 999, Edges(194, 65, 249, 83), 40028);
    AddLabel(this, AttrText("Width:", "넓이:"), 155, 89, 215, 105);
    m_width = new CNumField(this, kWidthId, 20, 500, Edges(194, 87, 249, 105), 40029);
    AddLabel(this, AttrText("Weight:", "두께:"), 155, 111, 215, 127);
    m_thickness = new CNumField(this, kThicknessId, 0, 10, Edges(194, 109, 249, 127), 40030);
    m_edge = new CEdgeShadowControls(this);

    connect(m_font, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_loading) OnFontChosen();
    });
    // A check box reports the number in its object name as the changed setting's identifier.
    for (QCheckBox* c : {m_bold, m_italic, m_hollow})
        connect(c, &QCheckBox::clicked, this, [this, c] { Notify(c->objectName().toInt()); });
    for (CNumField* f : {m_height, m_width, m_thickness, m_lineSpacing, m_letterSpacing})
        connect(f, &CNumField::edited, this, [this](int id) {
            if (!m_loading) Notify(id);
        });
    connect(m_edge, &CEdgeShadowControls::changed, this, [this](int id) {
        if (!m_loading) Notify(id);
    });

    LoadControls();
    SetFontAll(this, PaneFont());
    // Until this is set, Notify posts nothing and Refresh only copies the record without touching
    // the widgets.
    m_initialised = true;
}

void CCharAttrPane::Refresh() {
    IAttrViewLink* link = GetAttrViewLink();
    // With no view the pane keeps its last record and reloads the widgets from it.
    if (const CCharAttr* current = link ? link->CurrentCharAttr() : nullptr)
        m_attr.Assign(*current);
    if (m_initialised) LoadControls();
}

void CCharAttrPane::LoadControls() {
    m_loading = true;
    // A negative index from FindId becomes 0, the first face. An index past the combo's entries
    // selects nothing (-1).
    m_fontIndex = std::max(g_fontList.FindId(m_attr.m_nFontId), 0);
    m_font->setCurrentIndex(m_fontIndex < m_font->count() ? m_fontIndex : -1);
    m_bold->setChecked(m_attr.m_bBold != 0);
    m_italic->setChecked(m_attr.m_bItalic != 0);
    m_hollow->setChecked(m_attr.m_bHollow != 0);
    m_height->Load(m_attr.m_nHeight);
    m_width->Load(m_attr.m_nWidth);
    m_thickness->Load(m_attr.m_nThickness);
    m_lineSpacing->Load(m_attr.m_nLineSpacing);
    m_letterSpacing->Load(m_attr.m_nLetterSpacing);
    m_edge->Load(m_attr);
    m_loading = false;
}

void CCharAttrPane::SaveControls() {
    // The face id is taken only when a face is chosen, so an id that is not installed stays.
    m_fontIndex = std::max(m_font->currentIndex(), 0);
    m_attr.m_bBold = m_bold->isChecked();
    m_attr.m_bItalic = m_italic->isChecked();
    m_attr.m_bHollow = m_hollow->isChecked();
    m_attr.m_nHeight = m_height->Read();
    m_attr.m_nWidth = m_width->Read();
    m_attr.m_nThickness = m_thickness->Read();
    m_attr.m_nLineSpacing = std::clamp(m_lineSpacing->Read(), -100, 500);
    m_attr.m_nLetterSpacing = std::clamp(m_letterSpacing->Read(), -100, 100);
    m_edge->Save(m_attr);
}

void CCharAttrPane::Notify(int id) {
    if (!m_initialised) return;
    SaveControls();
    m_attr.InvalidateMetrics();
    // The record is placed in a std::any, which holds its own copy. The identifier goes in lParam
    // and wParam is 0.
    PostToActiveView(WM_USER_CHAR_ATTR, 0, id, m_attr);
}

void CCharAttrPane::OnFontChosen() {
    SaveControls();
    // Only an index inside the font list changes the face id; otherwise the id taken from the view
    // stays.
    if (m_fontIndex < g_fontList.GetCount())
        m_attr.m_nFontId = g_fontList.GetAt(m_fontIndex).GetFontId();
    Notify(kFontId);
}

CCharAttrPane::~CCharAttrPane() {
    DisconnectControls(this);
}
