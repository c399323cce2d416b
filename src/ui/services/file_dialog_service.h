#pragma once
// The file choice every command of the editor uses, behind a small interface for tests.
#include <string>
#include <vector>

class QWidget;

namespace ui {

struct FileChoice {
    enum class Mode { Open, Save };
    Mode mode = Mode::Open;
    std::vector<std::wstring> descriptions;  // one filter per description, each "*." + extension
    std::wstring extension;                  // without the leading dot
    std::wstring initialFolder;              // empty: wherever the dialog starts
    bool mustExist = false;                  // open: a name that does not exist is refused, not created
    int filterIndex = 1;                     // in and out, 1-based
    std::wstring path;                       // in and out
};

class FileDialogService {
public:
    virtual ~FileDialogService() = default;
    // true with choice.path and choice.filterIndex set when the user confirmed; false leaves
    // choice unchanged.
    virtual bool choose(QWidget* owner, FileChoice& choice) = 0;
};

class QtFileDialogService : public FileDialogService {
public:
    bool choose(QWidget* owner, FileChoice& choice) override;
};

// The extension without leading dots.
std::wstring strippedExtension(const std::wstring& extension);

}  // namespace ui
