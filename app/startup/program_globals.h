// The program's long-lived objects, built after QApplication in a fixed order and destroyed
// in reverse. Plain data without construction (the runtime state record, the frame
// geometry, the settings values, the folder names) are ordinary globals beside them.
#pragma once

#include "app/startup/display_loss_exit.h"
#include "app/startup/start_up.h"
#include "app/startup/vexal_app.h"

// The registered message of the logo button ("OnLogoClick"): an event type of its own.
extern int g_msgLogoClick;

class CProgramGlobals {
public:
    CProgramGlobals();
    ~CProgramGlobals();
    CProgramGlobals(const CProgramGlobals&) = delete;
    CProgramGlobals& operator=(const CProgramGlobals&) = delete;

    CVexalApp& App() { return m_app; }

private:
    // Registers the private clipboard formats and the logo message and draws the effect icons,
    // for the program's life.
    struct CRegistrations {
        CRegistrations();
        ~CRegistrations();
    };

    CVexalApp m_app;  // first: what follows may read it
    CRegistrations m_registrations;
    CStartUp m_startUp;  // the two instance mutexes and what start-up takes
    // Last: a lost display ends the program while everything above still lives.
    CDisplayLossExit m_displayLoss;
};
