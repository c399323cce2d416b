#pragma once
// The editor's application object: one start-up, one modal main dialog, then the end of the
// process.
#include <memory>
#include <string>

#include "app/single_instance.h"

class QWindow;

namespace app {
class FontWarmUp;
}

class CAddressBookEditorApp {
public:
    // fonts: the font configuration being read ahead, awaited before the window builds its controls.
    explicit CAddressBookEditorApp(app::FontWarmUp* fonts = nullptr) : fonts_(fonts) {}

    // Runs the whole start-up and the main dialog. Any failure ends the editor without a message.
    // Needs the QApplication to exist.
    bool InitInstance();
    // Releases the single-instance lock.
    int ExitInstance();

private:
    void runFirstCopy(const std::wstring& folder, const std::wstring& name);
    void runSecondCopy(const std::wstring& name);

    app::InstanceLock instanceMutex_;
    app::FontWarmUp* fonts_;
};
