/*
 * Builds the two shared-place tabs of the attribute sheet. Each page creates a text pane and a
 * shape pane and hides the shape pane, so the text pane shows until the sheet switches them.
 * Refresh and RefreshTransparency pass to both panes, hidden or not, so whichever pane is shown
 * next already holds current values.
 */
#include "app/attributes/attr_pages.h"

#include "app/attributes/char_attr_pane.h"
#include "app/attributes/color_pane.h"
#include "app/attributes/shape_attr_pane.h"

namespace {
constexpr int kPaneWidth = 606;
constexpr int kPaneHeight = 138;
}  // namespace

CAttrPage::CAttrPage(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("CAttrPage"));
    setMinimumSize(kPaneWidth, kPaneHeight);
    m_charPane = new CCharAttrPane(this);
    m_shapePane = new CShapeAttrPane(this);
    m_shapePane->hide();
}

void CAttrPage::Refresh() {
    m_charPane->Refresh();
    m_shapePane->Refresh();
}

CColorPage::CColorPage(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("CColorPage"));
    setMinimumSize(kPaneWidth, kPaneHeight);
    m_textPane = new CTextColorPane(this);
    m_shapePane = new CShapeColorPane(this);
    m_shapePane->hide();
}

void CColorPage::Refresh() {
    m_textPane->Refresh();
    m_shapePane->Refresh();
}

void CColorPage::RefreshTransparency() {
    m_textPane->LoadTransparency();
    m_shapePane->LoadTransparency();
}
