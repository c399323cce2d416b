// Another program writes the book while the window has it open: a save asks before it replaces
// that version, and No keeps the window open with the user's changes.
#include "support/main_dialog_test_support.h"

#include <QProcess>
#include <gtest/gtest.h>

#include "support/zabtool_writer.h"

#include "support/test_files.h"
#include "addressbook/file/book_file.h"

namespace {

using uitest::addWithZabtool;
using uitest::EditorFixture;

// Reads the file as raw bytes so a declined save can be checked to leave the other program's
// version byte for byte.
std::string bytesOf(const std::wstring& path) { return filetest::readFile(QString::fromStdWString(path).toStdString()); }

// Loads the file into a book of its own, apart from the dialog, and lists field 0 of each person;
// a failed load gives an empty list.
std::vector<std::wstring> namesIn(const EditorFixture& f, const std::wstring& path) {
    auto book = addressbook::createBook(!f.japanese(), true, path);
    std::vector<std::wstring> names;
    if (book->load() != 0) return names;
    for (const addressbook::Person* person : book->persons()) names.push_back(person->get(0));
    return names;
}

TEST(ChangedElsewhere, SavingOverAnotherProgramsVersionAsksFirstInBothModes) {
    EditorFixture f(false);
    const std::wstring changed = f.text(L"warning_file_changed_elsewhere");
    const std::wstring saveChanges = f.text(L"warning_quit_addressbook");
    // The same sequence runs once as opened by the user and once as launched by the driver, each
    // on its own file.
    for (const bool driverLaunched : {false, true}) {
        SCOPED_TRACE(driverLaunched);
        const std::wstring path = f.writeBook(driverLaunched ? QStringLiteral("d.zab") : QStringLiteral("u.zab"),
                                              {uitest::Entry{.name = L"Taro"}});
        auto d = f.dialog(path, driverLaunched);
        ASSERT_TRUE(d->initialise());
        d->show();
        uitest::typeOver(d->controls().bookNameEdit, QStringLiteral("Mine"));

        // zabtool, a separate program, adds Hanako after the dialog has loaded the book, and
        // theirs keeps the resulting bytes.
        ASSERT_EQ(addWithZabtool(path, QStringLiteral("Hanako")), 0);
        const std::string theirs = bytesOf(path);

        f.messages->shown.clear();
        // Yes answers the save-changes question and No answers the warning that the file changed
        // elsewhere.
        f.messages->answers = {ui::IdYes, ui::IdNo};
        d->okClicked();
        EXPECT_TRUE(d->isVisible());
        EXPECT_TRUE(d->book()->isModified());
        EXPECT_EQ(d->controls().bookNameEdit->text(), QStringLiteral("Mine"));
        EXPECT_EQ(bytesOf(path), theirs);
        ASSERT_EQ(f.messages->shown.size(), 2u);
        EXPECT_EQ(f.messages->shown[0].text.toStdWString(), saveChanges);
        EXPECT_EQ(f.messages->shown[1].text.toStdWString(), changed);

        // Yes replaces their version with the window's book.
        f.messages->shown.clear();
        // Yes to both questions writes the window's book over the file.
        f.messages->answers = {ui::IdYes, ui::IdYes};
        ASSERT_TRUE(d->saveIfModified());
        EXPECT_EQ(f.messages->shown.size(), 2u);
        EXPECT_EQ(addressbook::file::readName(path), L"Mine");
        // Hanako is gone: the save writes only what the window holds and does not merge in the
        // other program's entry.
        EXPECT_EQ(namesIn(f, path), std::vector<std::wstring>{L"Taro"});

        // The window knows the file it wrote: the next save asks only whether to save.
        uitest::typeOver(d->controls().bookNameEdit, QStringLiteral("Mine again"));
        f.messages->shown.clear();
        f.messages->answers = {ui::IdYes};
        d->okClicked();
        // Only the save question is asked; its Yes saves and the dialog is accepted.
        EXPECT_EQ(d->result(), QDialog::Accepted);
        ASSERT_EQ(f.messages->shown.size(), 1u);
        EXPECT_EQ(addressbook::file::readName(path), L"Mine again");
    }
}

}  // namespace
