// One QApplication for the tests of a program (offscreen under CTest).
#pragma once

#include <QApplication>

inline QApplication& TestApplication() {
    static int argc = 1;
    static char name[] = "tests_app";
    static char* argv[] = {name, nullptr};
    static QApplication* application = new QApplication(argc, argv);
    return *application;
}

// Runs the event loop until `done` holds or `passes` rounds went by; whether it holds.
template <class Done>
bool ProcessEventsUntil(Done done, int passes = 100000) {
    for (int i = 0; i < passes && !done(); ++i) QCoreApplication::processEvents();
    return done();
}
