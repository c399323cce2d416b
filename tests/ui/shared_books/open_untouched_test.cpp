// Opening a book changes nothing: stored texts are shown as they are, closing an untouched book
// asks nothing and writes nothing, and a new book always gets a name the code page can hold.
#include "support/main_dialog_test_support.h"

#include <gtest/gtest.h>

#include "support/book_bytes.h"
#include "support/test_files.h"
#include "addressbook/file/book_file.h"
#include "platform/codepage.h"

namespace {

using filetest::BookBytes;
using uitest::EditorFixture;

std::string bytesOf(const std::wstring& path) { return filetest::readFile(QString::fromStdWString(path).toStdString()); }

// A book named "東京 Office" with one destination, as a Japanese system writes it.
std::wstring writeTokyoBook(const EditorFixture& f) {
    const std::wstring path = f.path(QStringLiteral("tokyo.zab"));
    BookBytes bytes;
    bytes.header(u"東京 Office").u32(1);
    bytes.properties(filetest::personEntry(u"Taro", {{100, u"0123"}})).references({{100, 7}});
    bytes.u32(0);
    filetest::writeFile(QString::fromStdWString(path).toStdString(), bytes.str());
    return path;
}

TEST(OpenUntouched, AStoredNameTheCodePageCannotHoldIsShownAsItIsAndClosingWritesNothing) {
    ASSERT_EQ(platform::ansiCodePage(), "CP1252");
    EditorFixture f(false);
    const std::wstring path = writeTokyoBook(f);
    const std::string stored = bytesOf(path);
    ui::EditorServices services = f.services();
    services.codePage.clear();  // the process's own

    // Cancel by the user, OK in the driver's mode: neither asks, neither writes.
    for (const bool driverLaunched : {false, true}) {
        SCOPED_TRACE(driverLaunched);
        f.messages->shown.clear();
        CAddressBookEditorDlg d(true, const_cast<Lang*>(f.lang()), driverLaunched, path, nullptr, services);
        ASSERT_TRUE(d.initialise());
        d.show();
        QLineEdit* name = d.controls().bookNameEdit;
        EXPECT_EQ(name->text(), QStringLiteral("東京 Office"));
        d.controls().destinationList->selectRow(1);
        EXPECT_EQ(d.controls().nameEdit->text(), QStringLiteral("Taro"));
        EXPECT_FALSE(d.book()->isModified());

        // What the user types or pastes is limited; the stored part stays.
        name->end(false);
        QTest::keyClicks(name, QStringLiteral("X"));
        name->insert(QStringLiteral("\u3042"));
        EXPECT_EQ(name->text(), QStringLiteral("東京 OfficeX"));
        QTest::keyClick(name, Qt::Key_Backspace);
        EXPECT_EQ(name->text(), QStringLiteral("東京 Office"));
        uitest::typeOver(d.controls().nameEdit, {});
        d.controls().nameEdit->insert(QStringLiteral("東京 Taro"));
        EXPECT_EQ(d.controls().nameEdit->text(), QStringLiteral(" Taro"));
        EXPECT_FALSE(d.book()->isModified());

        if (driverLaunched) {
            d.okClicked();
            EXPECT_EQ(d.result(), QDialog::Accepted);
        } else {
            d.reject();
            EXPECT_EQ(d.result(), QDialog::Rejected);
        }
        EXPECT_FALSE(d.isVisible());
        EXPECT_TRUE(f.messages->shown.empty());
        EXPECT_EQ(bytesOf(path), stored);
    }
}

TEST(OpenUntouched, ANewBookWhoseDefaultNameTheCodePageCannotHoldGetsOneItCanHold) {
    EditorFixture f(true);  // the Japanese catalogue names new books in kana and kanji
    ASSERT_FALSE(platform::encode(f.text(L"default_address_name"), "CP1252"));
    ui::EditorServices services = f.services();
    services.codePage.clear();
    CAddressBookEditorDlg d(false, const_cast<Lang*>(f.lang()), false, {}, nullptr, services);
    ASSERT_TRUE(d.initialise());
    const std::wstring path = d.recentFiles().first();
    EXPECT_EQ(addressbook::file::readName(path), L"Address Book");
    EXPECT_EQ(d.controls().bookNameEdit->text(), QStringLiteral("Address Book"));
    EXPECT_FALSE(d.book()->isModified());
}

}  // namespace
