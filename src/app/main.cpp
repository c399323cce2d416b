#include <QApplication>

#include "app/address_book_editor_app.h"
#include "app/font_warm_up.h"

int main(int argc, char** argv) {
    // The editor sets no exit status of its own.
    try {
        app::FontWarmUp fonts;
        QApplication application(argc, argv);
        CAddressBookEditorApp editor(&fonts);
        editor.InitInstance();
        editor.ExitInstance();
    } catch (...) {
    }
    return 0;
}
