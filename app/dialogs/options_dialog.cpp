/*
 * Lays out two tabs of checkboxes, number edits and background-pattern buttons by absolute
 * geometry, and moves values between them and a private copy of COptions through Exchange: false
 * loads the copy into the controls, true reads them back. The constructor loads once, every edit
 * keystroke saves and reloads at once, and OK saves a last time in done. OnToolsOptions runs the
 * dialog over g_options and, only on OK, writes the copy back, saves it and refreshes views, the
 * keypad port and the preview according to which fields changed. The shown tab carries over
 * between dialogs in one run through a file-level index.
 */
#include "app/dialogs/options_dialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDockWidget>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTabBar>

#include "app/controls/num_edit.h"
#include "app/controls/spin_buttons.h"
#include "app/frame/app_context.h"
#include "app/frame/doc_manager.h"
#include "app/frame/main_frame.h"
#include "app/onair/preview_window.h"
#include "app/onair/run_bar.h"
#include "app/startup/qsettings_store.h"
#include "app/view/vexal_view.h"
#include "devices/runtime_state.h"

// Starts with empty callbacks; the windows that own the keypad and the active view fill them in,
// and OnToolsOptions skips any that is still empty.
OptionsRefresh g_optionsRefresh;

namespace {

// The tab last shown, kept across dialog instances: ShowTab writes it, and the constructor and
// LastTab read it.
int g_lastTab = 0;

// A background pattern as the scaled previews draw it: a checkerboard of two greys in 4 or 8
// pixel cells, or one flat grey.
QIcon PatternIcon(int pattern) {
    // The pattern must be 0 to 5 because it indexes both tables. Mask 4 or 8 tests one bit of x^y,
    // so the grey flips every 4 or 8 pixels in both directions: with mask 4, pixel (4,0) gives 4&4
    // = 4 and takes the second grey, while pixel (4,4) gives 0 and takes the first. Mask 0 makes
    // the test always true, so patterns 4 and 5 come out flat.
    static const int kGreys[6][2] = {{102, 51}, {153, 102}, {102, 51}, {153, 102}, {51, 51}, {102, 102}};
    static const int kMasks[6] = {4, 4, 8, 8, 0, 0};
    QImage image(32, 32, QImage::Format_RGB32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            const int grey = kGreys[pattern][((x ^ y) & kMasks[pattern]) == 0 ? 0 : 1];
            image.setPixel(x, y, qRgb(grey, grey, grey));
        }
    return QIcon(QPixmap::fromImage(image));
}

// Converts edge coordinates to Qt's origin and size: Box(6, 27, 394, 289) is 388 by 262 at (6,
// 27).
QRect Box(int left, int top, int right, int bottom) {
    return QRect(left, top, right - left, bottom - top);
}

// The settings that the views show.
bool DisplayDiffers(const COptions& a, const COptions& b) {
    // Offsets, auto-backup, port and word wrap are left out, so changing only those does not
    // repaint the views.
    return a.SoftenFont != b.SoftenFont || a.SafeArea != b.SafeArea ||
           a.VerticalCenter != b.VerticalCenter || a.HorizontalCenter != b.HorizontalCenter ||
           a.StartWithGuides != b.StartWithGuides || a.StartWithGrid != b.StartWithGrid ||
           a.GridWidth != b.GridWidth || a.GridHeight != b.GridHeight ||
           a.BackgroundPattern != b.BackgroundPattern;
}

}  // namespace

COptionsDlg::COptionsDlg(const COptions& options, QWidget* parent)
    : QDialog(parent), m_options(options) {
    setWindowTitle(QStringLiteral("Options"));
    setFixedSize(400, 325);
    // The controls must exist before ShowTab hides them by tab and before Exchange loads the copy
    // into them.
    BuildControls();
    ShowTab(g_lastTab);
    Exchange(false);
    // Until this is set, OnEditChanged ignores text changes, including any the edits fire while
    // they are built.
    m_initialised = true;
    m_tabs->setFocus();
}

COptionsDlg::~COptionsDlg() = default;

int COptionsDlg::LastTab() {
    return g_lastTab;
}

void COptionsDlg::BuildControls() {
    // Every control is a direct child of the dialog. Tabs work by recording each control in
    // m_tabControls and toggling its visibility, not by separate tab pages.
    auto* body = new QFrame(this);
    body->setFrameStyle(QFrame::StyledPanel | QFrame::Raised);
    body->setGeometry(Box(6, 27, 394, 289));
    m_tabs = new QTabBar(this);
    m_tabs->setObjectName(QStringLiteral("tab"));
    m_tabs->addTab(QStringLiteral("편집창"));
    m_tabs->addTab(QStringLiteral("기타설정"));
    m_tabs->setGeometry(Box(6, 6, 394, 28));
    connect(m_tabs, &QTabBar::currentChanged, this, [this](int tab) { ShowTab(tab); });

    // Each helper registers its widget in a tab's list so that ShowTab can hide it; labels and
    // number edits only ever go on tab 0.
    const auto group = [this](int tab, const char* title, QRect rect) {
        auto* box = new QGroupBox(QString::fromUtf8(title), this);
        box->setGeometry(rect);
        m_tabControls[tab].push_back(box);
    };
    const auto check = [this](int tab, int id, const char* text, QRect rect) {
        auto* box = new QCheckBox(QString::fromUtf8(text), this);
        box->setGeometry(rect);
        m_checks[id] = box;
        m_tabControls[tab].push_back(box);
    };
    const auto label = [this](const char* text, QRect rect) {
        auto* l = new QLabel(QString::fromUtf8(text), this);
        l->setGeometry(rect);
        m_tabControls[0].push_back(l);
    };
    const auto edit = [this](int id, int minimum, int maximum, QRect rect) {
        auto* e = new CNumEdit(this);
        // The edit gives up its right 16 pixels to the spin buttons built beside it.
        e->setGeometry(rect.adjusted(0, 0, -16, 0));
        e->SetParams(minimum, minimum, maximum, 1);
        auto* spin = new CSpinButtons(e, this);
        // Every keystroke goes to OnEditChanged, which commits the whole dialog to the copy.
        connect(e, &QLineEdit::textChanged, this, [this] { OnEditChanged(); });
        m_edits[id] = e;
        m_tabControls[0].push_back(e);
        m_tabControls[0].push_back(spin);
    };
    group(0, "폰트", Box(15, 35, 137, 82));
    check(0, kSoftenFont, "소프트 폰트", Box(30, 55, 130, 71));
    group(0, "키보드로 객체이동시 이동간격", Box(145, 35, 385, 82));
    label("X축 간격", Box(155, 56, 205, 72));
    edit(kOffsetX, 1, 100, Box(208, 52, 258, 72));
    label("Y축 간격", Box(268, 56, 318, 72));
    edit(kOffsetY, 1, 100, Box(320, 52, 370, 72));
    group(0, "안내선 종류", Box(15, 85, 197, 200));
    check(0, kStartWithGuides, "시작시 안내선 보이기", Box(30, 103, 170, 119));
    check(0, kSafeArea, "사각 테두리", Box(30, 125, 150, 141));
    check(0, kVerticalCenter, "중앙 세로", Box(30, 149, 150, 165));
    check(0, kHorizontalCenter, "중앙 가로", Box(30, 171, 150, 187));
    group(0, "격자", Box(203, 85, 385, 200));
    check(0, kStartWithGrid, "격자점 보이기", Box(218, 110, 338, 126));
    label("가로:", Box(218, 142, 338, 158));
    edit(kGridWidth, 10, 200, Box(270, 138, 340, 158));
    label("세로:", Box(218, 167, 338, 183));
    edit(kGridHeight, 10, 200, Box(270, 163, 340, 183));
    group(0, "배경 종류", Box(15, 200, 385, 280));
    // Button ids 0 to 5 equal the pattern numbers, so checkedId maps straight to
    // BackgroundPattern. A QButtonGroup is exclusive by default, so only one pattern is checked at
    // a time.
    m_background = new QButtonGroup(this);
    for (int i = 0; i < 6; ++i) {
        auto* button = new QPushButton(this);
        button->setCheckable(true);
        button->setIcon(PatternIcon(i));
        button->setIconSize(QSize(28, 28));
        // Buttons are 40 pixels wide at a 50 pixel pitch: button 5 spans x 280 to 320.
        button->setGeometry(Box(30 + 50 * i, 225, 70 + 50 * i, 265));
        m_background->addButton(button, i);
        m_tabControls[0].push_back(button);
    }
    group(1, "설정", Box(15, 35, 385, 280));
    check(1, kAutoBackup, "자동 백업 (*.KVB)", Box(30, 55, 230, 71));

    // Settings without a place on either tab travel through controls that never show.
    m_port = new QComboBox(this);
    // The item index equals the port number (index 0 is Disable, index 3 is Com 3), and Exchange
    // relies on this in both directions.
    m_port->addItem(QStringLiteral("Disable"));
    for (int i = 1; i <= 9; ++i) m_port->addItem(QStringLiteral("Com %1").arg(i));
    m_port->hide();
    m_wordWrap = new QCheckBox(QStringLiteral("Word Wrap"), this);
    m_wordWrap->hide();

    auto* ok = new QPushButton(QStringLiteral("확인"), this);
    ok->setGeometry(Box(228, 295, 308, 319));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    auto* cancel = new QPushButton(QStringLiteral("취소"), this);
    cancel->setGeometry(Box(314, 295, 394, 319));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    m_ok = ok;
    m_cancel = cancel;
    // The body frame starts at y 27 and the tab bar ends at 28; raising the bar keeps its lower
    // edge drawn over the frame.
    m_tabs->raise();
}

// Returns null for an id that was never built as an edit, such as a checkbox id.
CNumEdit* COptionsDlg::Edit(int id) const {
    const auto it = m_edits.find(id);
    return it == m_edits.end() ? nullptr : it->second;
}

QCheckBox* COptionsDlg::Check(int id) const {
    const auto it = m_checks.find(id);
    return it == m_checks.end() ? nullptr : it->second;
}

// Null for a pattern outside 0 to 5.
QAbstractButton* COptionsDlg::BackgroundButton(int pattern) const {
    return m_background->button(pattern);
}

void COptionsDlg::ShowTab(int tab) {
    // Any value other than 1 shows the first tab.
    tab = tab == 1 ? 1 : 0;
    if (m_tabs->currentIndex() != tab) {
        // Blocks currentChanged, whose handler would call ShowTab again.
        const QSignalBlocker quiet(m_tabs);
        m_tabs->setCurrentIndex(tab);
    }
    for (int t = 0; t < 2; ++t)
        for (QWidget* control : m_tabControls[t]) control->setVisible(t == tab);
    // Stored even when the call did not come from the operator, so the next dialog opens on this
    // tab.
    g_lastTab = tab;
}

void COptionsDlg::Exchange(bool save) {
    // Makes OnEditChanged ignore the textChanged signals that loading the edits emits.
    m_exchanging = true;
    // Flags are stored as 0 or 1; on load, any nonzero value checks the box.
    const auto flag = [this, save](int id, int32_t& value) {
        if (save)
            value = m_checks[id]->isChecked() ? 1 : 0;
        else
            m_checks[id]->setChecked(value != 0);
    };
    flag(kSoftenFont, m_options.SoftenFont);
    flag(kStartWithGuides, m_options.StartWithGuides);
    flag(kSafeArea, m_options.SafeArea);
    flag(kVerticalCenter, m_options.VerticalCenter);
    flag(kHorizontalCenter, m_options.HorizontalCenter);
    flag(kStartWithGrid, m_options.StartWithGrid);
    flag(kAutoBackup, m_options.AutoBackup);
    const auto number = [this, save](int id, int32_t& value) {
        // Goes through a plain int because the option fields are int32_t.
        int v = value;
        DDX_NumEdit(save, *m_edits[id], v);
        value = v;
    };
    number(kOffsetX, m_options.OffsetX);
    number(kOffsetY, m_options.OffsetY);
    number(kGridWidth, m_options.GridWidth);
    number(kGridHeight, m_options.GridHeight);
    if (save) {
        // checkedId is -1 when no button is checked, as happens when the loaded pattern had no
        // button; the old pattern then stays.
        const int pattern = m_background->checkedId();
        if (pattern >= 0) m_options.BackgroundPattern = pattern;
        // A port the list cannot show stays as it was.
        if (m_portListed) {
            const QString text = m_port->currentText();
            // Takes the port from the item text's last character: Com 7 gives 7, while Disable
            // ends in a letter and gives 0.
            const QChar last = text.isEmpty() ? QChar('0') : text.back();
            m_options.RemoteControllerPort = last.isDigit() ? last.digitValue() : 0;
        }
        m_options.UseMarginforTextImport = m_wordWrap->isChecked() ? 1 : 0;
    } else {
        if (QAbstractButton* button = m_background->button(m_options.BackgroundPattern))
            button->setChecked(true);
        const int port = m_options.RemoteControllerPort;
        // A port outside 0 to 9 leaves the combo as it was and is marked unlisted, so a later save
        // keeps the stored value.
        m_portListed = port >= 0 && port <= 9;
        if (m_portListed) m_port->setCurrentIndex(port);
        m_wordWrap->setChecked(m_options.UseMarginforTextImport != 0);
    }
    m_exchanging = false;
}

void COptionsDlg::OnEditChanged() {
    if (!m_initialised || m_exchanging) return;
    // The copy takes the clamped value at once; the text stays as typed until focus leaves.
    Exchange(true);
    // Reloading pushes the saved copy back into every control, and m_exchanging stops the
    // recursion that the reload's own textChanged signals would start.
    Exchange(false);
}

void COptionsDlg::done(int result) {
    // Acceptance passes through done, so both the OK button and Enter on the default button
    // commit; a rejected dialog leaves Options() equal to what it was given.
    if (result == QDialog::Accepted) Exchange(true);
    QDialog::done(result);
}

bool COptionsDlg::OnToolsOptions(QWidget* parent) {
    COptionsDlg dialog(g_options, parent);
    if (dialog.exec() != QDialog::Accepted) return false;
    const COptions& chosen = dialog.Options();
    // Both comparisons must run before g_options is overwritten below, after which they would
    // always match.
    const bool displayChanged = DisplayDiffers(chosen, g_options);
    const bool portChanged = chosen.RemoteControllerPort != g_options.RemoteControllerPort;
    g_options = chosen;
    // Persisted before any refresh, whatever changed.
    SaveOptions();
    CMainFrame* frame = g_appContext.GetMainFrame();
    if (displayChanged && frame) {
        // Every view of every open document repaints, not only the active one.
        for (CVexalDoc* doc : frame->Documents().Documents()) CVexalView::UpdateAllViewsOf(doc);
        if (g_optionsRefresh.activeViewGuides)
            g_optionsRefresh.activeViewGuides(g_options.StartWithGuides != 0,
                                              g_options.StartWithGrid != 0);
    }
    // The keypad reconnects only when the port changed and its owner installed the callback.
    if (portChanged && g_optionsRefresh.reconnectKeypad)
        g_optionsRefresh.reconnectKeypad(g_options.RemoteControllerPort);
    // The active view updates on every OK, even when no displayed setting changed.
    if (CVexalView* view = g_appContext.GetActiveView()) view->OnUpdate();
    // The preview window lives in the on-air dock's run bar and is looked for only with output
    // hardware; it repaints only while shown.
    if (frame && g_sysState.nDeviceKind != 0) {
        QDockWidget* dock = frame->Bar(BarKind::OnAir);
        auto* bar = dock ? dynamic_cast<CRunBar*>(dock->widget()) : nullptr;
        if (bar && bar->IsPreviewShown() && bar->PreviewWindow()) bar->PreviewWindow()->update();
    }
    return true;
}
