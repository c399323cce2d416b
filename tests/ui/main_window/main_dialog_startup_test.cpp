// Construction, the choice of the book at start, the recent files and the layouts.
#include "support/main_dialog_test_support.h"

#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <gtest/gtest.h>

#include "addressbook/book.h"
#include "ui/main_window/book_preload.h"
#include "ui/main_window/destination_list_model.h"

namespace {

using uitest::EditorFixture;

// Reads the display text of one model cell.
QString cell(const CAddressBookEditorDlg& d, int row, int column) {
    return d.listModel()->index(row, column).data().toString();
}

// An empty book still has the new-entry row, labelled with the new_item text and an empty company,
// and it starts selected, so update and delete stay disabled; the opened file becomes the only
// recent file and fills the file combo.
TEST(MainDialogStart, AnEmptyBookShowsOnlyTheNewEntryRow) {
    EditorFixture f(false);
    const std::wstring file = f.writeBook(QStringLiteral("empty.zab"), {}, L"My book");
    auto d = f.dialog(file);
    ASSERT_TRUE(d->initialise());
    EXPECT_EQ(d->listModel()->rowCount(), 1);
    EXPECT_EQ(cell(*d, 0, 0).toStdWString(), f.text(L"new_item"));
    EXPECT_TRUE(cell(*d, 0, 1).isEmpty());
    EXPECT_TRUE(d->newEntrySelected());
    EXPECT_FALSE(d->controls().updateButton->isEnabled());
    EXPECT_FALSE(d->controls().deleteButton->isEnabled());
    EXPECT_EQ(d->controls().bookNameEdit->text(), QStringLiteral("My book"));
    EXPECT_EQ(d->recentFiles().files(), std::vector<std::wstring>{file});
    EXPECT_EQ(d->controls().fileCombo->currentText().toStdWString(), file);
    EXPECT_EQ(d->helpContexts(), std::vector<int>{0});
    // The title names the book and its file ("[*]" is where a change shows its marker).
    EXPECT_EQ(d->windowTitle().toStdWString(), L"[*]My book - empty.zab - " + f.text(L"dialog_addressbook"));
    EXPECT_FALSE(d->windowIcon().isNull());
    EXPECT_FALSE(d->book()->isModified());
    EXPECT_TRUE(f.messages->shown.empty());
}

// A missing target is neither created nor replaced by a file dialog: initialise fails after one
// message naming the path, and exec then returns Rejected at once.
TEST(MainDialogStart, AMissingOrBrokenTargetEndsTheDialogAfterItsMessage) {
    EditorFixture f(false);
    const std::wstring missing = f.path(QStringLiteral("missing.zab"));
    auto d = f.dialog(missing, true);
    EXPECT_FALSE(d->initialise());
    EXPECT_EQ(d->exec(), QDialog::Rejected);  // ends without a second attempt
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdWString(missing)));  // never created
    ASSERT_EQ(f.messages->shown.size(), 1u);
    EXPECT_TRUE(f.messages->shown[0].text.contains(QString::fromStdWString(missing)));
    EXPECT_TRUE(f.files->requests.empty());  // no file dialog with a target

    const std::wstring broken = f.path(QStringLiteral("broken.zab"));
    // Bytes that are not a book make a dialog that was never initialised fail its opening inside
    // exec, with warning_illegal_file as its only message.
    std::ofstream(QString::fromStdWString(broken).toStdString()) << "not a book";
    // Cleared so that the count below covers only the broken file.
    f.messages->shown.clear();
    EXPECT_EQ(f.dialog(broken)->exec(), QDialog::Rejected);
    ASSERT_EQ(f.messages->shown.size(), 1u);
    EXPECT_EQ(f.messages->shown[0].text.toStdWString(), f.text(L"warning_illegal_file"));
}

// With nothing to open, the default book is created below the fixture's Documents folder under the
// translated folder name; it becomes the first recent file and takes the translated default name,
// all without a message.
TEST(MainDialogStart, WithoutTargetOrRecentFilesTheDefaultBookIsCreated) {
    EditorFixture f(true);
    auto d = f.dialog();
    ASSERT_TRUE(d->initialise());
    const std::wstring expected =
        f.path(QStringLiteral("Documents")) + L"/" + f.text(L"addressbook_folder_name") + L"/Address Book/AddressBook.zab";
    EXPECT_TRUE(QFileInfo::exists(QString::fromStdWString(expected)));
    EXPECT_EQ(d->recentFiles().first(), expected);
    EXPECT_EQ(d->book()->name(), f.text(L"default_address_name"));
    EXPECT_TRUE(f.messages->shown.empty());
}

// gone.zab does not exist, so the dialog asks for a file to open with the book mask, the zab
// extension and no starting path; the fixture gives no answer, which counts as a cancel.
TEST(MainDialogStart, AFirstRecentFileThatCannotBeOpenedLeadsToTheOpenDialog) {
    EditorFixture f(false);
    f.recent->files = {f.path(QStringLiteral("gone.zab")), f.path(QStringLiteral("other.zab"))};
    {
        auto d = f.dialog();
        EXPECT_FALSE(d->initialise());  // the open dialog was cancelled
        ASSERT_EQ(f.files->requests.size(), 1u);
        const ui::FileChoice& asked = f.files->requests[0];
        EXPECT_EQ(asked.mode, ui::FileChoice::Mode::Open);
        EXPECT_EQ(asked.descriptions, std::vector<std::wstring>{f.text(L"file_mask")});
        EXPECT_EQ(asked.extension, L"zab");
        EXPECT_TRUE(asked.path.empty());
    }
    // The list read at start is stored again on the way out, unchanged.
    EXPECT_EQ(f.recent->stores, 1);
    EXPECT_EQ(f.recent->files.size(), 2u);

    // A file that does not exist yet is created when chosen there; unopenable choices ask again.
    const std::wstring chosen = f.path(QStringLiteral("new.zab"));
    // The first answer lies in a folder that does not exist, so the file cannot be created and a
    // second request follows; the second answer is created and put in front of the two recent
    // files read at start.
    f.files->answers = {f.path(QStringLiteral("no-such-folder/x.zab")), chosen};
    f.files->requests.clear();
    auto d = f.dialog();
    ASSERT_TRUE(d->initialise());
    EXPECT_EQ(f.files->requests.size(), 2u);
    EXPECT_TRUE(QFileInfo::exists(QString::fromStdWString(chosen)));
    EXPECT_EQ(d->recentFiles().files(),
              (std::vector<std::wstring>{chosen, f.path(QStringLiteral("gone.zab")), f.path(QStringLiteral("other.zab"))}));
}

// With the second argument set to true the recent list is neither loaded nor stored and holds just
// the target, and the book choice and import are locked while export stays enabled.
TEST(MainDialogStart, DriverModeLeavesTheSettingsAloneAndLocksTheBookChoice) {
    EditorFixture f(false);
    f.recent->files = {L"/somewhere/else.zab"};
    const std::wstring file = f.writeBook(QStringLiteral("driver.zab"), {{.name = L"Taro"}});
    {
        auto d = f.dialog(file, true);
        ASSERT_TRUE(d->initialise());
        EXPECT_EQ(f.recent->loads, 0);
        EXPECT_EQ(d->recentFiles().files(), std::vector<std::wstring>{file});
        EXPECT_FALSE(d->controls().fileCombo->isEnabled());
        EXPECT_FALSE(d->controls().browseButton->isEnabled());
        EXPECT_FALSE(d->controls().importButton->isEnabled());
        EXPECT_TRUE(d->controls().exportButton->isEnabled());
    }
    EXPECT_EQ(f.recent->stores, 0);

    // Without the flag the stored list is loaded and the target goes in front of it.
    auto d = f.dialog(file, false);
    ASSERT_TRUE(d->initialise());
    EXPECT_TRUE(d->controls().fileCombo->isEnabled());
    EXPECT_EQ(d->recentFiles().files(), (std::vector<std::wstring>{file, L"/somewhere/else.zab"}));
}

// A marker whose first line contains DOM gives the seven domestic line types; no marker, or DOM
// only on a later line, gives the five international ones, and internationalLines reports which
// set was chosen.
TEST(MainDialogStart, TheMarkerFileChoosesTheLineTypes) {
    const struct {
        const char* marker;  // nullptr: no marker file
        int lineTypes;
    } cases[] = {{nullptr, 5}, {"xxDOMxx\n", 7}, {"INTL\nDOM\n", 5}};
    for (const auto& c : cases) {
        // A fresh fixture for each case keeps one case's marker file from reaching the next.
        EditorFixture f(false);
        if (c.marker) f.writeMarker(c.marker);
        auto d = f.dialog(f.writeBook(QStringLiteral("b.zab"), {}));
        ASSERT_TRUE(d->initialise());
        EXPECT_EQ(d->controls().lineTypeCombo->count(), c.lineTypes) << (c.marker ? c.marker : "none");
        EXPECT_EQ(d->internationalLines(), c.lineTypes == 5);
    }
}

// Only the Japanese layout builds the honorific combo and the phonetic edits, both as members and
// as named children; its four honorifics start on the none entry, while line type, protocol and
// the add button's text and shortcut are set in both layouts.
TEST(MainDialogStart, OnlyTheJapaneseLayoutHasPhoneticFieldsAndTheHonorific) {
    for (bool japanese : {false, true}) {
        EditorFixture f(japanese);
        auto d = f.dialog(f.writeBook(QStringLiteral("b.zab"), {}));
        ASSERT_TRUE(d->initialise());
        const ui::MainControls& c = d->controls();
        EXPECT_EQ(c.honorificCombo != nullptr, japanese);
        EXPECT_EQ(c.namePhoneticEdit != nullptr, japanese);
        EXPECT_EQ(c.companyPhoneticEdit != nullptr, japanese);
        EXPECT_EQ(d->findChild<QLineEdit*>(QStringLiteral("namePhoneticEdit")) != nullptr, japanese);
        EXPECT_EQ(d->form().choices().honorifics.size(), japanese ? 4u : 0u);
        if (japanese) {
            EXPECT_EQ(c.honorificCombo->count(), 4);
            EXPECT_EQ(c.honorificCombo->currentText().toStdWString(), f.text(L"phone_keisyou_none"));
        }
        EXPECT_EQ(c.lineTypeCombo->currentText().toStdWString(), f.text(L"phone_line_g3_1"));
        EXPECT_EQ(c.protocolCombo->currentText().toStdWString(), f.text(L"phone_protocol_h323"));
        EXPECT_EQ(c.addButton->text().toStdWString(), f.text(L"btn_address_add"));
        EXPECT_FALSE(c.addButton->shortcut().isEmpty());
    }
}

// openBook takes the path, whether to load and whether to create; a failed load leaves the current
// book object in place and creates no file.
TEST(MainDialogStart, OpenBookReplacesTheBookOnlyOnSuccess) {
    EditorFixture f(false);
    const std::wstring first = f.writeBook(QStringLiteral("first.zab"), {{.name = L"Taro"}}, L"First");
    auto d = f.dialog(first);
    ASSERT_TRUE(d->initialise());
    // Kept to compare object identity after each call.
    const auto opened = d->book();

    const std::wstring missing = f.path(QStringLiteral("missing.zab"));
    EXPECT_FALSE(d->openBook(missing, true, false));
    EXPECT_EQ(d->book(), opened);
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdWString(missing)));
    EXPECT_EQ(f.messages->shown.size(), 1u);

    // Without load and create the new book exists only in memory, with the default name.
    const std::wstring fresh = f.path(QStringLiteral("fresh.zab"));
    ASSERT_TRUE(d->openBook(fresh, false, false));
    EXPECT_NE(d->book(), opened);
    EXPECT_EQ(d->book()->name(), f.text(L"default_address_name"));
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdWString(fresh)));
    EXPECT_EQ(d->listModel()->destinationCount(), 0);

    // With create set the empty book is written to disk, which fails with warning_file_cannot_save
    // when the folder does not exist.
    ASSERT_TRUE(d->openBook(fresh, false, true));
    EXPECT_TRUE(QFileInfo::exists(QString::fromStdWString(fresh)));
    EXPECT_FALSE(d->openBook(f.path(QStringLiteral("no-folder/x.zab")), false, true));
    EXPECT_EQ(f.messages->shown.back().text.toStdWString(), f.text(L"warning_file_cannot_save"));
}

// The dialog is built on first, yet opening second must load second, and opening first without
// loading must give an empty book with the default name rather than the contents read ahead.
TEST(MainDialogStart, TheBookReadAheadStandsOnlyForTheFileAndModeItWasReadFor) {
    EditorFixture f(false);
    const std::wstring first = f.writeBook(QStringLiteral("first.zab"), {{.name = L"Taro"}}, L"First");
    const std::wstring second = f.writeBook(QStringLiteral("second.zab"), {{.name = L"Jiro"}, {.name = L"Aki"}}, L"Second");
    // The window reads first ahead; an open of another file, or of first without loading it,
    // must not take what was read.
    auto d = f.dialog(first, true);
    ASSERT_TRUE(d->openBook(second, true, false));
    // The list is rebuilt by hand before its names are read.
    d->rebuildList();
    EXPECT_EQ(d->book()->name(), L"Second");
    EXPECT_EQ(uitest::shownNames(*d), (uitest::Names{L"Aki", L"Jiro"}));

    auto fresh = f.dialog(first, true);
    ASSERT_TRUE(fresh->openBook(first, false, false));
    EXPECT_EQ(fresh->book()->name(), f.text(L"default_address_name"));
    EXPECT_EQ(fresh->book()->persons().count(), 0u);
}

// Whether the preload read first or other, the dialog must end up on first with its two names
// sorted, so the checks pass only if a preload of another file is ignored.
TEST(MainDialogStart, ABookReadBeforeTheWindowIsTakenOnlyWhenItIsTheWindowsFirstBook) {
    EditorFixture f(false);
    const std::wstring first = f.writeBook(QStringLiteral("first.zab"), {{.name = L"Taro"}, {.name = L"Aki"}}, L"First");
    const std::wstring other = f.writeBook(QStringLiteral("other.zab"), {{.name = L"Jiro"}}, L"Other");
    for (const std::wstring& readAhead : {first, other}) {
        auto preload = std::make_shared<ui::BookPreload>();
        preload->start(true, true, readAhead, 0, true);
        ui::EditorServices services = f.services();
        services.preload = preload;
        // The constructor takes a non-const Lang, hence the cast.
        CAddressBookEditorDlg d(true, const_cast<Lang*>(f.lang()), true, first, nullptr, services);
        ASSERT_TRUE(d.initialise());
        EXPECT_EQ(d.book()->name(), L"First");
        EXPECT_EQ(uitest::shownNames(d), (uitest::Names{L"Aki", L"Taro"}));
    }
}

// No fixture is built here, so the dialog has no layout: it reports none, initialise fails, and
// exec returns -1 rather than a dialog result.
TEST(MainDialogStart, WithoutLayoutTheDialogCannotRun) {
    auto lang = uitest::shippedLang(false);
    ui::EditorServices services;
    services.messages = std::make_shared<uitest::ScriptedMessages>();
    services.recentFiles = std::make_shared<uitest::MemoryRecentFiles>();
    CAddressBookEditorDlg d(true, lang.get(), false, L"", nullptr, services);
    EXPECT_FALSE(d.hasLayout());
    EXPECT_FALSE(d.initialise());
    EXPECT_EQ(d.exec(), -1);
}

}  // namespace
