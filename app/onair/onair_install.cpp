/*
 * Creates an on-air bar and installs it only where the frame already has an on-air place.
 */
#include "app/onair/onair_install.h"

#include <QDockWidget>

#include "app/frame/main_frame.h"
#include "app/onair/run_bar.h"

CRunBar* InstallRunBar(CMainFrame& frame) {
    if (!frame.Bar(BarKind::OnAir)) return nullptr;
    auto* bar = new CRunBar();
    frame.InstallBar(BarKind::OnAir, bar);
    return bar;
}
