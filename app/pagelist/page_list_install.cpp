/*
 * Creates the page list bar and installs it in the main frame. If the frame has a dock for it, the
 * float helper is attached there. The bar's menu commands go to the frame, paste is offered only
 * while the page clipboard holds something, and thumbnails refresh on idle.
 */
#include "app/pagelist/page_list_install.h"

#include <QDockWidget>
#include <QPointer>

#include "app/frame/main_frame.h"
#include "app/frame/page_clipboard.h"
#include "app/pagelist/page_list_bar.h"
#include "app/pagelist/page_list_float.h"
#include "app/startup/vexal_app.h"

CPageListBar* InstallPageListBar(CMainFrame& frame, IdleWork& idle) {
    auto* bar = new CPageListBar();
    frame.InstallBar(BarKind::PageList, bar);
    if (QDockWidget* dock = frame.Bar(BarKind::PageList)) new CPageListFloat(dock, bar);
    QObject::connect(bar, &CPageListBar::pageCommand, &frame,
                     [&frame](int id) { frame.ExecuteCommand(id); });
    bar->SetPasteAvailable([] { return g_pageClipboard.GetCount() > 0; });
    // The idle hook holds a guarded pointer, so once the bar is destroyed the refresh does
    // nothing.
    idle.refreshPageList = [bar = QPointer<CPageListBar>(bar)] {
        if (bar) bar->RefreshThumbnails();
    };
    return bar;
}
