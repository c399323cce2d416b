#include <QApplication>

#include "app/address_book_editor_app.h"

int main(int argc, char** argv) {
    // The editor sets no exit status of its own.
    try {
        QApplication application(argc, argv);
        CAddressBookEditorApp editor;
        editor.InitInstance();
        editor.ExitInstance();
    } catch (...) {
    }
    return 0;
}
