// The file commands: the file combo, browse, import, export, OK and Cancel with the save
// question, help and About.
#include "ui/main_window/main_dialog.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QTimer>

#include "addressbook/book.h"
#include "addressbook/file/book_file.h"
#include "formats/mailcsv/mailcsv_reader.h"
#include "formats/parser_driver.h"
#include "ui/main_window/file_choice.h"
#include "ui/help/help_service.h"
#include "ui/services/message_service.h"
#include "ui/services/qt_text.h"

namespace {

// The message kinds of the parse results that stop an import.
int parseFailureMessage(int parsed, const Parser* parser) {
    if (parsed == ParseEmptyFile) return 21;
    if (parsed == ParseIllegalFormat) return 22;
    if (parser && parser->ranOutOfMemory()) return 26;
    return 23;
}

}  // namespace

bool CAddressBookEditorDlg::saveIfModified() {
    if (!book()) return true;
    if (!document_->isModified() && nameError_ == 0) return true;
    switch (message(19)) {
        case ui::IdCancel:
            return false;
        case ui::IdYes: {
            nameError_ = document_->rename(ui::toWString(controls_.bookNameEdit->text()));
            if (nameError_ != 0) {
                message(1);
                return false;
            }
            return document_->save() == ui::SaveOutcome::Saved;
        }
        case ui::IdNo:
            // The changes stay in the open book until whatever replaces it has really happened.
            nameError_ = 0;
            return true;
        default:
            return true;
    }
}

void CAddressBookEditorDlg::okClicked() {
    if (saveIfModified()) accept();
}

void CAddressBookEditorDlg::reject() { guarded([this] { cancelClicked(); }); }

void CAddressBookEditorDlg::cancelClicked() {
    if (book() && document_->isModified()) {
        // Without a catalogue no question can be shown; Cancel then simply cancels.
        const int answer = message(20);
        if (answer != ui::IdYes && answer != 0) return;
    }
    QDialog::reject();
}

void CAddressBookEditorDlg::showOpenBook() {
    // The field shows the stored name as it is; only the user's edits are checked.
    controls_.bookNameEdit->setText(ui::toQString(book()->name()));
    nameError_ = 0;
    resetSort();
    rebuildList();
}

void CAddressBookEditorDlg::connectFileCombo() {
    QComboBox* combo = controls_.fileCombo;
    connect(combo, &QComboBox::activated, this, [this] { guarded([this] { fileComboSelectionChanged(); }); });
    // view() makes the list's popup, which exists from then on.
    if (QWidget* popup = combo->view()->parentWidget()) popup->installEventFilter(this);
}

bool CAddressBookEditorDlg::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Hide && controls_.fileCombo && watched == controls_.fileCombo->view()->parentWidget() &&
        !closeUpPending_) {
        closeUpPending_ = true;
        entryChosen_ = false;
        QTimer::singleShot(0, this, [this] {
            const bool chosen = entryChosen_;
            guarded([this, chosen] { fileComboClosedUp(chosen); });
        });
    }
    return QDialog::eventFilter(watched, event);
}

void CAddressBookEditorDlg::fileComboSelectionChanged() {
    QComboBox* combo = controls_.fileCombo;
    if (closeUpPending_) {
        entryChosen_ = true;
        return;
    }
    if (combo->view()->isVisible()) return;
    // A change made with the list closed (arrow keys, wheel) only opens the list; the book
    // changes once the user closes it on an entry.
    combo->showPopup();
}

void CAddressBookEditorDlg::fileComboClosedUp(bool entryChosen) {
    closeUpPending_ = false;
    entryChosen_ = false;
    QComboBox* combo = controls_.fileCombo;
    const std::wstring oldText = recent_.first();
    const std::wstring newText = entryChosen ? ui::toWString(combo->currentText()) : oldText;
    fields_ = controls_.readFields();
    if (newText != oldText && saveIfModified() && openBook(newText, true, false)) {
        rememberFile(newText);
        fillFileCombo();
        showOpenBook();
        newEntry_ = true;
        selected_ = nullptr;
        fields_ = form_.cleared();
        updateEnables();
        controls_.writeFields(fields_);
        return;
    }
    const QSignalBlocker quiet(combo);
    combo->setCurrentIndex(recent_.empty() ? -1 : 0);
    controls_.writeFields(fields_);
}

void CAddressBookEditorDlg::browseForBook() {
    fields_ = controls_.readFields();
    ui::FileChoice choice = ui::fileChoice(ui::FileChoice::Mode::Open, {text(L"file_mask")}, L"zab");
    if (services_.files->choose(this, choice) && !choice.path.empty() && choice.path != recent_.first() &&
        saveIfModified() && openBook(choice.path, true, true)) {
        rememberFile(choice.path);
        fillFileCombo();
        showOpenBook();
    }
    controls_.writeFields(fields_);
}

CAddressBookEditorDlg::Imported CAddressBookEditorDlg::importFromFile() {
    ui::FileChoice source = ui::fileChoice(ui::FileChoice::Mode::Open, ui::importDescriptions(wording_), L"csv");
    source.mustExist = true;  // an import has nothing to create
    if (!services_.files->choose(this, source) || source.path.empty()) return Imported::Nothing;
    const FormatKind kind = ui::importFormatKind(source.filterIndex, ui::importListHasVekEntry(wording_));
    ParserDriver driver(kind, wording_);
    // Columns of a mail client's CSV that no header names are for the user to map.
    auto* mailCsv = dynamic_cast<MailCsvParser*>(driver.parser());
    if (mailCsv) mailCsv->allowUnknownHeaders(true);
    if (const int parsed = driver.parse(source.path); parsed != ParseOk) {
        message(parseFailureMessage(parsed, driver.parser()), source.path);
        return Imported::Nothing;
    }
    if (mailCsv && !services_.mapColumns(this, *mailCsv)) return Imported::Nothing;
    if (book()) {
        const std::wstring question = text(L"import_add_to_open_book");
        const int answer = question.empty() ? ui::IdNo
                                            : services_.messages->show(this, ui::toQString(text(L"dialog_warning")),
                                                                       ui::toQString(question), ui::MessageStyle::YesNoCancel);
        if (answer == ui::IdYes) {
            importIntoOpenBook(driver);
            return Imported::IntoOpenBook;
        }
        if (answer != ui::IdNo) return Imported::Nothing;
    }
    ui::FileChoice target = ui::fileChoice(ui::FileChoice::Mode::Save, {text(L"file_mask")}, L"zab");
    if (!services_.files->choose(this, target) || target.path.empty()) return Imported::Nothing;
    // The open book's changes are asked about only now that the import stands ready to replace
    // it; they stay in the window until the new book is written.
    if (!saveIfModified()) return Imported::Nothing;
    ImportErrors errors;
    const bool made = document_->createFilled(target.path, [&driver, &errors](addressbook::Book& book) {
        errors = driver.merge(book, kMaxImportedDestinations, kMaxImportedGroups);
    });
    if (!made) return Imported::Nothing;
    rememberFile(target.path);
    fillFileCombo();
    if (!errors.empty()) services_.showImportErrors(this, errors);
    return Imported::AsNewBook;
}

void CAddressBookEditorDlg::importIntoOpenBook(ParserDriver& driver) {
    ImportErrors errors;
    // Into the book as the window holds it, unsaved changes included; saved as any other change.
    document_->change(ui::toQString(text(L"undo_import")), [this, &driver, &errors] {
        errors = driver.mergeInto(*book(), kMaxImportedDestinations, kMaxImportedGroups);
        // A merge that took nothing is a step as well: better one undo too many than a change
        // the unsaved marker does not show.
        return true;
    });
    if (!errors.empty()) services_.showImportErrors(this, errors);
}

void CAddressBookEditorDlg::importBook() {
    fields_ = controls_.readFields();
    Imported imported = Imported::Nothing;
    try {
        imported = importFromFile();
    } catch (...) {
    }
    if (!book()) return;
    if (imported != Imported::Nothing) {
        // A new book starts with its own sort; records added to the open one keep the list's.
        if (imported == Imported::AsNewBook) {
            showOpenBook();
        } else {
            rebuildList();
        }
        newEntry_ = true;
        selected_ = nullptr;
        fields_ = form_.cleared();
        updateEnables();
    }
    controls_.writeFields(fields_);
}

void CAddressBookEditorDlg::exportBook() {
    if (!book()) return;
    ui::FileChoice choice = ui::fileChoice(ui::FileChoice::Mode::Save, ui::exportDescriptions(wording_), L"csv");
    if (!services_.files->choose(this, choice) || choice.path.empty()) return;
    ParserDriver driver(ui::exportFormatKind(choice.filterIndex), wording_);
    const int collected = driver.collect(*book());
    if (collected == 1) {
        message(24);
    } else if (collected != 0) {
        return;
    }
    if (!driver.write(choice.path)) message(25, std::wstring());
}

void CAddressBookEditorDlg::showHelp() {
    if (ui::showHelp(*services_.help, *services_.helpFile, helpContexts_)) return;
    // The request reaches this window from whichever dialog is in front; the message goes there.
    QWidget* owner = QApplication::activeModalWidget();
    ui::showHelpMissing(*services_.messages, owner ? owner : this, wording_, *services_.helpFile);
}

void CAddressBookEditorDlg::showAbout() { services_.showAbout(this); }
