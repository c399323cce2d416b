#pragma once
// The help window needs Qt Help, which brings Qt Sql and a database driver along. The editor keeps
// it in a module loaded at the first help request, so that none of that slows its start-up; this
// is what the module offers. Programs that link the window itself (the tests) provide it directly.
#include <QString>

namespace ui {

// The window's texts, from the catalogue.
struct HelpTexts {
    QString title;
    QString back;
    QString forward;
    QString contents;
    QString index;
    QString search;
};

struct HelpWindowCalls {
    // Shows topic of collection in the one help window; false when collection is no help.
    bool (*showTopic)(const HelpTexts& texts, const QString& collection, const QString& topic);
    // Closes the window, if any; the application calls it before it ends.
    void (*discard)();
};

// The module's one exported function answers its calls.
inline constexpr const char* kHelpWindowEntry = "zabHelpWindowCalls";
using HelpWindowEntry = const HelpWindowCalls* (*)();

// The window's calls: those a program provided, else the module's, which load=true loads at the
// first call. Null when there is no window to be had.
const HelpWindowCalls* helpWindow(bool load = true);
// For programs that link the window: its calls are used and no module is loaded.
void provideHelpWindow(const HelpWindowCalls* calls);

}  // namespace ui
