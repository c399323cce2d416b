// Adding, updating and deleting a destination, the use-device switch and the live book name.
#include "ui/main_window/main_dialog.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

#include "addressbook/book.h"
#include "addressbook/editable_person.h"
#include "ui/main_window/destination_list_model.h"
#include "ui/services/message_kinds.h"
#include "ui/services/message_service.h"
#include "ui/services/qt_text.h"

// The person is made by the book but added only inside document_->change. The addition is
// therefore one undo step, and a rejected form leaves the book untouched.
void CAddressBookEditorDlg::addDestination() {
    guarded([this] {
        if (!book()) return;
        fields_ = controls_.readFields();
        // Every destination counts, not only those the find field shows.
        if (static_cast<int>(sortedRows_.size()) >= ui::kMaxDestinations) {
            message(12);
            return;
        }
        std::shared_ptr<addressbook::editable::Person> person = book()->createPerson();
        // apply returns 0 when the fields are acceptable, otherwise the message kind to show. The
        // unused person is then dropped.
        if (const int kind = form_.apply(fields_, *person)) {
            message(kind);
            return;
        }
        // A change that reports false leaves the form as typed.
        if (!document_->change(ui::toQString(text(L"undo_add_destination")),
                               [this, &person] { return book()->addPerson(person); })) {
            return;
        }
        rebuildList();
        newEntry_ = true;
        selected_ = nullptr;
        fields_ = form_.cleared();
        showFields();
    });
}

// The fields go into a clone, so a rejected field never touches the stored destination. Only
// assign, inside one undo step, writes the copy into the book.
void CAddressBookEditorDlg::updateDestination() {
    guarded([this] {
        fields_ = controls_.readFields();
        if (!selected_ || !book()) return;
        std::shared_ptr<addressbook::editable::Person> copy = selected_->clone();
        if (const int kind = form_.apply(fields_, *copy)) {
            message(kind);
            controls_.updateButton->setFocus();
            return;
        }
        addressbook::Person* target = selected_;
        document_->change(ui::toQString(text(L"undo_update_destination")),
                          [target, &copy] { return target->assign(copy); });
        // The selection is kept, so the updated destination stays in the fields.
        rebuildList();
        controls_.nameEdit->setFocus();
    });
}

void CAddressBookEditorDlg::deleteDestination() {
    guarded([this] {
        // The new-entry row has nothing to delete. The question names the destination by its first
        // field, and anything but Yes cancels.
        if (newEntry_ || !selected_ || !book()) return;
        if (message(13, selected_->get(0)) != ui::IdYes) return;
        addressbook::Person* doomed = selected_;
        selected_ = nullptr;
        model_->setRows({});  // no row may point at the destination once it is gone
        document_->change(ui::toQString(text(L"undo_delete_destination")), [this, doomed] {
            book()->removePerson(doomed);
            return true;
        });
        rebuildList();
        controls_.editGroupsButton->setFocus();
    });
}

void CAddressBookEditorDlg::onUseDeviceClicked() {
    // The form is read first, so the enables follow the switch as just clicked.
    fields_ = controls_.readFields();
    updateEnables();
}

// Every edit renames the document at once, and a nonzero error keeps the title's modified marker.
// An exception leaves the previous error in place.
void CAddressBookEditorDlg::onBookNameChanged(const QString& name) {
    if (!book()) return;
    try {
        nameError_ = document_->rename(ui::toWString(name));
        updateTitle();
    } catch (...) {
    }
}
