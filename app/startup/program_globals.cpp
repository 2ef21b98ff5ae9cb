/*
 * Sets up and tears down the program's lifetime globals. The registrations object sets up the
 * clipboard formats, effect bitmaps, logo event type and app context, and undoes them in reverse.
 * The owner links start-up to the application and gives the display-loss exit its release step.
 */
#include "app/startup/program_globals.h"

#include <QEvent>

#include "app/common/clipboard_formats.h"
#include "app/common/effect_icons.h"
#include "app/frame/app_context.h"

int g_msgLogoClick = 0;

CProgramGlobals::CRegistrations::CRegistrations() {
    RegisterClipboardFormats();
    LoadEffectBitmaps();
    // Being static, the event type is registered once per process; a second construction reuses
    // the same number.
    static const int logoClick = QEvent::registerEventType();
    g_msgLogoClick = logoClick;
    // The model reaches the editor's windows through the context while the program runs.
    SetAppContext(&g_appContext);
}

CProgramGlobals::CRegistrations::~CRegistrations() {
    if (GetAppContext() == &g_appContext) SetAppContext(nullptr);
    g_msgLogoClick = 0;
    FreeEffectBitmaps();
    UnregisterClipboardFormats();
}

CProgramGlobals::CProgramGlobals() : m_displayLoss([this] { m_app.ReleaseWithoutWindows(); }) {
    m_app.AttachStartUp(&m_startUp);
}

CProgramGlobals::~CProgramGlobals() {
    m_app.AttachStartUp(nullptr);
}
