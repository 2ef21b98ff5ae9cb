// The attribute sheet: the tabs "속성", "색상", "효과" and the run settings tab, always
// showing the active view's settings. The view and the application context call back into
// it to refresh the tabs and to switch between the text and the shape panes.
#pragma once

#include <QTabWidget>

#include "app/frame/context_hooks.h"

class CAttrPage;
class CColorPage;
class CEffectPage;
class CRunPage;

class CAttrSheet : public QTabWidget, public IAttributeSheet {
    Q_OBJECT
public:
    enum Tab { kAttrTab = 0, kColorTab = 1, kEffectTab = 2, kRunTab = 3 };

    // Registers with the application context; the destructor unregisters.
    explicit CAttrSheet(QWidget* parent = nullptr);
    ~CAttrSheet() override;

    // Every tab reloads from the active view: attributes, colours, effect, run settings.
    void RefreshAll();
    void RefreshAll(CVexalView* view) override;
    void ReloadEffectPage() override;
    // Both colour panes take the view's picture transparency.
    void RefreshColorPage();
    // Text, clock and resident-clock objects show the text panes; every other type the
    // shape panes.
    void ShowPanesFor(int objectType);

    CAttrPage* AttrPage() const { return m_attrPage; }
    CColorPage* ColorPage() const { return m_colorPage; }
    CEffectPage* EffectPage() const { return m_effectPage; }
    CRunPage* RunPage() const { return m_runPage; }

private:
    CAttrPage* m_attrPage;
    CColorPage* m_colorPage;
    CEffectPage* m_effectPage;
    CRunPage* m_runPage;
};
