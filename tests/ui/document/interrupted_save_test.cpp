// Opening a book whose last save in place was cut short: the old book is put back before the
// window shows it, and the user is told.
#include "document_test_support.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFileInfo>
#include <gtest/gtest.h>

#include "addressbook/file/save_journal.h"

namespace {

using doctest::bytesOf;
using uitest::EditorFixture;

TEST(InterruptedSave, OpeningTheBookPutsTheOldOneBackAndSaysSo) {
    EditorFixture f{false};
    const std::wstring path = f.writeBook(QStringLiteral("cut.zab"), {{.name = L"Taro"}});
    const std::string stored = bytesOf(path);
    const QFileInfo file(QString::fromStdWString(path));
    {
        // A save that wrote its journal and then half of the book before it was killed.
        const int folder = ::open(file.absolutePath().toLocal8Bit().constData(), O_RDONLY | O_DIRECTORY);
        const int book = ::open(file.absoluteFilePath().toLocal8Bit().constData(), O_RDWR);
        ASSERT_GE(folder, 0);
        ASSERT_GE(book, 0);
        struct stat st {};
        ASSERT_EQ(::fstat(book, &st), 0);
        addressbook::file::SaveJournal journal;
        ASSERT_TRUE(journal.create(folder, file.fileName().toStdString(), book, st));
        ASSERT_EQ(::pwrite(book, "half written", 12, 0), 12);
        ::close(book);
        ::close(folder);
    }
    ASSERT_NE(bytesOf(path), stored);

    ui::EditorServices services = f.services();
    auto d = std::make_unique<CAddressBookEditorDlg>(true, const_cast<Lang*>(f.lang()), false, path, nullptr, services);
    ASSERT_TRUE(d->initialise());
    EXPECT_EQ(bytesOf(path), stored);
    std::vector<std::wstring> shown;
    for (const auto& m : f.messages->shown) shown.push_back(m.text.toStdWString());
    EXPECT_EQ(shown, std::vector<std::wstring>{f.text(L"warning_save_rolled_back")});
    EXPECT_FALSE(d->isWindowModified());
}

}  // namespace
