#pragma once
// What the main window takes from its surroundings. Each member left empty takes the real
// service, so the application passes nothing and tests replace what they script.
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "formats/import_result.h"
#include "ui/services/file_dialog_service.h"
#include "ui/help/help_service.h"
#include "ui/services/message_service.h"
#include "ui/services/settings_store.h"

class Lang;
class MailCsvParser;
class QWidget;

namespace ui {

class BookPreload;

struct EditorServices {
    std::shared_ptr<MessageService> messages;       // QMessageBox
    std::shared_ptr<FileDialogService> files;       // QFileDialog
    std::shared_ptr<RecentFilesStore> recentFiles;  // QSettings
    std::shared_ptr<HelpService> help;              // the help window
    std::optional<QString> helpFile;                // the application's help collection
    std::string markerFile;                         // the file "destination" beside the executable
    std::wstring documentsFolder;                   // the user's documents folder
    std::string codePage;                           // the ANSI code page of the field limits
    // A read of the window's first book that the application began before the window existed;
    // when empty, or begun for another file, the window reads the book itself.
    std::shared_ptr<BookPreload> preload;
    // Returns once the application's font set-up is through; the window calls it just before it
    // builds its controls, after it has started reading its book.
    std::function<void()> fontsReady;
    // The About box lives with the application; without one the About button does nothing.
    std::function<void(QWidget* owner)> showAbout;
    // The notice of records an import refused (CImportErrorDlg), modal over owner.
    std::function<void(QWidget* owner, const ImportErrors& errors)> showImportErrors;
    // The column mapping of a mail client's CSV, modal over owner; false when the user cancels.
    std::function<bool(QWidget* owner, MailCsvParser& parser)> mapColumns;

    // This set with every empty member filled in. lang is what the default dialogs show texts from.
    EditorServices completed(const Lang* lang = nullptr) const;
};

}  // namespace ui
