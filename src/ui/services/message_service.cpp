#include "ui/services/message_service.h"

#include <QMessageBox>

namespace ui {

int QtMessageService::show(QWidget* owner, const QString& title, const QString& text, MessageStyle style) {
    QMessageBox box(owner);
    box.setWindowTitle(title);
    box.setText(text);
    switch (style) {
    case MessageStyle::Warning:
        box.setIcon(QMessageBox::Warning);
        box.setStandardButtons(QMessageBox::Ok);
        break;
    // Every question of the editor puts work at stake on Yes or OK (discard, replace, delete),
    // so Enter and Escape alike give the answer that keeps things as they are.
    case MessageStyle::YesNo:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(QMessageBox::No);
        box.setEscapeButton(QMessageBox::No);
        break;
    case MessageStyle::YesNoCancel:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        box.setDefaultButton(QMessageBox::Cancel);
        box.setEscapeButton(QMessageBox::Cancel);
        break;
    case MessageStyle::OkCancel:
        box.setIcon(QMessageBox::Warning);
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        box.setDefaultButton(QMessageBox::Cancel);
        box.setEscapeButton(QMessageBox::Cancel);
        break;
    }
    switch (box.exec()) {
    case QMessageBox::Yes:
        return IdYes;
    case QMessageBox::No:
        return IdNo;
    case QMessageBox::Ok:
        return IdOk;
    default:  // Escape or the close box
        return style == MessageStyle::YesNo ? IdNo : (style == MessageStyle::Warning ? IdOk : IdCancel);
    }
}

}  // namespace ui
