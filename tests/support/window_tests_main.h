#pragma once
// What every suite of windows sets up before its tests: the ANSI code page of the model's checks
// (set before its first use, which fixes it for the process), the offscreen platform unless
// another is asked for, and one QApplication for the whole run.
#include <QApplication>
#include <gtest/gtest.h>

// codePage: null keeps the process's own.
inline int runWindowTests(int argc, char** argv, const char* codePage) {
    if (codePage) qputenv("ZAB_ANSI_CODEPAGE", codePage);
    if (qgetenv("QT_QPA_PLATFORM").isEmpty()) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
