// The dialogs need one QApplication for the whole run; tests run offscreen.
#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    // The model's checks use the process's code page; the Japanese-mode tests need phonetic
    // readings in hiragana. Tests of the western code page pass it explicitly.
    qputenv("ZAB_ANSI_CODEPAGE", "CP932");
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
