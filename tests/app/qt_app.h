#pragma once
// One QApplication for the whole test binary (tests run offscreen).
#include <QApplication>

inline void ensureQtApplication() {
    static int argc = 1;
    static char name[] = "app_tests";
    static char* argv[] = {name, nullptr};
    static QApplication* app = QApplication::instance() ? nullptr : new QApplication(argc, argv);
    (void)app;
}
