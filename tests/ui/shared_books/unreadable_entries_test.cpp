// Entries the load leaves out: the user hears of them at open and is asked before the first save,
// which removes them from the file.
#include "support/main_dialog_test_support.h"

#include <gtest/gtest.h>

#include "support/book_bytes.h"
#include "support/test_files.h"
#include "addressbook/file/book_file.h"
#include "ui/services/text_format.h"

namespace {

using filetest::BookBytes;
using uitest::EditorFixture;

// Reads the file as raw bytes, to prove the untouched paths never rewrite it.
std::string bytesOf(const std::wstring& path) { return filetest::readFile(QString::fromStdWString(path).toStdString()); }

// Opens a book whose kanji-named destination and group the load leaves out under the Western code
// page.
class UnreadableEntries : public ::testing::Test {
protected:
    void SetUp() override {
        // A destination and a group named in kanji, which this code page cannot carry, beside one
        // of each it can.
        path = f.path(QStringLiteral("shared.zab"));
        BookBytes bytes;
        // The header names the book "Book" and is followed by two destinations, each written as
        // its properties and then its references.
        bytes.header(u"Book").u32(2);
        bytes.properties(filetest::personEntry(u"東京支社", {{100, u"0123"}})).references({{100, 1}});
        bytes.properties(filetest::personEntry(u"Taro", {{100, u"0456"}})).references({{100, 2}});
        // Two groups follow, each with a name in property 1000 and one reference.
        bytes.u32(2);
        bytes.properties({{1000, u"東京"}}).references({{0, 1}});
        bytes.properties({{1000, u"Sales"}}).references({{0, 2}});
        filetest::writeFile(QString::fromStdWString(path).toStdString(), bytes.str());
        stored = bytesOf(path);
    }

    // Returns null when initialise fails, so callers must check before using the dialog.
    std::unique_ptr<CAddressBookEditorDlg> open() {
        auto d = f.dialog(path);
        if (!d->initialise()) return nullptr;
        d->show();
        return d;
    }

    // Collects the text of every message shown so far, in order, for comparison with the expected
    // sequence.
    std::vector<std::wstring> shown() const {
        std::vector<std::wstring> texts;
        for (const auto& m : f.messages->shown) texts.push_back(m.text.toStdWString());
        return texts;
    }

    // Both warnings are filled with 1 and 1, one left-out destination and one left-out group.
    std::wstring atOpen() const { return ui::formatWithNumbers(f.text(L"warning_unreadable_entries"), 1, 1); }
    std::wstring beforeSave() const { return ui::formatWithNumbers(f.text(L"warning_save_drops_unreadable"), 1, 1); }
    std::wstring saveChanges() const { return f.text(L"warning_quit_addressbook"); }

    EditorFixture f{false};
    std::wstring path;
    std::string stored;
};

TEST_F(UnreadableEntries, AreCountedAtOpenAndAnUntouchedBookStaysAsItIs) {
    auto d = open();
    ASSERT_TRUE(d);
    EXPECT_EQ(shown(), std::vector<std::wstring>{atOpen()});
    // Only Taro and Sales are loaded.
    EXPECT_EQ(d->book()->persons().count(), 1u);
    EXPECT_EQ(d->book()->groups().count(), 1u);
    d->okClicked();
    EXPECT_EQ(d->result(), QDialog::Accepted);
    // OK on an untouched book adds no message and leaves the stored bytes.
    EXPECT_EQ(shown(), std::vector<std::wstring>{atOpen()});
    EXPECT_EQ(bytesOf(path), stored);
}

TEST_F(UnreadableEntries, TheFirstSaveThatRemovesThemAsksAndNoKeepsTheWindowAndTheFile) {
    auto d = open();
    ASSERT_TRUE(d);
    uitest::typeOver(d->controls().bookNameEdit, QStringLiteral("Renamed"));

    // Yes answers the save-changes question and No answers the warning that saving drops the
    // unreadable entries.
    f.messages->answers = {ui::IdYes, ui::IdNo};
    d->okClicked();
    EXPECT_TRUE(d->isVisible());
    EXPECT_TRUE(d->book()->isModified());
    EXPECT_EQ(bytesOf(path), stored);
    // The warning about unreadable entries at open comes first, followed by the two questions of
    // this save.
    EXPECT_EQ(shown(), (std::vector<std::wstring>{atOpen(), saveChanges(), beforeSave()}));

    // Yes saves; what the file held beyond the book is gone, so later saves ask no more.
    f.messages->shown.clear();
    f.messages->answers = {ui::IdYes, ui::IdYes};
    // The second attempt is asked both questions again, because the first save was declined.
    ASSERT_TRUE(d->saveIfModified());
    EXPECT_EQ(shown(), (std::vector<std::wstring>{saveChanges(), beforeSave()}));
    EXPECT_EQ(addressbook::file::readName(path), L"Renamed");
    uitest::typeOver(d->controls().bookNameEdit, QStringLiteral("Again"));
    f.messages->shown.clear();
    f.messages->answers = {ui::IdYes};
    // After the file has been rewritten without those entries, only the save question remains.
    ASSERT_TRUE(d->saveIfModified());
    EXPECT_EQ(shown(), std::vector<std::wstring>{saveChanges()});

    auto reopened = f.dialog(path);
    f.messages->shown.clear();
    ASSERT_TRUE(reopened->initialise());
    // The reopened file no longer holds the unreadable entries, so opening it raises no warning,
    // and one destination and one group remain.
    EXPECT_TRUE(f.messages->shown.empty());
    EXPECT_EQ(reopened->book()->name(), L"Again");
    EXPECT_EQ(reopened->book()->persons().count(), 1u);
    EXPECT_EQ(reopened->book()->groups().count(), 1u);
}

}  // namespace
