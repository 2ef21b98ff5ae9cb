// The status-bar texts of the catalogue's commands.
#pragma once

#include <QString>

class QMenu;

// Empty for an id that has none.
QString CatalogueStatusText(int id);
// Gives the items of the menu and its submenus (command id in their data) their status texts
// and shows them in the main window's status bar while the operator points at them.
void ShowCatalogueStatusTexts(QMenu* menu);
