// The main window on books written elsewhere, under a Western code page: books made under the
// Japanese one hold texts this one cannot carry.
#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    // Set here, after every static initialiser (the byte builder of the file tests picks the
    // Japanese code page in one) and before the first use, which fixes it for the process.
    qputenv("ZAB_ANSI_CODEPAGE", "CP1252");
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
