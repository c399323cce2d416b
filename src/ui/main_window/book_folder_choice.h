#pragma once
// The main window's file choices start in the folder of the open book, where its neighbours and
// exports usually are, unless the command names a folder of its own.
#include <functional>
#include <memory>
#include <string>

#include "ui/services/file_dialog_service.h"

namespace ui {

class StartInBookFolder : public FileDialogService {
public:
    // openBookPath: the open book's path, empty while there is none.
    StartInBookFolder(std::shared_ptr<FileDialogService> dialogs, std::function<std::wstring()> openBookPath);
    bool choose(QWidget* owner, FileChoice& choice) override;

private:
    std::shared_ptr<FileDialogService> dialogs_;
    std::function<std::wstring()> openBookPath_;
};

}  // namespace ui
