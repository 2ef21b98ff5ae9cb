// Context menus show the status text of the item under the pointer in the main window's
// status bar, as the main window's own menus do, also over a floating bar.
#pragma once

class QMenu;

void RouteStatusTips(QMenu* menu);
