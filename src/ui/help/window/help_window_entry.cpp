// The help window's calls, as the editor's module exports them and as the tests provide them.
#include "ui/help/window/help_window_entry.h"

#include "ui/help/window/help_window.h"

namespace ui {
namespace {

bool showTopic(const HelpTexts& texts, const QString& collection, const QString& topic) {
    HelpWindow* window = HelpWindow::obtain(texts, collection);
    if (!window) return false;
    window->showTopic(topic);
    return true;
}

const HelpWindowCalls calls{&showTopic, &HelpWindow::discard};

}  // namespace

const HelpWindowCalls* linkedHelpWindow() { return &calls; }

}  // namespace ui

extern "C" Q_DECL_EXPORT const ui::HelpWindowCalls* zabHelpWindowCalls() { return ui::linkedHelpWindow(); }
