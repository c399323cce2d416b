/*
 * Runs the name dialog that creates a group or renames one. The constructor pushes the help
 * context and binds the layout's controls, initialise fills and wires them once, and ok checks the
 * names on an editable copy before committing it. The copy comes from the book for a new group and
 * from the group itself for a change. The book is touched only when commit runs the store through
 * the context's change hook. groupNameMessageKey turns the two set verdicts into the warning, if
 * any.
 */
#include "ui/groups/new_group.h"

#include "addressbook/book.h"
#include "addressbook/editable_group.h"
#include "addressbook/group.h"
#include "addressbook/verdict.h"
#include "lang/lang.h"
#include "ui/services/field_limiter.h"
#include "ui/groups/group_name_limiter.h"
#include "ui/services/layout_loader.h"
#include "ui/services/help_icon.h"
#include "ui/services/mnemonics.h"
#include "ui/services/qt_text.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QKeySequence>
#include <stdexcept>

namespace ui {

// Maps the verdicts of setting the name (n) and the reading (p) to a warning key. Name Ok, reading
// Ok or UnknownKey and a complete copy give null. Name Ok, reading Ok and an incomplete copy give
// the no-name warning; any other case with name Ok gives the reading warning. A Duplicate name
// gives the same-name warning, and any other name verdict the no-name warning.
const wchar_t* groupNameMessageKey(int n, int p, bool complete) {
    namespace v = addressbook::verdict;
    if (n == v::Ok) {
        if ((p == v::Ok || p == v::UnknownKey) && complete) return nullptr;
        if (p == v::Ok) return L"warning_no_groupname";
        return L"warning_illegal_groupname_furigana";
    }
    if (n == v::Duplicate) return L"warning_same_groupname";
    return L"warning_no_groupname";
}

}  // namespace ui

namespace {

constexpr int kTemplateId = 131;

}  // namespace

NewGroup::NewGroup(bool westernLayout, std::shared_ptr<addressbook::Book> book, const Lang* lang,
                   ui::GroupDialogContext context, addressbook::Group* group, QWidget* parent)
    : QDialog(parent),
      westernLayout_(westernLayout),
      book_(std::move(book)),
      lang_(lang),
      context_(std::move(context)),
      group_(group) {
    // Pushed first, before the layout can fail. The value tells a change (a group was given) from
    // a new group.
    context_.pushHelpContext(group_ ? ui::HelpContextChangeGroup : ui::HelpContextNewGroup);
    hasLayout_ = ui::installLayout(this, kTemplateId);
    // Without a layout every control stays null, and initialise then reports failure.
    if (!hasLayout_) return;
    nameLabel_ = findChild<QLabel*>(QStringLiteral("nameLabel"));
    nameEdit_ = findChild<QLineEdit*>(QStringLiteral("nameEdit"));
    phoneticLabel_ = findChild<QLabel*>(QStringLiteral("phoneticLabel"));
    phoneticEdit_ = findChild<QLineEdit*>(QStringLiteral("phoneticEdit"));
    okButton_ = findChild<QPushButton*>(QStringLiteral("okButton"));
    cancelButton_ = findChild<QPushButton*>(QStringLiteral("cancelButton"));
    helpButton_ = findChild<QPushButton*>(QStringLiteral("helpButton"));
    if (westernLayout_) {
        // Not bound in the western layout, even when the resource set has them.
        if (phoneticLabel_) phoneticLabel_->hide();
        if (phoneticEdit_) phoneticEdit_->hide();
        // With the pointers null, every later step skips the reading, so phonetic_ keeps what was
        // loaded: the group's reading or empty.
        phoneticLabel_ = nullptr;
        phoneticEdit_ = nullptr;
    }
}

int NewGroup::exec() {
    // Rejected without showing when setup fails; a later exec skips setup once it has succeeded.
    if (!initialised_ && !initialise()) return QDialog::Rejected;
    return QDialog::exec();
}

bool NewGroup::initialise() {
    if (initialised_) return true;
    // The name field and the OK button are required. The other controls are used only when the
    // layout has them.
    if (!hasLayout_ || !nameEdit_ || !okButton_ || !book_) return false;
    try {
        setWindowTitle(ui::toQString(text(group_ ? L"dialog_change_group" : L"dialog_new_group")));
        if (group_) {
            name_ = group_->get(1000);
            phonetic_ = group_->get(1001);
        }
        if (nameLabel_) nameLabel_->setText(ui::toQString(text(L"group_name")));
        if (phoneticLabel_) phoneticLabel_->setText(ui::toQString(text(L"group_name_furigana")));
        ui::applyMnemonics(this);
        ui::setHelpIcon(helpButton_);
        okButton_->setText(ui::toQString(text(L"ok")));
        if (cancelButton_) cancelButton_->setText(ui::toQString(text(L"cancel")));
        if (helpButton_) {
            helpButton_->setText(ui::toQString(text(L"help")));
            helpButton_->setShortcut(QKeySequence(QKeySequence::HelpContents));
        }

        nameEdit_->setText(ui::toQString(name_));
        if (phoneticEdit_) phoneticEdit_->setText(ui::toQString(phonetic_));
        // Each field gets the 64-byte limit in the context's code page, applied by limitGroupName
        // as the text changes.
        new ui::FieldLimiter(nameEdit_, ui::GroupNameLimitBytes, context_.codePage, ui::limitGroupName);
        if (phoneticEdit_) new ui::FieldLimiter(phoneticEdit_, ui::GroupNameLimitBytes, context_.codePage, ui::limitGroupName);

        connect(okButton_, &QPushButton::clicked, this, &NewGroup::ok);
        if (cancelButton_) connect(cancelButton_, &QPushButton::clicked, this, &QDialog::reject);
        if (helpButton_) connect(helpButton_, &QPushButton::clicked, this, &NewGroup::showHelp);
        nameEdit_->setFocus();
        nameEdit_->selectAll();
        initialised_ = true;
        return true;
    } catch (...) {
        return false;
    }
}

void NewGroup::ok() {
    if (!initialised_) return;
    try {
        // The fields' texts are kept in name_ and phonetic_ even when validation fails.
        name_ = ui::toWString(nameEdit_->text());
        if (phoneticEdit_) phonetic_ = ui::toWString(phoneticEdit_->text());

        // Both names are set on a copy, so validation runs before the book or the group is
        // touched.
        std::shared_ptr<addressbook::editable::Group> copy = group_ ? group_->clone() : book_->createGroup();
        if (!copy) throw std::runtime_error("no editable group");
        const int n = copy->set(1000, name_);
        const int p = copy->set(1001, phonetic_);
        if (const wchar_t* key = ui::groupNameMessageKey(n, p, copy->isValid())) {
            showError(key);  // the copy is dropped; the book is as it was
            return;
        }
        // A false commit means the edit reported no change. It is shown with the no-name warning,
        // and the dialog stays open.
        if (!commit(copy)) {
            showError(L"warning_no_groupname");
            return;
        }
        accept();
    } catch (...) {
        // The book may have changed before the failure: the opener must rebuild its lists.
        done(QDialog::Accepted);
    }
}

bool NewGroup::commit(const std::shared_ptr<addressbook::editable::Group>& copy) {
    // Runs through context_.apply so the opener can take the change back. assign hands the copy to
    // the existing group; addGroup adds it to the book.
    return context_.apply([this, &copy] { return group_ ? group_->assign(copy) : book_->addGroup(copy); });
}

void NewGroup::showHelp() {
    if (!context_.showHelp) return;
    // A change and a new group open different help topics.
    context_.showHelp(group_ ? L"/Orvadres/IDH_CHANGEGROUP_DLG.htm" : L"/Orvadres/IDH_NEWGROUP_DLG.htm");
}

// Without a language every text is empty, and message boxes are still shown.
std::wstring NewGroup::text(const wchar_t* key) const { return lang_ ? lang_->text(key) : std::wstring(); }

void NewGroup::showError(const wchar_t* key) {
    context_.message(this, text(L"dialog_error"), text(key), ui::MessageStyle::Warning);
}
