/*
 * Builds the frame's two top toolbar rows: a standard row of 32-pixel command buttons that ends in
 * a logo button, and below it an effect row with a page-type combo and 16x15 buttons. Every
 * command button uses the frame's shared action from EnsureAction, so menus, accelerators and
 * toolbars show one enabled state, and its texts come from a table keyed by command id. Placement
 * buttons are drop-down buttons; a press on their arrow goes to the active view as a command
 * target, and the frame later calls PickFromDropDown to run the palette under that button. The
 * effect combo registers itself with the global app context when built and withdraws when
 * destroyed.
 */
#include "app/frame/main_toolbars.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QDesktopServices>
#include <QMouseEvent>
#include <QSettings>
#include <QStatusBar>
#include <QStyleOptionToolButton>
#include <QUrl>

#include "app/common/private_message.h"
#include "app/frame/app_context.h"
#include "app/frame/command_ids.h"
#include "app/frame/command_target.h"
#include "app/frame/drop_down_palette.h"
#include "app/frame/main_frame.h"
#include "app/frame/tool_art.h"
#include "app/startup/qsettings_store.h"
#include "app/view/vexal_view.h"

namespace {

// Because 0 marks a separator in the button tables, no real command id may be 0, or its button
// would turn into a separator.
constexpr int kSeparator = 0;

// The main toolbar's buttons, in order; 0 is a separator.
constexpr int kMainButtons[] = {
    cmd::kFileNew,   cmd::kFileOpen,  cmd::kFileSave,  kSeparator,         cmd::kEditCut,
    cmd::kEditCopy,  cmd::kEditPaste, cmd::kEditDelete, kSeparator,        cmd::kEditUndo,
    cmd::kEditRedo,  kSeparator,      cmd::kFirstPage, cmd::kPrevPage,     cmd::kNextPage,
    cmd::kLastPage,  kSeparator,      cmd::kAppAbout,  cmd::kViewVideoPreview, kSeparator,
    cmd::kScriptureSearch,
};

// The effect row's buttons in order; kPageTypeSlot is not an action but the place where the
// page-type combo is inserted.
constexpr int kEffectButtons[] = {
    cmd::kPageTypeSlot, kSeparator,          cmd::kModeSelect,    cmd::kModeText,
    cmd::kModeShape,    kSeparator,          cmd::kAlignLeft,     cmd::kAlignCenter,
    cmd::kAlignRight,   kSeparator,          cmd::kPlaceSafeArea, cmd::kPlaceRulerRange,
    cmd::kPlaceObject,  kSeparator,          cmd::kSameWidth,     cmd::kSameHeight,
    cmd::kSameSize,     kSeparator,          cmd::kBringToFront,  cmd::kSendToBack,
    cmd::kBringForward, cmd::kSendBackward,
};

// These three ids get a CDropDownButton instead of a plain toolbar action, so only they answer
// PickFromDropDown with a palette.
bool IsPlacement(int id) {
    return id == cmd::kPlaceSafeArea || id == cmd::kPlaceRulerRange || id == cmd::kPlaceObject;
}

// Status text (first line) and tool tip (second line) of a button.
struct ButtonText {
    int id;
    const char* status;
    const char* tip;
};
// An id missing from this table keeps whatever texts its action already has.
constexpr ButtonText kButtonTexts[] = {
    {cmd::kFileNew, "Create a new document", "New"},
    {cmd::kFileOpen, "Open an existing document", "Open"},
    {cmd::kFileSave, "Save the active document", "Save"},
    {cmd::kEditCut, "Cut the selection and put it on the Clipboard", "Cut"},
    {cmd::kEditCopy, "Copy the selection and put it on the Clipboard", "Copy"},
    {cmd::kEditPaste, "Insert Clipboard contents", "Paste"},
    {cmd::kEditDelete, "Erase the selection", "Delete"},
    {cmd::kEditUndo, "Undo the last action", "Undo"},
    {cmd::kEditRedo, "Redo the previously undone action", "Redo"},
    {cmd::kFirstPage, "Jump to First page", "First Page"},
    {cmd::kPrevPage, "Jump to Previous page", "Previous Page"},
    {cmd::kNextPage, "Jump to Next page", "Next Page"},
    {cmd::kLastPage, "Jump to Last page", "Last Page"},
    {cmd::kAppAbout, "Display program information, version number and copyright", "About"},
    {cmd::kViewVideoPreview, "Show the edited page on the output", "Video Preview"},
    {cmd::kScriptureSearch, "Search the scripture", "Scripture Search"},
    {cmd::kModeSelect, "Select objects", "Select"},
    {cmd::kModeText, "Write text", "Text"},
    {cmd::kModeShape, "Draw shapes", "Shape"},
    {cmd::kAlignLeft, "Align text left", "Align Left"},
    {cmd::kAlignCenter, "Centre text", "Align Center"},
    {cmd::kAlignRight, "Align text right", "Align Right"},
    {cmd::kPlaceSafeArea, "Place within the safe area", "Safe Area"},
    {cmd::kPlaceRulerRange, "Place within the range marked on the rulers", "Ruler Range"},
    {cmd::kPlaceObject, "Place relative to the current object", "Current Object"},
    {cmd::kSameWidth, "Make the same width", "Same Width"},
    {cmd::kSameHeight, "Make the same height", "Same Height"},
    {cmd::kSameSize, "Make the same size", "Same Size"},
    {cmd::kBringToFront, "Bring to front", "Bring to Front"},
    {cmd::kSendToBack, "Send to back", "Send to Back"},
    {cmd::kBringForward, "Bring forward", "Bring Forward"},
    {cmd::kSendBackward, "Send backward", "Send Backward"},
};

// Scans the whole table without stopping at the first match, so if an id appeared twice its last
// entry would win.
void DescribeButton(QAction* action, int id) {
    for (const ButtonText& text : kButtonTexts) {
        if (text.id != id) continue;
        action->setToolTip(QString::fromLatin1(text.tip));
        action->setStatusTip(QString::fromLatin1(text.status));
    }
}

// The logo's tool tip depends on whether the configured maker address passes IsWebAddress.
const QString kLogoTipReachable = QStringLiteral("(주)Orvane 사이트로 이동");
const QString kLogoTip = QStringLiteral("(주)Orvane");
constexpr const char* kDefaultWebAddress = "https://www.orvane.co.kr/";

}  // namespace

// These bars are pinned to the top area and cannot be dragged away.
CTrueColorToolBar::CTrueColorToolBar(const QString& title, QWidget* parent)
    : QToolBar(title, parent) {
    setIconSize(QSize(32, 32));
    setMovable(false);
    setAllowedAreas(Qt::TopToolBarArea);
}

// Icons are square, buttonWidth on each side; separators and widget actions carry no id (data
// reads 0) and are skipped, so this must run after the buttons are added. It always returns true.
bool CTrueColorToolBar::SetTrueColorImages(int buttonWidth) {
    for (QAction* action : actions()) {
        const int id = action->data().toInt();
        if (id) action->setIcon(ToolIcon(id, QSize(buttonWidth, buttonWidth)));
    }
    return true;
}

CDropDownButton::CDropDownButton(QWidget* parent) : QToolButton(parent) {
    // An empty menu makes the style draw the arrow part; pressing it is reported instead.
    setMenu(new QMenu(this));
    setPopupMode(QToolButton::MenuButtonPopup);
}

// The arrow rectangle is asked from the current style, so the hit test follows the look in use. A
// left press inside it emits DropDownPressed and never reaches the base class; any other press,
// including one on the main part, runs the default action as usual.
void CDropDownButton::mousePressEvent(QMouseEvent* event) {
    QStyleOptionToolButton option;
    initStyleOption(&option);
    const QRect arrow =
        style()->subControlRect(QStyle::CC_ToolButton, &option, QStyle::SC_ToolButtonMenu, this);
    if (event->button() == Qt::LeftButton && arrow.contains(event->position().toPoint())) {
        emit DropDownPressed();
        return;
    }
    QToolButton::mousePressEvent(event);
}

// The item index is the page type: 0 to 3, in the order added here.
CEffectCombo::CEffectCombo(QWidget* parent) : QComboBox(parent) {
    setObjectName(QStringLiteral("EffectCombo"));
    setFixedWidth(80);
    for (const char* name : {"스틸", "롤", "크롤", "타이핑"}) addItem(QString::fromUtf8(name));
    setCurrentIndex(0);
    // activated fires only on the operator's choice, not on setCurrentIndex, so SelectType cannot
    // send the type back to the view.
    connect(this, &QComboBox::activated, this, [](int index) {
        // The view sets the current page's type; without a view nothing is sent.
        if (CVexalView* view = g_appContext.GetActiveView())
            PostPrivateMessage(view, WM_USER_EFFECT, 0, index);
    });
    g_appContext.SetEffectCombo(this);
}

CEffectCombo::~CEffectCombo() {
    g_appContext.SetEffectCombo(nullptr);
}

// Out-of-range types are ignored, leaving the current item. The blocker keeps currentIndexChanged
// and other signals quiet while a value that came from the view is shown.
void CEffectCombo::SelectType(int type) {
    if (type < 0 || type >= count()) return;
    const QSignalBlocker quiet(this);
    setCurrentIndex(type);
}

CEffectToolBar::CEffectToolBar(CMainFrame& frame, QWidget* parent)
    : QToolBar(QStringLiteral("Effect"), parent), m_frame(frame), m_combo(new CEffectCombo(this)) {
    setObjectName(QStringLiteral("EffectToolBar"));
    setIconSize(QSize(16, 15));
    setMovable(false);
    setAllowedAreas(Qt::TopToolBarArea);
    for (int id : kEffectButtons) {
        if (id == kSeparator) {
            addSeparator();
        } else if (id == cmd::kPageTypeSlot) {
            addWidget(m_combo);
        } else {
            // EnsureAction makes the action when the frame has none yet, so the menu and this
            // button share one QAction and one enabled state.
            QAction* action = frame.EnsureAction(id);
            action->setIcon(ToolIcon(id, QSize(16, 15)));
            DescribeButton(action, id);
            if (IsPlacement(id)) {
                auto* button = new CDropDownButton(this);
                button->setDefaultAction(action);
                button->setIconSize(QSize(16, 15));
                button->setAutoRaise(true);
                // The id is captured per button. The active view is cast through QObject to
                // ICommandTarget; with no view, or a view that is not a target, the press does
                // nothing.
                connect(button, &CDropDownButton::DropDownPressed, this, [this, id] {
                    auto* target = dynamic_cast<ICommandTarget*>(
                        static_cast<QObject*>(m_frame.ActiveView()));
                    if (target) target->OnToolbarDropDown(id);
                });
                addWidget(button);
                // m_buttons maps each command id to the widget shown for it, which ButtonOf and
                // PickFromDropDown use to find a button's screen place.
                m_buttons[id] = button;
            } else {
                addAction(action);
                // widgetForAction returns the tool button the toolbar made for the action.
                m_buttons[id] = widgetForAction(action);
            }
        }
    }
}

QWidget* CEffectToolBar::ButtonOf(int id) const {
    const auto it = m_buttons.find(id);
    return it == m_buttons.end() ? nullptr : it->second;
}

// True only for the ids built as CDropDownButton above, i.e. the three placement commands; an
// unknown id gives null and so false.
bool CEffectToolBar::SetDropDownButton(int id) {
    return qobject_cast<CDropDownButton*>(ButtonOf(id)) != nullptr;
}

CLogoButton::CLogoButton(QWidget* parent) : QToolButton(parent) {
    setObjectName(QStringLiteral("LogoButton"));
    // The icon size follows the pixmap, so the button is as large as the logo image.
    const QPixmap face = LogoImage();
    setIcon(QIcon(face));
    setIconSize(face.size());
    setAutoRaise(true);
    setToolTip(IsWebAddress(MakerWebAddress()) ? kLogoTipReachable : kLogoTip);
    connect(this, &QToolButton::clicked, this, [] { OpenMakerWebSite(); });
}

void CLogoButton::enterEvent(QEnterEvent* event) {
    QToolButton::enterEvent(event);
    // While a mouse button is held, as during a drag, the status text is left alone.
    if (QApplication::mouseButtons() != Qt::NoButton) return;
    if (auto* frame = g_appContext.GetMainFrame()) frame->SetMessageText(toolTip());
}

void CLogoButton::leaveEvent(QEvent* event) {
    QToolButton::leaveEvent(event);
    // Leaving clears the temporary message that entering set.
    if (auto* frame = g_appContext.GetMainFrame()) frame->statusBar()->clearMessage();
}

QString MakerWebAddress() {
    // A stored MakerWebAddress value overrides the built-in default.
    QSettings settings(kSettingsOrganization, kSettingsApplication);
    return settings.value(QStringLiteral("MakerWebAddress"), QString::fromLatin1(kDefaultWebAddress))
        .toString();
}

bool IsWebAddress(const QString& address) {
    // Strict parsing plus a non-empty host and an http or https scheme; an ftp address, or a value
    // with no host, is refused.
    const QUrl url(address, QUrl::StrictMode);
    return url.isValid() && !url.host().isEmpty() &&
           (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"));
}

// Returns false without opening anything when the configured value is not a web address; otherwise
// returns what openUrl reports.
bool OpenMakerWebSite() {
    const QString address = MakerWebAddress();
    // Only a web address goes to the desktop, which starts the browser on its own.
    if (!IsWebAddress(address)) return false;
    return QDesktopServices::openUrl(QUrl(address, QUrl::StrictMode));
}

// Order matters: the main bar, then a toolbar break, then the effect bar, so the effect bar starts
// a second row under the main one.
CMainToolBars::CMainToolBars(CMainFrame& frame) : m_frame(frame) {
    m_main = new CTrueColorToolBar(QStringLiteral("Standard"), &frame);
    m_main->setObjectName(QStringLiteral("MainToolBar"));
    for (int id : kMainButtons) {
        if (id == kSeparator) {
            m_main->addSeparator();
            continue;
        }
        QAction* action = frame.EnsureAction(id);
        DescribeButton(action, id);
        m_main->addAction(action);
    }
    // Icons are applied after all actions are added; the logo and spacer are added afterwards and
    // carry no id anyway.
    m_main->SetTrueColorImages(32);
    // The logo sits at the right end of the top row.
    auto* spacer = new QWidget(m_main);
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_main->addWidget(spacer);
    m_logo = new CLogoButton(m_main);
    m_main->addWidget(m_logo);
    frame.addToolBar(Qt::TopToolBarArea, m_main);
    frame.addToolBarBreak(Qt::TopToolBarArea);
    m_effect = new CEffectToolBar(frame, &frame);
    frame.addToolBar(Qt::TopToolBarArea, m_effect);
}

CMainToolBars::~CMainToolBars() = default;

QComboBox* CMainToolBars::EffectCombo() const {
    return m_effect->Combo();
}

// Returns 0 when the effect bar has no button for the id. The palette gets the button's rectangle
// in screen coordinates, so it opens beneath the button wherever the window is.
int CMainToolBars::PickFromDropDown(int id) {
    QWidget* button = m_effect->ButtonOf(id);
    if (!button) return 0;
    const QRect under(button->mapToGlobal(QPoint(0, 0)), button->size());
    CDropDownPalette palette(m_effect);
    return palette.Pick(under);
}
