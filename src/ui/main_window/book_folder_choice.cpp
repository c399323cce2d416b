/*
 * Wraps another file dialog service and, when a choice names no starting folder, fills in the open
 * book's folder before delegating to it.
 */
#include "ui/main_window/book_folder_choice.h"

#include <QDir>
#include <QFileInfo>

#include "ui/services/qt_text.h"

namespace ui {

StartInBookFolder::StartInBookFolder(std::shared_ptr<FileDialogService> dialogs,
                                     std::function<std::wstring()> openBookPath)
    : dialogs_(std::move(dialogs)), openBookPath_(std::move(openBookPath)) {}

bool StartInBookFolder::choose(QWidget* owner, FileChoice& choice) {
    if (choice.initialFolder.empty()) {
        const std::wstring book = openBookPath_();
        const QFileInfo file(toQString(book));
        // The folder is filled in only for a non-empty path whose folder exists. For example,
        // C:/books/main.book starts the dialog in C:/books.
        if (!book.empty() && file.absoluteDir().exists()) choice.initialFolder = toWString(file.absolutePath());
    }
    return dialogs_->choose(owner, choice);
}

}  // namespace ui
