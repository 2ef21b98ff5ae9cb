// The editor's main window: the document windows with their tab strip, both menu sets,
// the accelerators, the toolbars, the docking bars, the status bar and the close guard.
#pragma once

#include <QMainWindow>
#include <QPointer>
#include <array>
#include <functional>
#include <map>
#include <memory>

#include "app/frame/bar_kind.h"
#include "app/frame/command_target.h"
#include "app/frame/menu_table.h"

class QAction;
class QComboBox;
class QDockWidget;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class CChildFrame;
class CDocManager;
class CMdiTabStrip;
class CMainToolBars;
class CRecentFileList;
class CVexalDoc;
class CVexalView;

class CMainFrame : public QMainWindow {
    Q_OBJECT
public:
    // The status-bar panes the editing view writes.
    enum Pane : int { kPaneBoard = 1, kPanePage = 2, kPaneArea = 3 };

    explicit CMainFrame(CRecentFileList& recentFiles, QWidget* parent = nullptr);
    ~CMainFrame() override;

    QMdiArea* MdiArea() const { return m_mdiArea; }
    CMdiTabStrip* TabStrip() const { return m_tabStrip; }
    CDocManager& Documents() { return *m_docs; }
    CRecentFileList& RecentFiles() { return m_recentFiles; }

    // The docking place of a bar (null: the on-air bar without output hardware).
    QDockWidget* Bar(BarKind kind) const { return m_bars[static_cast<int>(kind)]; }
    // Puts the bar's window into its place; a catalogue bar that carries commands gets them
    // first.
    void InstallBar(BarKind kind, QWidget* widget);

    // The menu set shown: 129 while a document window is active.
    MenuSet CurrentMenuSet() const { return m_menuSet; }
    // The action of a command (menus, accelerators and toolbar buttons share it).
    QAction* Action(int id) const;
    // The action of a command, made when it has none yet (toolbar buttons of other windows).
    QAction* EnsureAction(int id);
    // Runs every command's enabling function and shows the result.
    void UpdateCommandUi();
    // The enabled and checked state of one command, as its enabling function answers now.
    CCmdUI QueryCommand(int id);
    // Routes a command like a menu choice; false when it is disabled or nobody handles it.
    bool ExecuteCommand(int id);

    void SetPaneText(int pane, const QString& text);
    QString PaneText(int pane) const;
    void SetMessageText(const QString& text);

    // The page-type combo of the effect toolbar.
    QComboBox* EffectCombo() const;
    // Runs the position palette under a placement button; the chosen value, 0 when none.
    int PickFromDropDown(int id);

    // Brings the frame to the front maximised and shows page n of the active document.
    void ActivateAndGoToPage(int page);
    // The view of the active document window, or null.
    CVexalView* ActiveView() const;
    CChildFrame* ActiveChild() const;

    // The File menu's recent files after the list changed.
    void RefreshRecentFiles();

    // Document creation and opening, for the command line and the tests.
    bool NewDocument();
    bool OpenDocument(const QString& path);

    // Takes this board's value out of the settings, as the frame's end does; touches no
    // window, so it serves an end without a display too.
    void DropInstanceValue();
    // Its close asks the operator now (the on-air and save questions stand).
    bool IsAskingToClose() const { return m_askingToClose; }

    // Tools > Trimova Control, when the control panel is available.
    std::function<void()> boardControl;
    // File > Import QVE and Export QVE; refused while a package operation runs.
    std::function<void()> importPackage;
    std::function<void()> exportPackage;
    std::function<bool()> packageRunning;
    // The church-database command (F7): runs on the active view, enabled while it answers true.
    std::function<void()> churchDb;
    std::function<bool()> churchDbEnabled;

signals:
    // The operator's close went through: the program ends with its main window.
    void Closed();

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    struct FrameCommand {
        std::function<void()> run;
        std::function<void(CCmdUI&)> update;  // null: always enabled
    };

    void CreateActions();
    void CreateBars();
    void CreateStatusBar();
    void RegisterCommands();
    void AddCommand(int id, std::function<void()> run, std::function<void(CCmdUI&)> update = {});
    void ApplyMenuSet(MenuSet set);
    void RebuildRecentFiles();
    void OnSubWindowActivated(QMdiSubWindow* window);
    void ToggleBar(BarKind kind);
    void UpdateBarCheck(BarKind kind, CCmdUI& ui);
    void OnFileOpen();
    void OnVideoPreview();
    ICommandTarget* CatalogueTarget() const;
    ICommandTarget* ViewTarget() const;
    ICommandTarget* RunBarTarget() const;
    void SaveBarStates();

    CRecentFileList& m_recentFiles;
    QMdiArea* m_mdiArea = nullptr;
    CMdiTabStrip* m_tabStrip = nullptr;
    std::unique_ptr<CDocManager> m_docs;
    std::unique_ptr<CMainToolBars> m_toolBars;
    std::array<QDockWidget*, 4> m_bars{};
    std::map<int, QAction*> m_actions;
    std::map<int, FrameCommand> m_commands;
    std::array<QLabel*, 7> m_panes{};
    MenuSet m_menuSet = kMenuIdle;
    bool m_korean = false;
    bool m_instanceValueWritten = false;
    bool m_destroying = false;
    bool m_askingToClose = false;
};
