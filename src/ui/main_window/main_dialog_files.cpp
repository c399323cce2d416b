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
int parseFailureMessage(int parsed) {
    if (parsed == ParseEmptyFile) return 21;
    if (parsed == ParseIllegalFormat) return 22;
    return 23;
}

}  // namespace

bool CAddressBookEditorDlg::saveIfModified() {
    if (!book_) return true;
    if (!book_->isModified() && nameError_ == 0) return true;
    switch (message(19)) {
        case ui::IdCancel:
            return false;
        case ui::IdYes: {
            nameError_ = book_->setName(ui::toWString(controls_.bookNameEdit->text()));
            if (nameError_ != 0) {
                message(1);
                return false;
            }
            return saveOpenBook();
        }
        case ui::IdNo:
            nameError_ = 0;
            return true;
        default:
            return true;
    }
}

bool CAddressBookEditorDlg::saveOpenBook() {
    const ui::BookNotices notices(wording_, *services_.messages, this);
    if (!notices.removalAccepted(disk_)) return false;
    // Another program (the fax driver, zabtool, another user's editor) may have written the file
    // since it was read; replacing that version is the user's choice.
    int saved = ui::saveBookIfUnchanged(*book_, disk_);
    if (saved == addressbook::file::ChangedElsewhere) {
        if (!notices.replaceChangedFile()) return false;
        saved = ui::saveBook(*book_, disk_);
    }
    // A book that could not be written is kept open with its changes, so nothing the user asked
    // to save is thrown away.
    if (saved != addressbook::file::Ok) {
        message(18);
        return false;
    }
    return true;
}

void CAddressBookEditorDlg::okClicked() {
    if (saveIfModified()) accept();
}

void CAddressBookEditorDlg::reject() { guarded([this] { cancelClicked(); }); }

void CAddressBookEditorDlg::cancelClicked() {
    if (book_ && book_->isModified()) {
        // Without a catalogue no question can be shown; Cancel then simply cancels.
        const int answer = message(20);
        if (answer != ui::IdYes && answer != 0) return;
    }
    QDialog::reject();
}

void CAddressBookEditorDlg::showOpenBook() {
    // The field shows the stored name as it is; only the user's edits are checked.
    controls_.bookNameEdit->setText(ui::toQString(book_->name()));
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

bool CAddressBookEditorDlg::importIntoNewBook() {
    ui::FileChoice source = ui::fileChoice(ui::FileChoice::Mode::Open, ui::importDescriptions(wording_), L"csv");
    source.mustExist = true;  // an import has nothing to create
    if (!services_.files->choose(this, source) || source.path.empty()) return false;
    const FormatKind kind = ui::importFormatKind(source.filterIndex, ui::importListHasVekEntry(wording_));
    ParserDriver driver(kind, wording_);
    // Columns of a mail client's CSV that no header names are for the user to map.
    auto* mailCsv = dynamic_cast<MailCsvParser*>(driver.parser());
    if (mailCsv) mailCsv->allowUnknownHeaders(true);
    if (const int parsed = driver.parse(source.path); parsed != ParseOk) {
        message(parseFailureMessage(parsed), source.path);
        return false;
    }
    if (mailCsv && !services_.mapColumns(this, *mailCsv)) return false;
    if (book_) {
        const std::wstring question = text(L"import_add_to_open_book");
        const int answer = question.empty() ? ui::IdNo
                                            : services_.messages->show(this, ui::toQString(text(L"dialog_warning")),
                                                                       ui::toQString(question), ui::MessageStyle::YesNoCancel);
        if (answer == ui::IdYes) return importIntoOpenBook(driver);
        if (answer != ui::IdNo) return false;
    }
    ui::FileChoice target = ui::fileChoice(ui::FileChoice::Mode::Save, {text(L"file_mask")}, L"zab");
    if (!services_.files->choose(this, target) || target.path.empty()) return false;
    if (!openBook(target.path, false, false)) return false;
    const ImportErrors errors = driver.merge(*book_, kMaxImportedDestinations, kMaxImportedGroups);
    if (!errors.empty()) services_.showImportErrors(this, errors);
    if (ui::saveBook(*book_, disk_) != addressbook::file::Ok) {
        message(17);
        return false;
    }
    rememberFile(target.path);
    fillFileCombo();
    return true;
}

bool CAddressBookEditorDlg::importIntoOpenBook(ParserDriver& driver) {
    const std::wstring path = recent_.first();
    if (!openBook(path, true, false)) return false;
    const ImportErrors errors = driver.mergeInto(*book_, kMaxImportedDestinations, kMaxImportedGroups);
    if (!errors.empty()) services_.showImportErrors(this, errors);
    // Saved through the window's record of the file, so that its next save compares with this one.
    if (ui::saveBook(*book_, disk_) != addressbook::file::Ok) {
        message(18);
        return false;
    }
    return true;
}

void CAddressBookEditorDlg::importBook() {
    if (!saveIfModified()) return;
    bool imported = false;
    try {
        imported = importIntoNewBook();
    } catch (...) {
    }
    // Every other way out shows the book of the first recent file again, as it is on disk.
    if (!imported) {
        try {
            openBook(recent_.first(), true, false);
        } catch (...) {
        }
    }
    if (!book_) return;
    showOpenBook();
    controls_.writeFields(fields_);
}

void CAddressBookEditorDlg::exportBook() {
    if (!book_) return;
    ui::FileChoice choice = ui::fileChoice(ui::FileChoice::Mode::Save, ui::exportDescriptions(wording_), L"csv");
    if (!services_.files->choose(this, choice) || choice.path.empty()) return;
    ParserDriver driver(ui::exportFormatKind(choice.filterIndex), wording_);
    const int collected = driver.collect(*book_);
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
