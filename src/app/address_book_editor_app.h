#pragma once
// The editor's application object: one start-up, one modal main dialog, then the end of the
// process.
#include <memory>
#include <string>

#include "app/single_instance.h"

class QWindow;

namespace app {
class FontWarmUp;
struct EarlyStart;
}

class CAddressBookEditorApp {
public:
    // fonts: the font configuration being read ahead, awaited before the window builds its controls.
    // early: the catalogue and the book begun before the application object.
    explicit CAddressBookEditorApp(app::FontWarmUp* fonts = nullptr, app::EarlyStart* early = nullptr)
        : fonts_(fonts), early_(early) {}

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
    app::EarlyStart* early_;
};
