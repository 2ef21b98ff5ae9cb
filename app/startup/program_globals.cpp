#include "app/startup/program_globals.h"

#include <QEvent>

#include "app/common/clipboard_formats.h"

int g_msgLogoClick = 0;

CProgramGlobals::CRegistrations::CRegistrations() {
    RegisterClipboardFormats();
    static const int logoClick = QEvent::registerEventType();
    g_msgLogoClick = logoClick;
}

CProgramGlobals::CRegistrations::~CRegistrations() {
    g_msgLogoClick = 0;
    UnregisterClipboardFormats();
}

CProgramGlobals::CProgramGlobals() {
    m_app.AttachStartUp(&m_startUp);
}

CProgramGlobals::~CProgramGlobals() {
    m_app.AttachStartUp(nullptr);
}
