// Ways the window used to lose work: Ctrl+S over another program's version or over entries the
// load left out, an import that stopped after the save question, an import into the open book
// that saved at once, and questions whose default button threw the work away.
#include "document_test_support.h"

#include <QDialogButtonBox>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QUndoStack>
#include <gtest/gtest.h>

#include "support/zabtool_writer.h"

#include "ui/services/message_service.h"
#include "ui/services/text_format.h"

namespace {

using doctest::bytesOf;
using doctest::holds;
using doctest::namesIn;
using uitest::addWithZabtool;
using uitest::EditorFixture;

// Builds editor windows whose file choices and question answers come from scripts, so each test
// can run a command and then check what was shown, what the window holds and what the file holds.
class LostWork : public ::testing::Test {
protected:
    // Starts from the fixture's services and puts in the shared scripted file choices. It swaps in
    // the given message service when one is passed, as the Escape test does to get real message
    // boxes. It returns null when initialise fails, so the caller's ASSERT_TRUE stops the test.
    std::unique_ptr<CAddressBookEditorDlg> open(const std::wstring& target, std::shared_ptr<ui::MessageService> messages = {}) {
        ui::EditorServices services = f.services();
        services.files = choices;
        if (messages) services.messages = std::move(messages);
        // Import errors are dropped without a dialog, so the unreadable empty list in the import
        // cases cannot block the run.
        services.showImportErrors = [](QWidget*, const ImportErrors&) {};
        auto d = std::make_unique<CAddressBookEditorDlg>(true, const_cast<Lang*>(f.lang()), false, target, nullptr, services);
        if (!d->initialise()) return nullptr;
        d->show();
        return d;
    }

    // Texts of every message the fixture's service recorded, in the order shown, as wide strings
    // to compare with f.text results.
    std::vector<std::wstring> shownTexts() const {
        std::vector<std::wstring> texts;
        for (const auto& m : f.messages->shown) texts.push_back(m.text.toStdWString());
        return texts;
    }

    EditorFixture f{false};
    // Shared so open() can hand it to the window while the test queues path answers afterwards; an
    // empty queue is what the import cases use for a cancelled choice.
    std::shared_ptr<uitest::ScriptedChoices> choices = std::make_shared<uitest::ScriptedChoices>();
};

TEST_F(LostWork, CtrlSAsksBeforeReplacingWhatAnotherProgramAdded) {
    const std::wstring path = f.writeBook(QStringLiteral("shared.zab"), {{.name = L"Taro"}});
    auto d = open(path);
    ASSERT_TRUE(d);
    // Another program writes Hanako into the file after the window has loaded it, so the file no
    // longer matches what the window read.
    ASSERT_EQ(addWithZabtool(path, QStringLiteral("Hanako")), 0);
    doctest::addInWindow(*d, QStringLiteral("Mine"), QStringLiteral("0111"));

    // The one expected question is answered No; the checks below show that nothing was written and
    // nothing was dropped.
    f.messages->answers = {ui::IdNo};
    d->saveBook();
    EXPECT_EQ(shownTexts(), std::vector<std::wstring>{f.text(L"warning_file_changed_elsewhere")});
    EXPECT_TRUE(holds(namesIn(path), L"Hanako"));
    EXPECT_TRUE(holds(namesIn(*d->book()), L"Mine"));
    EXPECT_TRUE(d->isWindowModified());
}

TEST_F(LostWork, CtrlSAsksBeforeRemovingEntriesTheLoadLeftOut) {
    const std::wstring path = doctest::writeBookWithUnreadableEntries(f.path(QStringLiteral("kanji.zab")));
    // Byte snapshot of the file as the load found it; a refused save must leave it identical.
    const std::string stored = bytesOf(path);
    auto d = open(path);
    ASSERT_TRUE(d);
    doctest::addInWindow(*d, QStringLiteral("Mine"), QStringLiteral("0111"));
    // Messages shown while opening or adding are cleared so only the save's question is compared.
    f.messages->shown.clear();
    f.messages->answers = {ui::IdNo};
    d->saveBook();
    EXPECT_EQ(shownTexts(), std::vector<std::wstring>{ui::formatWithNumbers(f.text(L"warning_save_drops_unreadable"), 1, 1)});
    EXPECT_EQ(bytesOf(path), stored);
}

// The window gets unsaved edits: an added entry, and the name changed from Saved to Unsaved. Each
// case below stops an import at a different point and must leave the edits, the file and the
// recent list as they were.
TEST_F(LostWork, AnImportThatStopsKeepsTheUnsavedEdits) {
    const std::wstring path = f.writeBook(QStringLiteral("first.zab"), {{.name = L"Taro"}}, L"Saved");
    const std::wstring csv = f.path(QStringLiteral("list.csv"));
    doctest::writeCsv(f.lang(), csv, {{.name = L"Jiro"}});
    const std::wstring empty = f.path(QStringLiteral("empty.csv"));
    // A zero-byte list serves as the unreadable source.
    filetest::writeFile(QString::fromStdWString(empty).toStdString(), "");
    auto d = open(path);
    ASSERT_TRUE(d);
    doctest::addInWindow(*d, QStringLiteral("Mine"), QStringLiteral("0111"));
    uitest::typeOver(d->controls().bookNameEdit, QStringLiteral("Unsaved"));
    const std::string stored = bytesOf(path);

    struct Case {
        const char* name;
        std::deque<std::pair<std::wstring, int>> files;
        std::deque<int> answers;
    };
    // Sits in a folder that is never made, so writing the new book there fails.
    const std::wstring unwritable = f.path(QStringLiteral("no-folder/new.zab"));
    // The import asks whether to add to the open book and then whether to save first. In the last
    // case that gives No to adding, No to saving, then a failed write. The case before it picks
    // new.zab but cancels the save question.
    const Case cases[] = {
        {"source choice cancelled", {}, {}},
        {"source unreadable", {{empty, 1}}, {}},
        {"new book's choice cancelled", {{csv, 1}}, {ui::IdNo}},
        {"save question cancelled", {{csv, 1}, {f.path(QStringLiteral("new.zab")), 1}}, {ui::IdNo, ui::IdCancel}},
        {"new book cannot be written", {{csv, 1}, {unwritable, 1}}, {ui::IdNo, ui::IdNo}},
    };
    // All cases run on the same window, so each one depends on the cases before it having left the
    // window unchanged.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        choices->answers = c.files;
        f.messages->answers = c.answers;
        d->importBook();
        EXPECT_EQ(d->document().path(), path);
        EXPECT_EQ(d->book()->name(), L"Unsaved");
        EXPECT_EQ(d->controls().bookNameEdit->text(), QStringLiteral("Unsaved"));
        EXPECT_TRUE(holds(namesIn(*d->book()), L"Mine"));
        EXPECT_TRUE(holds(uitest::shownNames(*d), L"Mine"));
        EXPECT_TRUE(d->isWindowModified());
        EXPECT_EQ(bytesOf(path), stored);
        EXPECT_EQ(d->recentFiles().first(), path);
    }
    // No case got as far as writing new.zab, not even the one that chose it.
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdWString(f.path(QStringLiteral("new.zab")))));

    // Answering No once the new book is written is what lets the edits go.
    const std::wstring made = f.path(QStringLiteral("made.zab"));
    // No to adding and No to saving, with a writable target: the window moves to made.zab holding
    // only the imported Jiro, and the old file never got the edits.
    choices->answers = {{csv, 1}, {made, 1}};
    f.messages->answers = {ui::IdNo, ui::IdNo};
    d->importBook();
    EXPECT_EQ(d->document().path(), made);
    EXPECT_EQ(namesIn(*d->book()), std::vector<std::wstring>{L"Jiro"});
    EXPECT_FALSE(d->isWindowModified());
    EXPECT_EQ(bytesOf(path), stored);
}

TEST_F(LostWork, AddingAnImportToTheOpenBookChangesTheWindowOnlyAndIsOneUndoStep) {
    const std::wstring path = f.writeBook(QStringLiteral("first.zab"), {{.name = L"Taro"}});
    const std::wstring csv = f.path(QStringLiteral("list.csv"));
    doctest::writeCsv(f.lang(), csv, {{.name = L"Jiro", .fax = L"0456"}, {.name = L"Saburo", .fax = L"0789"}});
    auto d = open(path);
    ASSERT_TRUE(d);
    doctest::addInWindow(*d, QStringLiteral("Mine"), QStringLiteral("0111"));
    // The book after the add and before the import, to compare with after the undo.
    const std::wstring withMine = doctest::dump(*d->book());
    const std::string stored = bytesOf(path);

    choices->answers = {{csv, 1}};
    f.messages->answers = {ui::IdYes};
    // Yes to adding into the open book.
    d->importBook();
    // The unsaved destination stays, the import comes on top of it, and the file is as it was.
    EXPECT_EQ(namesIn(*d->book()), (std::vector<std::wstring>{L"Taro", L"Mine", L"Jiro", L"Saburo"}));
    EXPECT_EQ(uitest::shownNames(*d).size(), 4u);
    EXPECT_EQ(bytesOf(path), stored);
    EXPECT_TRUE(d->isWindowModified());
    // One step for the add and one for the whole import, even though the import brought two
    // entries.
    EXPECT_EQ(d->document().undoStack()->count(), 2);

    d->undo();
    EXPECT_EQ(doctest::dump(*d->book()), withMine);
    d->redo();
    // OK asks before leaving, and Yes writes the window's book with the imported rows included.
    f.messages->answers = {ui::IdYes};
    d->okClicked();
    EXPECT_EQ(d->result(), QDialog::Accepted);
    EXPECT_EQ(namesIn(path), (std::vector<std::wstring>{L"Taro", L"Mine", L"Jiro", L"Saburo"}));
}

// Presses a key on the message box once it is up, and notes the button it had as default.
void pressOnBox(int key, QString* defaultButton) {
    // Must be called before the call that opens the box. defaultButton stays empty when the box
    // has no default, so the later comparison fails in that case.
    doctest::whenShown<QMessageBox>([key, defaultButton](QMessageBox& box) {
        if (box.defaultButton()) *defaultButton = QString::number(box.standardButton(box.defaultButton()));
        QTest::keyClick(&box, static_cast<Qt::Key>(key));
    });
}

// Return picks a box's default button and Escape its escape button. For each style, both keys must
// return the answer that changes nothing, and the default must be that button.
TEST(SafeDefaults, EnterAndEscapeOnEveryQuestionGiveTheAnswerThatChangesNothing) {
    // The Qt service itself, not the scripted one, so a real QMessageBox appears for pressOnBox.
    ui::QtMessageService service;
    struct Case {
        ui::MessageStyle style;
        int safe;
        QMessageBox::StandardButton button;
    };
    const Case cases[] = {{ui::MessageStyle::YesNo, ui::IdNo, QMessageBox::No},
                          {ui::MessageStyle::YesNoCancel, ui::IdCancel, QMessageBox::Cancel},
                          {ui::MessageStyle::OkCancel, ui::IdCancel, QMessageBox::Cancel}};
    for (const Case& c : cases) {
        for (const int key : {Qt::Key_Return, Qt::Key_Escape}) {
            SCOPED_TRACE(key);
            QString shownDefault;
            pressOnBox(key, &shownDefault);
            EXPECT_EQ(service.show(nullptr, QStringLiteral("t"), QStringLiteral("Discard?"), c.style), c.safe);
            EXPECT_EQ(shownDefault, QString::number(c.button));
        }
    }
}

// The first Escape only clears the find text. The second, with the field empty, reaches the
// window, whose discard question must default to No, so Return keeps the window and the unsaved
// entry.
TEST_F(LostWork, EscapeInTheFindFieldThenEscapeAndEnterKeepTheWindowAndItsWork) {
    const std::wstring path = f.writeBook(QStringLiteral("first.zab"), {{.name = L"Taro"}});
    // A real message service, so the discard question is a QMessageBox that pressOnBox can answer.
    auto d = open(path, std::make_shared<ui::QtMessageService>());
    ASSERT_TRUE(d);
    doctest::addInWindow(*d, QStringLiteral("Mine"), QStringLiteral("0111"));
    QLineEdit* find = d->controls().filterEdit;
    ASSERT_TRUE(find);
    // The window is activated and the field focused so the typed keys reach the find field.
    d->activateWindow();
    find->setFocus();
    QTest::keyClicks(find, QStringLiteral("Ta"));
    QTest::keyClick(find, Qt::Key_Escape);
    EXPECT_TRUE(find->text().isEmpty());

    QString shownDefault;
    pressOnBox(Qt::Key_Return, &shownDefault);
    QTest::keyClick(find, Qt::Key_Escape);  // the window asks whether to discard the changes
    EXPECT_EQ(shownDefault, QString::number(QMessageBox::No));
    EXPECT_TRUE(d->isVisible());
    EXPECT_TRUE(holds(namesIn(*d->book()), L"Mine"));
    EXPECT_TRUE(d->isWindowModified());
}

}  // namespace
