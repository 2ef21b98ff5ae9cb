/*
 * Fills the options-refresh hook: it applies the guide and grid switches to whichever view is
 * active when it runs, and skips when there is none.
 */
#include "app/startup/options_refresh_install.h"

#include "app/dialogs/options_dialog.h"
#include "app/frame/app_context.h"
#include "app/view/vexal_view.h"

void InstallOptionsRefresh() {
    g_optionsRefresh.activeViewGuides = [](bool guides, bool grid) {
        CVexalView* view = g_appContext.GetActiveView();
        if (!view) return;
        view->SetGuidesShown(guides);
        view->SetGridShown(grid);
    };
}
