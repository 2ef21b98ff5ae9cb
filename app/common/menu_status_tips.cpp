#include "app/common/menu_status_tips.h"

#include <QCoreApplication>
#include <QMainWindow>
#include <QMenu>
#include <QStatusTipEvent>

namespace {

// A popup is a window of its own, so its status texts would stop there: they go to the
// main window it pops up over.
void SendTip(const QMenu* menu, const QString& text) {
    for (QWidget* w = menu->parentWidget(); w; w = w->parentWidget()) {
        if (auto* main = qobject_cast<QMainWindow*>(w)) {
            QStatusTipEvent tip(text);
            QCoreApplication::sendEvent(main, &tip);
            return;
        }
    }
}

}  // namespace

void RouteStatusTips(QMenu* menu) {
    // Submenus report their items' hovering to the menus that opened them too.
    QObject::connect(menu, &QMenu::hovered, menu,
                     [menu](QAction* action) { SendTip(menu, action->statusTip()); });
    QObject::connect(menu, &QMenu::aboutToHide, menu, [menu] { SendTip(menu, QString()); });
}
