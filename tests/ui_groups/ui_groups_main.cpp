// The dialogs need one QApplication for the whole run; tests run offscreen.
#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    // The model's checks use the process's code page; readings in Japanese mode are hiragana.
    qputenv("ZAB_ANSI_CODEPAGE", "CP932");
    if (qgetenv("QT_QPA_PLATFORM").isEmpty()) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
