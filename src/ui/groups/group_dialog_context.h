#pragma once
// What the group dialogs take from the window that opens them: its help-context stack, the
// message boxes, the help viewer and the code page of the name limit.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ui/services/message_service.h"

namespace ui {

// Values on the help-context stack while a group dialog is in front.
inline constexpr int HelpContextGroupEdit = 1;
inline constexpr int HelpContextNewGroup = 2;
inline constexpr int HelpContextChangeGroup = 3;

struct GroupDialogContext {
    // The opener's stack. Each dialog pushes its value when it is made, so that the opener's one
    // pop after the dialog returns always matches, whatever the dialog did. Null: no stack.
    std::vector<int>* helpContexts = nullptr;
    // Null: QMessageBox.
    std::shared_ptr<MessageService> messages;
    // Shows a topic of the help file when there is one. Null: help does nothing.
    std::function<void(const std::wstring& topic)> showHelp;
    // Code page of the 64-byte name limit; empty: the process's ANSI code page.
    std::string codePage;
    // Runs one change of the book (which answers whether it changed anything) so that the
    // opener can take it back. Null: the change is simply made.
    std::function<bool(const std::function<bool()>& edit)> change;

    bool apply(const std::function<bool()>& edit) const { return change ? change(edit) : edit(); }

    void pushHelpContext(int value) const {
        if (helpContexts) helpContexts->push_back(value);
    }
    void popHelpContext() const {
        if (helpContexts && !helpContexts->empty()) helpContexts->pop_back();
    }
    // Shows the box (even with an empty text); the button pressed.
    int message(QWidget* owner, const std::wstring& title, const std::wstring& text, MessageStyle style) const;
};

}  // namespace ui
