/*
 * Maps catalogue command ids to fixed status-bar strings and attaches them to a menu's actions.
 * Describe walks the menu tree recursively and reads each leaf action's id from its data.
 * RouteStatusTips is then applied to the menu, only after every tip is set.
 */
#include "app/catalogue/catalogue_status_texts.h"

#include <QMenu>

#include "app/common/menu_status_tips.h"

namespace {

struct StatusText {
    int id;
    const char* text;
};

// Searched linearly by CatalogueStatusText; menu actions carry these ids in their data, and an id
// missing here gets an empty tip.
constexpr StatusText kTexts[] = {
    {60672, "Copy selected catalogue item"},
    {60673, "Paste the clibpoard contents into the catalogue"},
    {60674, "Remove selected item from the catalogue"},
    {60675, "Display both icons and names"},
    {60676, "Display only icons"},
    {60677, "Display only names"},
    {60678, "Display one column of items"},
    {60679, "Create a new catalogue"},
    {60680, "Open an existing catalogue"},
    {60681, "Close the active catalogue"},
    {60682, "Change item's icon"},
    {60683, "Activate this catalogue"},
    {60684, "Edit item's icon"},
    {60685, "Add selected object(s) to catalogue"},
    {60686, "Show or hide the catalogue bar"},
};

void Describe(QMenu* menu) {
    for (QAction* action : menu->actions()) {
        // An action that opens a submenu gets no tip of its own, only the submenu's items do; data
        // that is not a number reads as 0 and gets an empty tip.
        if (QMenu* sub = action->menu())
            Describe(sub);
        else
            action->setStatusTip(CatalogueStatusText(action->data().toInt()));
    }
}

}  // namespace

QString CatalogueStatusText(int id) {
    for (const StatusText& t : kTexts)
        if (t.id == id) return QString::fromLatin1(t.text);
    return {};
}

void ShowCatalogueStatusTexts(QMenu* menu) {
    Describe(menu);
    RouteStatusTips(menu);
}
