// What the window does with its document: undo and redo, Save As, Reload, and following the
// document when it puts back another content or name.
#include "ui/main_window/main_dialog.h"

#include <QKeySequence>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QUndoStack>

#include "addressbook/book.h"
#include "ui/main_window/destination_list_model.h"
#include "ui/main_window/file_choice.h"
#include "ui/services/qt_text.h"

// The handlers below keep the window in step with the document. Each runs through guarded, except
// the one before replacement, which only drops pointers and must not be skipped.
void CAddressBookEditorDlg::connectDocument() {
    connect(document_, &ui::BookDocument::aboutToReplace, this, [this] {
        // Nothing may point into the book's objects once they go.
        selected_ = nullptr;
        model_->setRows({});
        sortedRows_.clear();
        // With sortedRows_ now empty, this marks the search index unbuilt. The next search then
        // folds the new book's rows instead of reading freed ones.
        indexDestinations();
        // A sorted list kept from an earlier read belongs to the outgoing book, so it is dropped
        // with the rows.
        presorted_.reset();
    });
    connect(document_, &ui::BookDocument::contentRestored, this, [this] { guarded([this] { showRestoredContent(); }); });
    // Undoing a rename puts the stored name back, so the field shows it and the name error is
    // cleared, much as showOpenBook does.
    connect(document_, &ui::BookDocument::nameRestored, this, [this] {
        guarded([this] {
            controls_.bookNameEdit->setText(ui::toQString(book()->name()));
            nameError_ = 0;
            updateTitle();
        });
    });
    // The title's marker follows the document's modified state, together with any pending name
    // error.
    connect(document_, &ui::BookDocument::modifiedChanged, this, [this] { guarded([this] { updateTitle(); }); });
}

// The buttons may be missing from the layout, so every use checks for null. They start disabled
// and then follow the stack's canUndo and canRedo signals.
void CAddressBookEditorDlg::setUpUndoButtons() {
    QUndoStack* stack = document_->undoStack();
    auto follow = [](QPushButton* button, bool enabled) {
        if (button) button->setEnabled(enabled);
    };
    follow(controls_.undoButton, false);
    follow(controls_.redoButton, false);
    connect(stack, &QUndoStack::canUndoChanged, this, [this, follow](bool can) { follow(controls_.undoButton, can); });
    connect(stack, &QUndoStack::canRedoChanged, this, [this, follow](bool can) { follow(controls_.redoButton, can); });
    // The buttons name the step they take back or make again.
    connect(stack, &QUndoStack::undoTextChanged, this, [this](const QString& step) {
        if (controls_.undoButton) controls_.undoButton->setToolTip(step);
    });
    connect(stack, &QUndoStack::redoTextChanged, this, [this](const QString& step) {
        if (controls_.redoButton) controls_.redoButton->setToolTip(step);
    });
    if (controls_.undoButton) connect(controls_.undoButton, &QPushButton::clicked, this, [this] { undo(); });
    if (controls_.redoButton) connect(controls_.redoButton, &QPushButton::clicked, this, [this] { redo(); });
    // In an edit field the keys take back typing first, as everywhere else.
    auto* undoKeys = new QShortcut(QKeySequence::Undo, this);
    connect(undoKeys, &QShortcut::activated, this, [this] { undo(); });
    // Both the platform's redo keys and Ctrl+Shift+Z are bound. A standard sequence that is empty
    // on this platform gets no shortcut.
    for (const QKeySequence& keys : {QKeySequence(QKeySequence::Redo), QKeySequence(QStringLiteral("Ctrl+Shift+Z"))}) {
        if (keys.isEmpty()) continue;
        auto* redoKeys = new QShortcut(keys, this);
        connect(redoKeys, &QShortcut::activated, this, [this] { redo(); });
    }
}

// The document's stack does the work. Any change of content comes back through contentRestored or
// nameRestored.
void CAddressBookEditorDlg::undo() {
    guarded([this] { document_->undo(); });
}

void CAddressBookEditorDlg::redo() {
    guarded([this] { document_->redo(); });
}

// The restored content may no longer hold the selected destination. The form therefore goes back
// to the new-entry row with cleared fields.
void CAddressBookEditorDlg::showRestoredContent() {
    rebuildList();
    newEntry_ = true;
    selected_ = nullptr;
    fields_ = form_.cleared();
    showFields();
}

// Started by the driver, the window never changes its file. The typed name is applied first: a bad
// name shows message 1 and stops before any file is asked for.
void CAddressBookEditorDlg::saveBookAs() {
    guarded([this] {
        if (!book() || driverLaunched_) return;
        fields_ = controls_.readFields();
        nameError_ = document_->rename(ui::toWString(controls_.bookNameEdit->text()));
        if (nameError_ != 0) {
            message(1);
            updateTitle();
            return;
        }
        ui::FileChoice choice = ui::fileChoice(ui::FileChoice::Mode::Save, {text(L"file_mask")}, L"zab");
        if (!services_.files->choose(this, choice) || choice.path.empty()) return;
        // Only a save that succeeded enters the new path in the recent files and the combo. The
        // title is refreshed either way, since the rename already took effect.
        if (document_->saveAs(choice.path) == ui::SaveOutcome::Saved) {
            rememberFile(document_->path());
            fillFileCombo();
        }
        updateTitle();
    });
}

void CAddressBookEditorDlg::reloadBook() {
    guarded([this] {
        if (!book()) return;
        fields_ = controls_.readFields();
        // When the reload does not happen, the fields are written back so nothing typed is lost.
        if (!document_->reload()) {
            controls_.writeFields(fields_);
            return;
        }
        controls_.bookNameEdit->setText(ui::toQString(book()->name()));
        nameError_ = 0;
        rebuildList();
        newEntry_ = true;
        selected_ = nullptr;
        fields_ = form_.cleared();
        showFields();
    });
}
