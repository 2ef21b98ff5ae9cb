// The windows that the application context keeps in step. Each registers itself with
// g_appContext when it is built and unregisters (null) when it goes.
#pragma once

#include "model/run_settings.h"

class CPageThumbnail;
class CVexalDoc;
class CVexalView;

// The run settings page of the attribute sheet.
class IRunSettingsPage {
public:
    virtual ~IRunSettingsPage() = default;
    // The highest end page the page offers, as a page count.
    virtual void SetEndPageLimit(int pageCount) = 0;
    // Shows the document's run settings.
    virtual void LoadFromDocument(const CVexalDoc& doc) = 0;
    // The values the page shows, as page indexes.
    virtual RunSettings GetValues() const = 0;
};

// The page list bar.
class IPageListBar {
public:
    virtual ~IPageListBar() = default;
    // Selects page n and scrolls it into view.
    virtual void SelectPage(int index) = 0;
};

// The attribute sheet.
class IAttributeSheet {
public:
    virtual ~IAttributeSheet() = default;
    // Every page of the sheet shows what the view holds (null: no view).
    virtual void RefreshAll(CVexalView* view) = 0;
    // The effect page shows the view's transition record again.
    virtual void ReloadEffectPage() = 0;
};

// The main frame's page-type combo.
class IEffectCombo {
public:
    virtual ~IEffectCombo() = default;
    virtual void SelectType(int type) = 0;
};

// The on-air bar's on-air button.
class IOnAirButton {
public:
    virtual ~IOnAirButton() = default;
    virtual void ShowOnAir(int pageIndex, const CPageThumbnail& thumbnail) = 0;
};
