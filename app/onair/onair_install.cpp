#include "app/onair/onair_install.h"

#include <QDockWidget>

#include "app/attributes/attr_sheet.h"
#include "app/frame/main_frame.h"
#include "app/onair/run_bar.h"
#include "app/onair/run_page.h"

CRunBar* InstallRunBar(CMainFrame& frame) {
    if (!frame.Bar(BarKind::OnAir)) return nullptr;
    auto* bar = new CRunBar();
    frame.InstallBar(BarKind::OnAir, bar);
    return bar;
}

CRunPage* InstallRunPage(CAttrSheet& sheet) {
    auto* page = new CRunPage();
    sheet.AddRunPage(page, QString::fromUtf8(CRunPage::kTitle));
    return page;
}
