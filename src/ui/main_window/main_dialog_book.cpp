// Choosing, opening and remembering the book file.
#include "ui/main_window/main_dialog.h"

#include <QComboBox>
#include <QDir>
#include <QFontMetrics>
#include <QAbstractItemView>

#include "addressbook/book.h"
#include "ui/main_window/destination_list_model.h"
#include "ui/services/qt_text.h"

bool CAddressBookEditorDlg::chooseAndOpenBook() {
    if (!target_.empty()) {
        // The driver names the book to edit: never create it, never ask for another.
        if (!openBook(target_, true, false)) return false;
        rememberFile(target_);
        return true;
    }
    std::wstring path;
    bool opened = false;
    if (!recent_.empty()) {
        path = recent_.first();
        opened = openBook(path, true, false);
    } else {
        path = defaultBookPath();
        opened = openBook(path, true, true);
    }
    while (!opened) {
        ui::FileChoice choice;
        choice.mode = ui::FileChoice::Mode::Open;
        choice.descriptions = {text(L"file_mask")};
        choice.extension = L"zab";
        if (!services_.files->choose(this, choice)) return false;
        path = choice.path;
        opened = openBook(path, true, true);
    }
    rememberFile(path);
    return true;
}

std::wstring CAddressBookEditorDlg::firstBookToOpen() const {
    if (!target_.empty()) return target_;
    return recent_.empty() ? std::wstring() : recent_.first();
}

std::wstring CAddressBookEditorDlg::defaultBookPath() const {
    // A fresh account may have no documents folder yet, so the whole path is made. Failure is
    // ignored: the open that follows reports it.
    const std::wstring folder =
        services_.documentsFolder + L"/" + text(L"addressbook_folder_name") + L"/Address Book";
    QDir().mkpath(ui::toQString(folder));
    return folder + L"/AddressBook.zab";
}

bool CAddressBookEditorDlg::openBook(const std::wstring& path, bool load, bool create) {
    try {
        // A book read ahead stands for making and loading it here, and brings its sorted list.
        std::optional<ui::LoadedBook> read;
        if (preload_) read = preload_->take(nonJapanese(), internationalLines_, path);
        std::optional<ui::LoadedBook> sorted;
        if (read && load && !read->sortedRows.empty()) sorted = read;
        if (!document_->open(path, load, create, std::move(read))) return false;
        if (sorted && sorted->book == book()) presorted_ = std::move(sorted);
        return true;
    } catch (...) {
        return false;
    }
}

void CAddressBookEditorDlg::rememberFile(const std::wstring& path) { recent_.remember(path); }

void CAddressBookEditorDlg::fillFileCombo() {
    QComboBox* combo = controls_.fileCombo;
    const QSignalBlocker quiet(combo);
    combo->clear();
    int widest = 0;
    const QFontMetrics metrics(combo->font());
    for (const std::wstring& file : recent_.files()) {
        const QString shown = ui::toQString(file);
        combo->addItem(shown);
        widest = std::max(widest, metrics.horizontalAdvance(shown));
    }
    combo->view()->setMinimumWidth(std::max(combo->width(), widest + 7));
    combo->setCurrentIndex(recent_.empty() ? -1 : 0);
}

void CAddressBookEditorDlg::resetSort() { sort_.reset(); }
