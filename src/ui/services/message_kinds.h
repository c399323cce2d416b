#pragma once
// The messages of the main window: each kind names its text, its title and its buttons.
#include "ui/services/message_service.h"

#include <string>

class Lang;
class QWidget;

namespace ui {

enum class MessageArgument {
    None,
    Text,   // the text is a format filled with a path or a name
    Limit,  // the text is a format filled with the destination limit
};

struct MessageKind {
    const wchar_t* messageKey;
    const wchar_t* titleKey;
    MessageStyle style;
    MessageArgument argument;
};

// The limit of destinations (and groups) a book may hold in the editor.
inline constexpr int kMaxDestinations = 2000;

// Kinds 1 to 26; nullptr for any other.
const MessageKind* messageKind(int kind);

// Shows message boxes by kind. A kind whose text is empty (no catalogue, a missing key) shows
// nothing.
class MessageRoutine {
public:
    MessageRoutine(const Lang* lang, MessageService& service, QWidget* owner)
        : lang_(lang), service_(service), owner_(owner) {}

    // The button pressed, or 0 when nothing was shown.
    int show(int kind, const std::wstring& argument = {}) const;

    // The text a kind would show with this argument.
    std::wstring text(int kind, const std::wstring& argument = {}) const;

private:
    const Lang* lang_;
    MessageService& service_;
    QWidget* owner_;
};

}  // namespace ui
