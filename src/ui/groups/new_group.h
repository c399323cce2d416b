#pragma once
// NewGroup.
// The small dialog in which a group gets its name and phonetic reading: a new group, or a new
// name for an existing one. It returns Accepted only after the book was changed.
#include <QDialog>
#include <memory>
#include <string>

#include "ui/groups/group_dialog_context.h"

class Lang;
class QLabel;
class QLineEdit;
class QPushButton;

namespace addressbook {
class Book;
class Group;
namespace editable {
class Group;
}
}  // namespace addressbook

namespace ui {

// The message that answers the verdicts of setting the name (n) and the phonetic name (p) on the
// edited copy; null when the copy may be stored (complete: the copy is valid).
const wchar_t* groupNameMessageKey(int n, int p, bool complete);

}  // namespace ui

class NewGroup : public QDialog {
    Q_OBJECT
public:
    // group: the group to rename, null for a new group. Pushes its help context (new or change)
    // on the opener's stack at once; the opener pops it when the dialog returns.
    NewGroup(bool westernLayout, std::shared_ptr<addressbook::Book> book, const Lang* lang,
             ui::GroupDialogContext context, addressbook::Group* group, QWidget* parent = nullptr);

    // Rejected at once when the dialog cannot be set up.
    int exec() override;
    // Titles, labels and the initial values; false when the dialog must end with Cancel. exec
    // calls it once; tests call it to drive the dialog without a modal loop.
    bool initialise();

    bool renaming() const { return group_ != nullptr; }
    QLineEdit* nameEdit() const { return nameEdit_; }
    // Null in the western layout, whose reading is the one the dialog started with.
    QLineEdit* phoneticEdit() const { return phoneticEdit_; }
    QPushButton* okButton() const { return okButton_; }
    QPushButton* cancelButton() const { return cancelButton_; }
    QPushButton* helpButton() const { return helpButton_; }

    // OK: stores the values, or shows why not and stays open.
    void ok();
    void showHelp();

private:
    std::wstring text(const wchar_t* key) const;
    void showError(const wchar_t* key);
    bool commit(const std::shared_ptr<addressbook::editable::Group>& copy);

    bool westernLayout_;
    std::shared_ptr<addressbook::Book> book_;
    const Lang* lang_;
    ui::GroupDialogContext context_;
    addressbook::Group* group_;
    bool hasLayout_ = false;
    bool initialised_ = false;

    QLabel* nameLabel_ = nullptr;
    QLineEdit* nameEdit_ = nullptr;
    QLabel* phoneticLabel_ = nullptr;
    QLineEdit* phoneticEdit_ = nullptr;
    QPushButton* okButton_ = nullptr;
    QPushButton* cancelButton_ = nullptr;
    QPushButton* helpButton_ = nullptr;

    std::wstring name_;
    std::wstring phonetic_;
};
