// The help window needs one QApplication for the whole run; tests run offscreen, with the per-user
// settings in a folder of their own.
#include <QApplication>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "ui/help/window/help_window.h"
#include "ui/help/window/help_window_entry.h"

int main(int argc, char** argv) {
    qputenv("ZAB_ANSI_CODEPAGE", "CP932");
    if (qgetenv("QT_QPA_PLATFORM").isEmpty()) qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    QApplication application(argc, argv);
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, home.filePath(QStringLiteral("config")));
    // The window linked in here, rather than the editor's module.
    ui::provideHelpWindow(ui::linkedHelpWindow());
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    ui::HelpWindow::discard();
    return result;
}
