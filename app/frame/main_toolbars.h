// The main frame's toolbars: the main toolbar (32-pixel buttons), the effect toolbar with
// the page-type combo and the placement drop-downs, and the logo button at the right end.
#pragma once

#include <QComboBox>
#include <QToolBar>
#include <QToolButton>
#include <map>

#include "app/frame/context_hooks.h"

class CMainFrame;

// A toolbar of 32-pixel true-colour buttons.
class CTrueColorToolBar : public QToolBar {
    Q_OBJECT
public:
    CTrueColorToolBar(const QString& title, QWidget* parent);
    // The button pictures for the commands, at the button size.
    bool SetTrueColorImages(int buttonWidth);
};

// A button whose arrow part reports a drop-down instead of opening a menu.
class CDropDownButton : public QToolButton {
    Q_OBJECT
public:
    explicit CDropDownButton(QWidget* parent);
signals:
    void DropDownPressed();

protected:
    void mousePressEvent(QMouseEvent* event) override;
};

// The page-type combo: "스틸", "롤", "크롤", "타이핑" for page types 0 to 3.
class CEffectCombo : public QComboBox, public IEffectCombo {
    Q_OBJECT
public:
    static constexpr int kId = 40078;
    explicit CEffectCombo(QWidget* parent);
    ~CEffectCombo() override;
    void SelectType(int type) override;
};

class CEffectToolBar : public QToolBar {
    Q_OBJECT
public:
    CEffectToolBar(CMainFrame& frame, QWidget* parent);
    CEffectCombo* Combo() const { return m_combo; }
    QWidget* ButtonOf(int id) const;
    bool SetDropDownButton(int id);

private:
    CMainFrame& m_frame;
    CEffectCombo* m_combo;
    std::map<int, QWidget*> m_buttons;
};

// Opens the maker's web site; never blocks and never builds a command line.
class CLogoButton : public QToolButton {
    Q_OBJECT
public:
    static constexpr int kId = 103;
    explicit CLogoButton(QWidget* parent);

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
};

// The maker's web address from the settings value "MakerWebAddress" (an http or https
// address; anything else is not opened).
QString MakerWebAddress();
bool IsWebAddress(const QString& address);
// Opens the address in the desktop's browser; false when it is not a web address.
bool OpenMakerWebSite();

class CMainToolBars {
public:
    explicit CMainToolBars(CMainFrame& frame);
    ~CMainToolBars();

    CTrueColorToolBar* MainBar() const { return m_main; }
    CEffectToolBar* EffectBar() const { return m_effect; }
    CLogoButton* Logo() const { return m_logo; }
    QComboBox* EffectCombo() const;
    // Runs the position palette under the placement button.
    int PickFromDropDown(int id);

private:
    CMainFrame& m_frame;
    CTrueColorToolBar* m_main;
    CEffectToolBar* m_effect;
    CLogoButton* m_logo;
};
