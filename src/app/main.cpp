/*
 * Starts the font worker and startEarly before QApplication exists, then runs the editor's start
 * and end; any exception is swallowed.
 */
#include <QApplication>

#include "app/address_book_editor_app.h"
#include "app/early_start.h"
#include "app/font_warm_up.h"

int main(int argc, char** argv) {
    // The editor sets no exit status of its own.
    try {
        // First, so its worker overlaps every later step.
        app::FontWarmUp fonts;
        app::EarlyStart early = app::startEarly(app::parametersOf(argc, argv));
        QApplication application(argc, argv);
        CAddressBookEditorApp editor(&fonts, &early);
        editor.InitInstance();
        editor.ExitInstance();
    } catch (...) {
    }
    return 0;
}
