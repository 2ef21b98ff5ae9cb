// One QApplication for the window benchmarks, offscreen unless the caller chose a platform.
#pragma once

#include <QApplication>
#include <cstdlib>

inline QApplication& BenchApplication() {
    static int argc = 1;
    static char name[] = "tovik_bench_app";
    static char* argv[] = {name, nullptr};
    if (!std::getenv("QT_QPA_PLATFORM")) ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}
