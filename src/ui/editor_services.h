#pragma once
// What the main window takes from its surroundings. Each member left empty takes the real
// service, so the application passes nothing and tests replace what they script.
#include <memory>
#include <string>

#include "ui/file_dialog_service.h"
#include "ui/message_service.h"
#include "ui/settings_store.h"

namespace ui {

struct EditorServices {
    std::shared_ptr<MessageService> messages;       // QMessageBox
    std::shared_ptr<FileDialogService> files;       // QFileDialog
    std::shared_ptr<RecentFilesStore> recentFiles;  // QSettings
    std::string markerFile;                         // the file "destination" beside the executable
    std::wstring documentsFolder;                   // the user's documents folder
    std::string codePage;                           // the ANSI code page of the field limits

    // This set with every empty member filled in.
    EditorServices completed() const;
};

}  // namespace ui
