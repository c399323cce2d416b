#pragma once
// Message boxes behind a small interface, so that tests can answer them. Questions default to
// the answer that changes nothing (No, Cancel).
#include <QString>

class QWidget;

namespace ui {

// The buttons a message box answers with.
enum MessageButton : int {
    IdOk = 1,
    IdCancel = 2,
    IdYes = 6,
    IdNo = 7,
};

enum class MessageStyle {
    Warning,      // OK with the exclamation icon
    YesNo,        // no icon
    YesNoCancel,  // no icon
    OkCancel,     // a question with the exclamation icon
};

class MessageService {
public:
    virtual ~MessageService() = default;
    // Shows the box modally, owned by owner; returns the pressed button.
    virtual int show(QWidget* owner, const QString& title, const QString& text, MessageStyle style) = 0;
};

class QtMessageService : public MessageService {
public:
    int show(QWidget* owner, const QString& title, const QString& text, MessageStyle style) override;
};

}  // namespace ui
