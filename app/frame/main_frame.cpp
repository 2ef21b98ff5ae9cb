/*
 * CMainFrame is the top window: an MDI area with a tab strip under it, dock bars, toolbars, a
 * status bar and a menu. Every command is a QAction keyed by id; triggering one runs
 * ExecuteCommand, which asks the catalogue bar, the active view and the on-air bar in that order
 * before the frame's own command table, and QueryCommand finds a command's state the same way.
 * UpdateCommandUi polls that state for each action whenever a menu opens, a bar changes
 * visibility, a window activates or a frame command has run. The menu is rebuilt as the idle or
 * document set depending on whether any document window is open. Documents live in CDocManager,
 * and closing asks about a running playout and unsaved documents before playback is stopped.
 */
#include "app/frame/main_frame.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDockWidget>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QScopeGuard>
#include <QSettings>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QUrl>
#include <QVBoxLayout>
#include <QWheelEvent>

#include "app/dialogs/about_dialog.h"
#include "app/dialogs/options_dialog.h"
#include "app/frame/app_context.h"
#include "app/onair/run_bar.h"
#include "app/frame/child_frame.h"
#include "app/frame/command_ids.h"
#include "app/frame/doc_manager.h"
#include "app/frame/main_toolbars.h"
#include "app/frame/mdi_tab_strip.h"
#include "app/startup/qsettings_store.h"
#include "app/startup/recent_file_list.h"
#include "app/view/vexal_view.h"
#include "devices/options.h"
#include "devices/runtime_state.h"
#include "model/ui_language.h"
#include "model/vexal_doc.h"
#include "playout/playback.h"
#include "render/image_cache.h"

namespace {

// UiText picks the text for the interface language; both are taken as UTF-8.
QString Text(const char* english, const char* korean) {
    return QString::fromUtf8(UiText(english, korean));
}

QString BarTitle(BarKind kind) {
    switch (kind) {
        case BarKind::PageList: return Text("Page List", "페이지 리스트");
        // The catalogue and on-air bars have the same title in both languages.
        case BarKind::Catalogue: return QStringLiteral("카탈로그창");
        case BarKind::Attributes: return Text("Attributes Control", "속성 제어판");
        case BarKind::OnAir: return QStringLiteral("송출창");
    }
    return {};
}

const char* BarObjectName(BarKind kind) {
    // Indexed by the enum's integer value, so the order must follow BarKind; these object names
    // are what saveState and restoreState use to find the docks.
    static const char* const kNames[] = {"PageListBar", "CatalogueBar", "AttributeBar", "RunBar"};
    return kNames[static_cast<int>(kind)];
}

bool PlayoutRunning() {
    // Without an engine there is no run, whatever the state says.
    return g_playback.HasEngine() && g_playback.m_nState.load() != STATE_IDLE;
}

// Whether the operator lets the run end with the program.
bool ConfirmEndingRun(QWidget* parent) {
    // Cancel is the default button, so pressing Enter keeps the run going.
    return QMessageBox::question(parent, QStringLiteral("Miravelltone Tovik"),
                                 QStringLiteral("송출중입니다. 끝내시겠습니까?"),
                                 QMessageBox::Ok | QMessageBox::Cancel,
                                 QMessageBox::Cancel) == QMessageBox::Ok;
}

}  // namespace

CMainFrame::CMainFrame(CRecentFileList& recentFiles, QWidget* parent)
    : QMainWindow(parent), m_recentFiles(recentFiles), m_korean(UiIsKorean()) {
    setObjectName(QStringLiteral("MainFrame"));
    setWindowTitle(QStringLiteral("Miravelltone Tovik"));
    setAcceptDrops(true);
    setDockOptions(QMainWindow::AnimatedDocks | QMainWindow::AllowNestedDocks);
    g_appContext.SetMainFrame(this);

    auto* centre = new QWidget(this);
    auto* layout = new QVBoxLayout(centre);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_mdiArea = new QMdiArea(centre);
    // Moving to the next or previous window follows the order in which windows were last
    // activated.
    m_mdiArea->setActivationOrder(QMdiArea::ActivationHistoryOrder);
    m_mdiArea->setBackground(palette().color(QPalette::Dark));
    m_tabStrip = new CMdiTabStrip(m_mdiArea, centre);
    layout->addWidget(m_mdiArea, 1);
    layout->addWidget(m_tabStrip);
    setCentralWidget(centre);
    // Wheel events over the empty MDI area come to eventFilter first.
    m_mdiArea->viewport()->installEventFilter(this);
    // Made before the menus, since ApplyMenuSet and UpdateCommandUi below already query commands
    // whose state reads m_docs.
    m_docs = std::make_unique<CDocManager>(*this);

    // Actions come before the toolbars and the menu set, which look them up with Action and use
    // the result.
    CreateActions();
    RegisterCommands();
    m_toolBars = std::make_unique<CMainToolBars>(*this);
    CreateBars();
    CreateStatusBar();
    ApplyMenuSet(kMenuIdle);
    connect(m_mdiArea, &QMdiArea::subWindowActivated, this,
            [this](QMdiSubWindow* window) { OnSubWindowActivated(window); });

    if (g_sysState.bMultiInstance) {
        // Other instances find this board's window under its per-board key.
        QSettings settings(kSettingsOrganization, kSettingsApplication);
        // m_instanceValueWritten lets DropInstanceValue remove only a value this instance wrote.
        WriteInstanceValue(settings, static_cast<qint64>(winId()));
        m_instanceValueWritten = true;
    }
    UpdateCommandUi();
}

CMainFrame::~CMainFrame() {
    // Nothing reacts to the windows going from here on.
    m_destroying = true;
    // Disconnected so that windows and docks being deleted do not call OnSubWindowActivated or
    // UpdateCommandUi on a frame that is going.
    m_mdiArea->disconnect(this);
    for (QDockWidget* dock : m_bars)
        if (dock) dock->disconnect(this);
    DropInstanceValue();
    m_mdiArea->viewport()->removeEventFilter(this);
    // The documents go with their windows, before the frame's other members.
    m_docs->DestroyAll();
    if (g_appContext.GetMainFrame() == this) g_appContext.SetMainFrame(nullptr);
}

void CMainFrame::DropInstanceValue() {
    if (!m_instanceValueWritten) return;
    QSettings settings(kSettingsOrganization, kSettingsApplication);
    RemoveInstanceValue(settings);
    m_instanceValueWritten = false;
}

QAction* CMainFrame::EnsureAction(int id) {
    // One action per id: an id found in both the menu table and the accelerator table shares one
    // action.
    if (QAction* existing = Action(id)) return existing;
    auto* action = new QAction(this);
    action->setData(id);
    // The shortcut works while the main window or any window inside it has focus.
    action->setShortcutContext(Qt::WindowShortcut);
    connect(action, &QAction::triggered, this, [this, id] { ExecuteCommand(id); });
    addAction(action);  // accelerators work whether a menu shows the item or not
    m_actions[id] = action;
    return action;
}

void CMainFrame::CreateActions() {
    const auto make = [this](int id) { return EnsureAction(id); };
    for (const MenuItemDef& item : MenuItems())
        if (item.id) make(item.id);
    // The three later recent-file items are not in the menu table, so their actions are made here
    // for RebuildRecentFiles and ApplyMenuSet to find.
    for (int i = 1; i < 4; ++i) make(cmd::kFileMru1 + i);
    // Key sequences are gathered per id first because setShortcuts replaces what was set before,
    // so an id with several accelerators keeps all of them.
    std::map<int, QList<QKeySequence>> keys;
    for (const AcceleratorDef& accel : Accelerators())
        keys[accel.id].append(QKeySequence(QString::fromLatin1(accel.keys)));
    for (const auto& [id, sequences] : keys) make(id)->setShortcuts(sequences);
}

QAction* CMainFrame::Action(int id) const {
    const auto it = m_actions.find(id);
    return it == m_actions.end() ? nullptr : it->second;
}

void CMainFrame::AddCommand(int id, std::function<void()> run,
                            std::function<void(CCmdUI&)> update) {
    // Registering an id again replaces the earlier entry; without an update function the command
    // stays enabled.
    m_commands[id] = FrameCommand{std::move(run), std::move(update)};
}

void CMainFrame::RegisterCommands() {
    using namespace cmd;
    // These frame handlers are reached only when none of the targets claims the id first.
    const auto hasDoc = [this](CCmdUI& ui) { ui.Enable(m_docs->ActiveDocument() != nullptr); };
    AddCommand(kFileNew, [this] { NewDocument(); });
    AddCommand(kFileOpen, [this] { OnFileOpen(); });
    AddCommand(kFileClose, [this] { m_docs->CloseActive(); }, hasDoc);
    AddCommand(kFileSave, [this] { m_docs->SaveActive(false); }, hasDoc);
    AddCommand(kFileSaveAs, [this] { m_docs->SaveActive(true); }, hasDoc);
    for (int i = 0; i < 4; ++i) {
        AddCommand(
            kFileMru1 + i, [this, i] { m_docs->OpenRecent(i); },
            [this, i](CCmdUI& ui) { ui.Enable(i < m_recentFiles.Paths().size()); });
    }
    AddCommand(kAppExit, [this] { close(); });
    // Enabled when no packageRunning callback is set or when it reports no running package.
    const auto packageFree = [this](CCmdUI& ui) { ui.Enable(!packageRunning || !packageRunning()); };
    AddCommand(kImportQve, [this] { if (importPackage) importPackage(); }, packageFree);
    AddCommand(kExportQve, [this] { if (exportPackage) exportPackage(); }, packageFree);
    AddCommand(kScriptureSearch, [this] { if (churchDb) churchDb(); },
               [this](CCmdUI& ui) { ui.Enable(churchDbEnabled && churchDbEnabled()); });
    AddCommand(kViewPageList, [this] { ToggleBar(BarKind::PageList); },
               [this](CCmdUI& ui) { UpdateBarCheck(BarKind::PageList, ui); });
    AddCommand(kViewAttrTemplates, [this] { ToggleBar(BarKind::Catalogue); },
               [this](CCmdUI& ui) { UpdateBarCheck(BarKind::Catalogue, ui); });
    AddCommand(kViewAttrControl, [this] { ToggleBar(BarKind::Attributes); },
               [this](CCmdUI& ui) { UpdateBarCheck(BarKind::Attributes, ui); });
    AddCommand(kViewRunControl, [this] { ToggleBar(BarKind::OnAir); },
               [this](CCmdUI& ui) {
                   // Without output hardware (device kind 0) there is no on-air dock, so the item
                   // is disabled and given no check.
                   ui.Enable(g_sysState.nDeviceKind != 0);
                   if (g_sysState.nDeviceKind != 0) UpdateBarCheck(BarKind::OnAir, ui);
               });
    AddCommand(kViewVideoPreview, [this] { OnVideoPreview(); }, [](CCmdUI& ui) {
        ui.Enable(g_sysState.nDeviceKind != 0);
        // The check shows only with hardware and live output on.
        ui.SetCheck(g_sysState.nDeviceKind != 0 && g_sysState.bLiveOutput.load() != 0);
    });
    const auto hasWindows = [this](CCmdUI& ui) { ui.Enable(!m_mdiArea->subWindowList().isEmpty()); };
    AddCommand(kWindowCascade, [this] { m_mdiArea->cascadeSubWindows(); }, hasWindows);
    AddCommand(kWindowTile, [this] { m_mdiArea->tileSubWindows(); }, hasWindows);
    AddCommand(kAppAbout, [this] {
        CAboutDlg dialog(this);
        dialog.exec();
    });
    AddCommand(kToolsOptions, [this] { COptionsDlg::OnToolsOptions(this); });
    AddCommand(
        kBoardControl,
        [this] {
            // Checked again at run time, since the command runs only with device kind 1.
            if (g_sysState.nDeviceKind == 1 && boardControl) boardControl();
        },
        [this](CCmdUI& ui) {
            // Also disabled while playback holds pages.
            ui.Enable(boardControl && g_sysState.nDeviceKind == 1 && !g_playback.HasPages());
        });
}

ICommandTarget* CMainFrame::CatalogueTarget() const {
    QDockWidget* bar = Bar(BarKind::Catalogue);
    // A bar without a widget, or one whose widget carries no commands, gives null.
    return bar ? dynamic_cast<ICommandTarget*>(bar->widget()) : nullptr;
}

ICommandTarget* CMainFrame::ViewTarget() const {
    // The upcast to QObject allows the sideways dynamic_cast to ICommandTarget; no active view
    // gives null.
    return dynamic_cast<ICommandTarget*>(static_cast<QObject*>(ActiveView()));
}

ICommandTarget* CMainFrame::RunBarTarget() const {
    QDockWidget* bar = Bar(BarKind::OnAir);
    return bar ? dynamic_cast<ICommandTarget*>(bar->widget()) : nullptr;
}

CCmdUI CMainFrame::QueryCommand(int id) {
    CCmdUI ui;
    ui.id = id;
    // The first target that claims the id wins and its filled state is returned; the frame's table
    // is consulted only when none does.
    for (ICommandTarget* target : {CatalogueTarget(), ViewTarget(), RunBarTarget()})
        if (target && target->OnUpdateCommand(id, ui)) return ui;
    const auto it = m_commands.find(id);
    if (it == m_commands.end()) {
        // An id nobody handles shows disabled.
        ui.Enable(false);  // no handler
        return ui;
    }
    // Without an update function the state stays enabled, unchecked and not checkable.
    if (it->second.update) it->second.update(ui);
    return ui;
}

bool CMainFrame::ExecuteCommand(int id) {
    // A command that became disabled since its state was shown does not run.
    if (!QueryCommand(id).enabled) return false;
    for (ICommandTarget* target : {CatalogueTarget(), ViewTarget(), RunBarTarget()})
        if (target && target->OnCommand(id)) return true;
    const auto it = m_commands.find(id);
    if (it == m_commands.end()) return false;
    it->second.run();
    // Frame commands such as closing, toggling a bar or opening a file change what is enabled and
    // checked.
    UpdateCommandUi();
    return true;
}

void CMainFrame::UpdateCommandUi() {
    if (m_destroying) return;
    for (const auto& [id, action] : m_actions) {
        const CCmdUI ui = QueryCommand(id);
        action->setEnabled(ui.enabled);
        action->setCheckable(ui.checkable);
        // An action whose state set no check is made uncheckable again, and its old check is left
        // as it was.
        if (ui.checkable) action->setChecked(ui.checked);
    }
}

void CMainFrame::ApplyMenuSet(MenuSet set) {
    m_menuSet = set;
    QMenuBar* bar = menuBar();
    // Clearing removes the menus only; the actions belong to the frame and keep their shortcuts.
    bar->clear();
    const std::vector<PopupDef>& popups = MenuPopups();
    // Each popup carries a bit mask of the menu sets it appears in.
    const int bit = set == kMenuIdle ? kMenuIdleBit : kMenuDocumentBit;
    // Indexed like `popups`: null for popups not in this set, and items of those popups are
    // skipped.
    std::vector<QMenu*> menus(popups.size(), nullptr);
    for (size_t p = 0; p < popups.size(); ++p) {
        if (!(popups[p].menus & bit)) continue;
        menus[p] = bar->addMenu(QString::fromUtf8(m_korean ? popups[p].korean : popups[p].english));
        // Each menu refreshes the command state just before it opens.
        connect(menus[p], &QMenu::aboutToShow, this, &CMainFrame::UpdateCommandUi);
    }
    for (const MenuItemDef& item : MenuItems()) {
        if (!ItemInMenu(item, set, m_korean) || !menus[item.popup]) continue;
        QMenu* menu = menus[item.popup];
        if (!item.id) {
            menu->addSeparator();
            continue;
        }
        QAction* action = Action(item.id);
        QString text = QString::fromUtf8(ItemText(item, set, m_korean));
        // Qt shows the part after the tab as the shortcut text at the right of the item.
        if (const char* keys = ItemKeys(item, m_korean)) text += '\t' + QString::fromUtf8(keys);
        action->setText(text);
        menu->addAction(action);
        // The three later recent-file actions follow the first one directly, in the same menu.
        if (item.id == cmd::kFileMru1) {
            for (int i = 1; i < 4; ++i) menu->addAction(Action(cmd::kFileMru1 + i));
        }
    }
    // Recent-file texts are set again because the item text just set replaced the path on the
    // first item.
    RebuildRecentFiles();
    UpdateCommandUi();
}

void CMainFrame::RefreshRecentFiles() {
    RebuildRecentFiles();
    UpdateCommandUi();
}

void CMainFrame::RebuildRecentFiles() {
    const QStringList& paths = m_recentFiles.Paths();
    for (int i = 0; i < 4; ++i) {
        QAction* action = Action(cmd::kFileMru1 + i);
        if (i < paths.size()) {
            // The digit after & is the mnemonic: the first entry reads "&1" followed by its path.
            action->setText(QStringLiteral("&%1 %2").arg(i + 1).arg(paths[i]));
            action->setVisible(true);
        } else {
            // With an empty list only the first item shows, with the table's text, and its update
            // function disables it.
            action->setVisible(i == 0);  // the empty list shows its one disabled item
            if (i == 0) {
                // The table text is looked up again because an earlier rebuild may have replaced
                // it with a path.
                for (const MenuItemDef& item : MenuItems())
                    if (item.id == cmd::kFileMru1)
                        action->setText(QString::fromUtf8(ItemText(item, m_menuSet, m_korean)));
            }
        }
    }
}

void CMainFrame::CreateBars() {
    const auto place = [this](BarKind kind, Qt::DockWidgetAreas allowed, Qt::DockWidgetArea area) {
        // The dock starts empty; InstallBar gives it its widget later.
        auto* dock = new QDockWidget(BarTitle(kind), this);
        dock->setObjectName(QString::fromLatin1(BarObjectName(kind)));
        dock->setAllowedAreas(allowed);
        addDockWidget(area, dock);
        // m_bars is indexed by BarKind; the on-air slot stays null without output hardware.
        m_bars[static_cast<int>(kind)] = dock;
        // Hiding a bar by its own close button updates the check of its View item.
        connect(dock, &QDockWidget::visibilityChanged, this, [this] { UpdateCommandUi(); });
        return dock;
    };
    place(BarKind::PageList, Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea,
          Qt::LeftDockWidgetArea)
        ->setMinimumWidth(155);
    place(BarKind::Catalogue, Qt::AllDockWidgetAreas, Qt::RightDockWidgetArea)->setMinimumWidth(210);
    QDockWidget* attributes =
        place(BarKind::Attributes, Qt::TopDockWidgetArea | Qt::BottomDockWidgetArea,
              Qt::TopDockWidgetArea);
    if (g_sysState.nDeviceKind != 0) {
        QDockWidget* onAir =
            place(BarKind::OnAir,
                  Qt::TopDockWidgetArea | Qt::RightDockWidgetArea | Qt::BottomDockWidgetArea,
                  Qt::TopDockWidgetArea);
        // Directly to the right of the attribute bar, on its side.
        splitDockWidget(attributes, onAir, Qt::Horizontal);
        onAir->setMinimumSize(CRunBar::kWidth, CRunBar::kHeight);
    }
}

void CMainFrame::InstallBar(BarKind kind, QWidget* widget) {
    QDockWidget* dock = Bar(kind);
    if (!dock) {
        // The widget is handed over either way, so it is deleted when there is no dock to take it.
        delete widget;  // the on-air bar has no place without output hardware
        return;
    }
    // A bar installed again replaces the one before.
    if (QWidget* previous = dock->widget(); previous && previous != widget) delete previous;
    dock->setWidget(widget);
    UpdateCommandUi();
}

void CMainFrame::ToggleBar(BarKind kind) {
    if (QDockWidget* dock = Bar(kind)) dock->setVisible(!dock->isVisible());
}

void CMainFrame::UpdateBarCheck(BarKind kind, CCmdUI& ui) {
    QDockWidget* dock = Bar(kind);
    ui.SetCheck(dock && dock->isVisible());
}

void CMainFrame::CreateStatusBar() {
    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("StatusBar"));
    // Index 0 is unused: panes 1 to 3 get 128, 128 and 180 pixels, and the lock indicators take
    // m_panes 4 to 6.
    const int widths[] = {0, 128, 128, 180};
    for (int pane = 1; pane <= 3; ++pane) {
        auto* label = new QLabel(bar);
        label->setFixedWidth(widths[pane]);
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        bar->addPermanentWidget(label);
        m_panes[pane] = label;
    }
    const char* const indicators[] = {"CAP", "NUM", "SCRL"};
    for (int i = 0; i < 3; ++i) {
        auto* label = new QLabel(QString::fromLatin1(indicators[i]), bar);
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        label->setAlignment(Qt::AlignCenter);
        label->setMinimumWidth(40);
        // The lock keys' state cannot be read portably: the indicators stay dimmed.
        label->setEnabled(false);
        bar->addPermanentWidget(label);
        m_panes[4 + i] = label;
    }
    SetMessageText(Text("Ready", "준비"));
}

void CMainFrame::SetPaneText(int pane, const QString& text) {
    // Only panes 1 to 3 take text; the message line goes through SetMessageText and the indicators
    // stay as made.
    if (pane >= 1 && pane <= 3) m_panes[pane]->setText(text);
}

QString CMainFrame::PaneText(int pane) const {
    return pane >= 1 && pane <= 3 ? m_panes[pane]->text() : QString();
}

void CMainFrame::SetMessageText(const QString& text) {
    statusBar()->showMessage(text);
}

QComboBox* CMainFrame::EffectCombo() const {
    return m_toolBars->EffectCombo();
}

int CMainFrame::PickFromDropDown(int id) {
    return m_toolBars->PickFromDropDown(id);
}

CChildFrame* CMainFrame::ActiveChild() const {
    return qobject_cast<CChildFrame*>(m_mdiArea->activeSubWindow());
}

CVexalView* CMainFrame::ActiveView() const {
    CChildFrame* child = ActiveChild();
    return child ? child->GetView() : nullptr;
}

void CMainFrame::OnSubWindowActivated(QMdiSubWindow* window) {
    auto* child = qobject_cast<CChildFrame*>(window);
    // An activation that is not a document window leaves the active view unchanged.
    if (child) g_appContext.SetActiveView(child->GetView());
    // The document menu stays while any document window is open.
    const MenuSet set = m_mdiArea->subWindowList().isEmpty() ? kMenuIdle : kMenuDocument;
    if (set != m_menuSet) ApplyMenuSet(set);
    // The active view is cleared only when no window is active and none is left open.
    if (!window && m_mdiArea->subWindowList().isEmpty()) g_appContext.SetActiveView(nullptr);
    UpdateCommandUi();
}

void CMainFrame::ActivateAndGoToPage(int page) {
    showMaximized();
    raise();
    activateWindow();
    if (CVexalDoc* doc = g_appContext.GetActiveDocument()) {
        const int count = doc->GetPageCount();
        // Within the pages there are: bringing the frame forward never appends one.
        g_appContext.GoToPage(std::clamp(page, 0, std::max(count - 1, 0)));
    }
}

bool CMainFrame::NewDocument() {
    return m_docs->OnFileNew() != nullptr;
}

bool CMainFrame::OpenDocument(const QString& path) {
    return m_docs->OpenDocumentFile(path) != nullptr;
}

void CMainFrame::OnFileOpen() {
    m_docs->OnFileOpen();
}

void CMainFrame::OnVideoPreview() {
    if (g_sysState.nDeviceKind == 0) {
        // Without hardware live output is forced off and nothing is taken to output.
        g_sysState.bLiveOutput = 0;
        return;
    }
    const int on = g_sysState.bLiveOutput.load() ? 0 : 1;
    g_sysState.bLiveOutput = on;
    // The current page is taken to output only when live output is switched on.
    if (on) g_appContext.TakeToOutput();
}

void CMainFrame::SaveBarStates() {
    QSettings profile(kProfileOrganization, kSettingsApplication);
    // saveState stores the dock and toolbar layout under "BarStates/State", found again by the
    // object names given in CreateBars.
    profile.setValue(QStringLiteral("BarStates/State"), saveState());
}

void CMainFrame::closeEvent(QCloseEvent* event) {
    m_askingToClose = true;
    // The guard resets the flag on every way out of this function.
    const auto asked = qScopeGuard([this] { m_askingToClose = false; });
    // Options are saved even when the close is then cancelled.
    SaveOptions();
    // Whether a run was going before the save questions; it lets the check after them avoid asking
    // twice.
    const bool runConfirmed = PlayoutRunning();
    if (runConfirmed && !ConfirmEndingRun(this)) {
        event->ignore();
        return;
    }
    SaveBarStates();
    // Only the save questions: the documents go with the frame, the one loaded for
    // playout too, as the program ends. They come before the run is stopped, so that a
    // Cancel leaves everything as it was, the run included.
    if (!m_docs->SaveAllModified()) {
        event->ignore();
        return;
    }
    // The keypad may have started a run while a save question stood: nobody let it end yet.
    if (!runConfirmed && PlayoutRunning() && !ConfirmEndingRun(this)) {
        event->ignore();
        return;
    }
    if (PlayoutRunning()) {
        // Skip, Stop and then waiting for the thread, so that playback has ended before the
        // windows are destroyed.
        g_playback.Skip();
        g_playback.Stop();
        // Nothing may go on writing into the devices once the windows are gone.
        g_playback.WaitForThread();
    }
    event->accept();
    // Closed is emitted only when the close is accepted.
    emit Closed();
}

void CMainFrame::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    // Coming back to the program: pictures edited elsewhere meanwhile are read again.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) g_imageCache.RemoveAll();
}

bool CMainFrame::event(QEvent* event) {
    // When a menu closes the status bar shows the idle message again, not an empty line.
    if (event->type() == QEvent::StatusTip &&
        static_cast<QStatusTipEvent*>(event)->tip().isEmpty()) {
        SetMessageText(Text("Ready", "준비"));
        return true;
    }
    return QMainWindow::event(event);
}

bool CMainFrame::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Wheel) {
        const auto* wheel = static_cast<QWheelEvent*>(event);
        // Wheel turns with Shift or Control over the MDI area are consumed; other wheel events
        // pass on.
        if (wheel->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier)) return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

void CMainFrame::dragEnterEvent(QDragEnterEvent* event) {
    // Any drag carrying URLs is accepted; drop skips those that are not local files.
    if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void CMainFrame::dropEvent(QDropEvent* event) {
    for (const QUrl& url : event->mimeData()->urls())
        if (url.isLocalFile()) OpenDocument(url.toLocalFile());
    event->acceptProposedAction();
}
