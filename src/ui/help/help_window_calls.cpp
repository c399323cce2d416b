#include "ui/help/help_window_calls.h"

#include <QCoreApplication>
#include <QLibrary>

// Where the module lies relative to the program folder in an installed tree; the build sets it
// from the install layout. In the build tree it lies beside the program.
#ifndef ZAB_MODULES_FROM_BIN
#define ZAB_MODULES_FROM_BIN "../lib/addressbookeditor"
#endif

namespace ui {
namespace {

const HelpWindowCalls* provided = nullptr;
bool triedModule = false;

const HelpWindowCalls* loadModule() {
    const QString folder = QCoreApplication::applicationDirPath();
    for (const QString& candidate : {folder, folder + QStringLiteral("/" ZAB_MODULES_FROM_BIN)}) {
        // Kept loaded for the rest of the process: the window's code runs from it.
        auto* module = new QLibrary(candidate + QStringLiteral("/libzabhelpwindow.so"));
        if (auto entry = reinterpret_cast<HelpWindowEntry>(module->resolve(kHelpWindowEntry))) return entry();
        delete module;
    }
    return nullptr;
}

}  // namespace

const HelpWindowCalls* helpWindow(bool load) {
    if (provided || !load || triedModule) return provided;
    triedModule = true;
    provided = loadModule();
    return provided;
}

void provideHelpWindow(const HelpWindowCalls* calls) { provided = calls; }

}  // namespace ui
