#include "app/startup/idle_work_install.h"

#include "app/frame/app_context.h"
#include "app/startup/vexal_app.h"
#include "app/view/vexal_view.h"
#include "model/vexal_doc.h"

void InstallIdleWork(IdleWork& idle) {
    idle.updateThumbnail = [] {
        if (CVexalView* view = g_appContext.GetActiveView()) view->UpdatePageThumbnail();
    };
    // The run keeps clones of the pages; a page edited while on air reaches the run here.
    idle.handOverPlayoutPages = [] {
        if (CVexalDoc* doc = g_appContext.GetPlayDocument()) doc->SendPagesToPlayback();
    };
    idle.backupActiveDocument = [] {
        if (CVexalDoc* doc = g_appContext.GetActiveDocument()) doc->IdleBackup();
    };
}
