// Tools > Options: the operator's preferences on two tabs, edited on a copy of the settings
// and saved on OK; what shows them is refreshed.
#pragma once

#include <QDialog>
#include <functional>
#include <map>
#include <vector>

#include "devices/options.h"

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QTabBar;
class CNumEdit;

// What an OK refreshes beyond the open documents' views, supplied by the windows that own it.
struct OptionsRefresh {
    // The active view's guide and grid switches take the start settings.
    std::function<void(bool guides, bool grid)> activeViewGuides;
    // The keypad remote leaves its port and, for a port above 0, connects to port - 1.
    std::function<void(int port)> reconnectKeypad;
};
extern OptionsRefresh g_optionsRefresh;

class COptionsDlg : public QDialog {
    Q_OBJECT
public:
    enum ControlId : int {
        kTab = 40400,
        kSoftenFont = 40401,
        kSafeArea = 40402,
        kVerticalCenter = 40403,
        kHorizontalCenter = 40404,
        kGridWidth = 40405,
        kGridHeight = 40406,
        kBackground = 40407,
        kStartWithGuides = 40408,
        kStartWithGrid = 40409,
        kOffsetX = 40434,
        kOffsetY = 40435,
        kAutoBackup = 40436,
    };

    COptionsDlg(const COptions& options, QWidget* parent = nullptr);
    ~COptionsDlg() override;

    const COptions& Options() const { return m_options; }
    QTabBar* TabBar() const { return m_tabs; }
    CNumEdit* Edit(int id) const;
    QCheckBox* Check(int id) const;
    QAbstractButton* BackgroundButton(int pattern) const;
    QAbstractButton* OkButton() const { return m_ok; }
    QAbstractButton* CancelButton() const { return m_cancel; }
    // The controls of a tab (0 or 1).
    const std::vector<QWidget*>& TabControls(int tab) const { return m_tabControls[tab]; }

    // Runs the dialog over a copy of g_options; on OK saves and refreshes. Whether OK.
    static bool OnToolsOptions(QWidget* parent);
    // The tab shown when the dialog was last closed in this program run.
    static int LastTab();

protected:
    void done(int result) override;

private:
    void BuildControls();
    void ShowTab(int tab);
    void Exchange(bool save);
    void OnEditChanged();

    COptions m_options;
    QTabBar* m_tabs = nullptr;
    std::map<int, CNumEdit*> m_edits;
    std::map<int, QCheckBox*> m_checks;
    QButtonGroup* m_background = nullptr;
    QComboBox* m_port = nullptr;      // created, never shown
    QCheckBox* m_wordWrap = nullptr;  // created, never shown
    bool m_portListed = true;         // the loaded port had an item in the list
    QAbstractButton* m_ok = nullptr;
    QAbstractButton* m_cancel = nullptr;
    std::vector<QWidget*> m_tabControls[2];
    bool m_initialised = false;
    bool m_exchanging = false;
};
