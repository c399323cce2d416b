// Every command of the window that writes the open book, on a file another program changed and
// on a file whose load left entries out: each asks, No keeps both the user's work and the file,
// Yes writes the window's book as the question says. Then Save As and Reload.
#include "document_test_support.h"

#include <QFileInfo>
#include <QUndoStack>
#include <gtest/gtest.h>

#include "ui/services/text_format.h"

namespace {

using doctest::bytesOf;
using doctest::holds;
using doctest::namesIn;
using uitest::EditorFixture;

// The two ways a file can differ from what a plain save would keep: another program wrote to it
// after the load, or the load could not read some of its entries.
enum class Condition { ChangedElsewhere, EntriesLeftOut };

// One prepared window with its files; the number passed to prepare keeps the paths distinct for
// each case.
struct Scene {
    EditorFixture& f;
    std::shared_ptr<uitest::ScriptedChoices> choices;
    // Null until prepare builds the window.
    std::unique_ptr<CAddressBookEditorDlg> d;
    std::wstring path;    // the open book
    std::wstring other;   // another book to switch to
    std::wstring csv;     // a list to import
    std::wstring target;  // the new book of an import
};

struct Command {
    const char* name;
    // Passed as the window's third constructor argument; true only for the last command.
    bool driverLaunched;
    // The questions before the check, with their answers.
    std::vector<std::pair<const wchar_t*, int>> before;
    // Runs the command on the scene, queuing any file choices it needs first.
    std::function<void(Scene&)> run;
    bool leavesBook;  // once it has saved, the window goes on to another book
};

// Order matters: the other tests take Ctrl+S as index 1, Save As onto its own file as index 2 and
// the driver's OK as index 6. prepare reads only driverLaunched from whichever command it gets.
const std::vector<Command>& commands() {
    static const std::vector<Command> all = {
        {"OK", false, {{L"warning_quit_addressbook", ui::IdYes}}, [](Scene& s) { s.d->okClicked(); }, false},
        {"Ctrl+S", false, {}, [](Scene& s) { s.d->saveBook(); }, false},
        {"Save As onto its own file", false, {},
         [](Scene& s) {
             // Choosing the book's own path makes Save As write over the checked file, so it must
             // ask just as Ctrl+S does.
             s.choices->answers = {{s.path, 1}};
             s.d->saveBookAs();
         },
         false},
        {"file combo", false, {{L"warning_quit_addressbook", ui::IdYes}},
         [](Scene& s) {
             // prepare sets the recent list to just the other book, so index 1 selects it; the
             // undo tests' combo likewise puts the first recent entry at index 1.
             s.d->controls().fileCombo->setCurrentIndex(1);
             // Calling the closed-up handler is what makes the window act on the new selection.
             s.d->fileComboClosedUp(true);
         },
         true},
        {"Browse", false, {{L"warning_quit_addressbook", ui::IdYes}},
         [](Scene& s) {
             s.choices->answers = {{s.other, 1}};
             s.d->browseForBook();
         },
         true},
        {"Import as a new book", false, {{L"import_add_to_open_book", ui::IdNo}, {L"warning_quit_addressbook", ui::IdYes}},
         [](Scene& s) {
             // The list first, then the file for the new book. Its question list answers No to
             // adding into the open book, then Yes to saving first.
             s.choices->answers = {{s.csv, 1}, {s.target, 1}};
             s.d->importBook();
         },
         true},
        {"OK when started by the driver", true, {{L"warning_quit_addressbook", ui::IdYes}},
         [](Scene& s) { s.d->okClicked(); }, false},
    };
    return all;
}

class SaveChecks : public ::testing::Test {
protected:
    // n keeps each case's files apart, since all cases share one fixture folder. The window is
    // built with the command's driverLaunched flag and gets the user's entry Mine. Only then, for
    // ChangedElsewhere, is Theirs written into its file, so the file has changed after the load.
    std::unique_ptr<Scene> prepare(const Command& command, Condition condition, int n) {
        auto s = std::make_unique<Scene>(Scene{f, std::make_shared<uitest::ScriptedChoices>(), nullptr, {}, {}, {}, {}});
        const QString tag = QString::number(n);
        s->other = f.writeBook(QStringLiteral("other%1.zab").arg(tag), {{.name = L"Hanako"}}, L"Other");
        s->csv = f.path(QStringLiteral("list%1.csv").arg(tag));
        doctest::writeCsv(f.lang(), s->csv, {{.name = L"Jiro"}});
        s->target = f.path(QStringLiteral("imported%1.zab").arg(tag));
        if (condition == Condition::ChangedElsewhere) {
            s->path = f.writeBook(QStringLiteral("book%1.zab").arg(tag), {{.name = L"Taro"}});
        } else {
            s->path = doctest::writeBookWithUnreadableEntries(f.path(QStringLiteral("book%1.zab").arg(tag)));
        }
        // Set before the window is built, so its file combo lists the other book.
        f.recent->files = {s->other};
        ui::EditorServices services = f.services();
        services.files = s->choices;
        services.showImportErrors = [](QWidget*, const ImportErrors&) {};
        s->d = std::make_unique<CAddressBookEditorDlg>(true, const_cast<Lang*>(f.lang()), command.driverLaunched, s->path,
                                                       nullptr, services);
        if (!s->d->initialise()) return nullptr;
        s->d->show();
        doctest::addInWindow(*s->d, QStringLiteral("Mine"), QStringLiteral("0111"));
        if (condition == Condition::ChangedElsewhere) doctest::addElsewhere(s->path, L"Theirs");
        return s;
    }

    // Text of the check question expected for each condition.
    std::wstring checkText(Condition condition) const {
        return condition == Condition::ChangedElsewhere
                   ? f.text(L"warning_file_changed_elsewhere")
                   : ui::formatWithNumbers(f.text(L"warning_save_drops_unreadable"), 1, 1);
    }

    std::vector<std::wstring> shownTexts() const {
        std::vector<std::wstring> texts;
        for (const auto& m : f.messages->shown) texts.push_back(m.text.toStdWString());
        return texts;
    }

    EditorFixture f{false};
};

// Seven commands times two conditions times two answers gives 28 cases, each with a fresh scene
// numbered 1 to 28.
TEST_F(SaveChecks, EveryCommandThatWritesTheBookAsksAndKeepsWhatTheAnswerKeeps) {
    int n = 0;
    for (const Command& command : commands()) {
        for (const Condition condition : {Condition::ChangedElsewhere, Condition::EntriesLeftOut}) {
            for (const int answer : {ui::IdNo, ui::IdYes}) {
                SCOPED_TRACE(std::string(command.name) +
                             (condition == Condition::ChangedElsewhere ? ", changed elsewhere" : ", entries left out") +
                             (answer == ui::IdYes ? ", Yes" : ", No"));
                auto s = prepare(command, condition, ++n);
                ASSERT_TRUE(s);
                CAddressBookEditorDlg& d = *s->d;
                ASSERT_TRUE(holds(namesIn(*d.book()), L"Mine"));
                const std::string stored = bytesOf(s->path);
                const std::vector<std::wstring> windowNames = namesIn(*d.book());

                // Answers queue in the order the questions come: the command's earlier questions,
                // then the check with the answer under test. The shown texts must match this list
                // exactly, so an extra or missing question fails the case.
                f.messages->shown.clear();
                f.messages->answers.clear();
                std::vector<std::wstring> expected;
                for (const auto& [key, reply] : command.before) {
                    expected.push_back(f.text(key));
                    f.messages->answers.push_back(reply);
                }
                expected.push_back(checkText(condition));
                f.messages->answers.push_back(answer);
                command.run(*s);
                EXPECT_EQ(shownTexts(), expected);

                if (answer == ui::IdNo) {
                    // Nothing written, nothing lost: the file as the other program or the load left
                    // it, the window on the same book with the user's change still unsaved.
                    EXPECT_EQ(bytesOf(s->path), stored);
                    EXPECT_EQ(d.document().path(), s->path);
                    EXPECT_TRUE(d.document().isModified());
                    EXPECT_TRUE(d.isWindowModified());
                    EXPECT_EQ(namesIn(*d.book()), windowNames);
                    // Neither OK command may have closed the dialog as accepted.
                    EXPECT_NE(d.result(), QDialog::Accepted);
                    // For the import, a refused check also means the new book is never written.
                    EXPECT_FALSE(QFileInfo::exists(QString::fromStdWString(s->target)));
                } else {
                    // The file holds the window's book: the other program's destination or the
                    // unreadable entries are replaced, as the question said.
                    EXPECT_EQ(namesIn(s->path), windowNames);
                    // Only the changed-elsewhere case had Theirs in the file. In the other
                    // condition, the comparison with the window's names above already shows the
                    // unreadable entries are gone.
                    if (condition == Condition::ChangedElsewhere) {
                        EXPECT_FALSE(holds(namesIn(s->path), L"Theirs"));
                    }
                    // The switching commands end on another book after the save; the others stay
                    // on this one with nothing unsaved.
                    if (command.leavesBook) {
                        EXPECT_NE(d.document().path(), s->path);
                    } else {
                        EXPECT_EQ(d.document().path(), s->path);
                        EXPECT_FALSE(d.document().isModified());
                    }
                }
            }
        }
    }
}

// The file has unreadable entries and, after the load, gets Theirs too. Ctrl+S asks about dropping
// entries first, then about the outside change, and two Yes answers write the file.
TEST_F(SaveChecks, YesToBothQuestionsAtOnceWritesTheBookAndLaterSavesAskNoMore) {
    // Index 1 is Ctrl+S; only its driverLaunched value reaches prepare.
    auto s = prepare(commands()[1], Condition::EntriesLeftOut, 100);
    ASSERT_TRUE(s);
    doctest::addElsewhere(s->path, L"Theirs");  // the file now holds what could not be read, and more
    f.messages->shown.clear();
    f.messages->answers = {ui::IdYes, ui::IdYes};
    s->d->saveBook();
    EXPECT_EQ(shownTexts(), (std::vector<std::wstring>{checkText(Condition::EntriesLeftOut),
                                                       checkText(Condition::ChangedElsewhere)}));
    EXPECT_EQ(namesIn(s->path), namesIn(*s->d->book()));

    // After writing, the window knows the file as it wrote it, so a further save finds neither
    // condition and shows nothing.
    doctest::addInWindow(*s->d, QStringLiteral("Later"), QStringLiteral("0222"));
    f.messages->shown.clear();
    s->d->saveBook();
    EXPECT_TRUE(f.messages->shown.empty());
    EXPECT_TRUE(holds(namesIn(s->path), L"Later"));
}

// Save As to a new path asks nothing even with unreadable entries, since the old file is not
// written.
TEST_F(SaveChecks, SaveAsWritesAnotherFileThatBecomesTheBookAndLeavesTheOldOneAsItWas) {
    auto s = prepare(commands()[2], Condition::EntriesLeftOut, 200);
    ASSERT_TRUE(s);
    CAddressBookEditorDlg& d = *s->d;
    const std::string stored = bytesOf(s->path);
    const std::wstring copy = f.path(QStringLiteral("copy.zab"));
    f.messages->shown.clear();
    s->choices->answers = {{copy, 1}};
    d.saveBookAs();
    // The unreadable entries stay in the old file, so nothing needs asking.
    EXPECT_TRUE(f.messages->shown.empty());
    EXPECT_EQ(bytesOf(s->path), stored);
    EXPECT_EQ(namesIn(copy), namesIn(*d.book()));
    EXPECT_EQ(d.document().path(), copy);
    EXPECT_EQ(d.recentFiles().first(), copy);
    EXPECT_FALSE(d.isWindowModified());
    EXPECT_TRUE(d.windowTitle().contains(QStringLiteral("copy.zab")));
    // Exactly one file request, made in Save mode.
    ASSERT_EQ(s->choices->requests.size(), 1u);
    EXPECT_EQ(s->choices->requests[0].mode, ui::FileChoice::Mode::Save);

    // From now on the window saves to the new file, and checks that one.
    doctest::addElsewhere(copy, L"Theirs");
    doctest::addInWindow(d, QStringLiteral("After"), QStringLiteral("0333"));
    // No to the outside change on the copy: the copy keeps Theirs, and the old file is still
    // untouched.
    f.messages->answers = {ui::IdNo};
    d.saveBook();
    EXPECT_EQ(shownTexts(), std::vector<std::wstring>{checkText(Condition::ChangedElsewhere)});
    EXPECT_TRUE(holds(namesIn(copy), L"Theirs"));
    EXPECT_EQ(bytesOf(s->path), stored);

    // A failed write keeps the book where it was.
    f.messages->shown.clear();
    // A path in a folder that is never made, so the write fails with one warning_file_cannot_save
    // message.
    s->choices->answers = {{f.path(QStringLiteral("no-folder/x.zab")), 1}};
    d.saveBookAs();
    EXPECT_EQ(d.document().path(), copy);
    EXPECT_TRUE(d.isWindowModified());
    ASSERT_EQ(f.messages->shown.size(), 1u);
    EXPECT_EQ(f.messages->shown[0].text.toStdWString(), f.text(L"warning_file_cannot_save"));
}

// commands()[6] is the driver-launched OK, used here only for its flag.
TEST_F(SaveChecks, SaveAsIsNotOfferedWhenTheDriverNamedTheBook) {
    auto s = prepare(commands()[6], Condition::ChangedElsewhere, 300);
    ASSERT_TRUE(s);
    ASSERT_TRUE(s->d->controls().saveAsButton);
    EXPECT_FALSE(s->d->controls().saveAsButton->isEnabled());
    s->choices->answers = {{f.path(QStringLiteral("elsewhere.zab")), 1}};
    s->d->saveBookAs();
    // No file request at all: the command stops before asking for a path.
    EXPECT_TRUE(s->choices->requests.empty());
    EXPECT_EQ(s->d->document().path(), s->path);
}

// Reload asks before throwing away edits and keeps them when the read fails. After a good read it
// starts over with no undo steps.
TEST_F(SaveChecks, ReloadAsksOverUnsavedChangesAndDiscardsThemOnlyOnceTheFileIsRead) {
    auto s = prepare(commands()[1], Condition::ChangedElsewhere, 400);
    ASSERT_TRUE(s);
    CAddressBookEditorDlg& d = *s->d;
    const std::wstring question = f.text(L"warning_reload_discards");
    // Guards that the key has text, so the comparisons below check a real question.
    ASSERT_FALSE(question.empty());

    f.messages->shown.clear();
    f.messages->answers = {ui::IdNo};
    d.reloadBook();
    EXPECT_EQ(shownTexts(), std::vector<std::wstring>{question});
    EXPECT_TRUE(holds(namesIn(*d.book()), L"Mine"));
    EXPECT_TRUE(d.isWindowModified());

    // The file has gone meanwhile: Yes cannot read it, so the changes stay.
    const std::string theirs = bytesOf(s->path);
    QFile::remove(QString::fromStdWString(s->path));
    f.messages->shown.clear();
    f.messages->answers = {ui::IdYes};
    d.reloadBook();
    // The question, then one more message from the failed read; only the count is checked.
    ASSERT_EQ(f.messages->shown.size(), 2u);
    EXPECT_TRUE(holds(namesIn(*d.book()), L"Mine"));
    EXPECT_TRUE(d.isWindowModified());

    filetest::writeFile(QString::fromStdWString(s->path).toStdString(), theirs);
    f.messages->shown.clear();
    f.messages->answers = {ui::IdYes};
    d.reloadBook();
    EXPECT_EQ(shownTexts(), std::vector<std::wstring>{question});
    EXPECT_EQ(namesIn(*d.book()), (std::vector<std::wstring>{L"Taro", L"Theirs"}));
    EXPECT_EQ(uitest::shownNames(d).size(), 2u);
    EXPECT_FALSE(d.isWindowModified());
    // After the reload, no steps are left to undo back into the discarded edits.
    EXPECT_EQ(d.document().undoStack()->count(), 0);

    // Without changes there is nothing to ask; the next save knows the file it read.
    f.messages->shown.clear();
    // Nothing is unsaved now, so reload asks nothing.
    d.reloadBook();
    EXPECT_TRUE(f.messages->shown.empty());
    doctest::addInWindow(d, QStringLiteral("Mine again"), QStringLiteral("0444"));
    // No changed-elsewhere question: the reload took Theirs into what the window knows of the
    // file.
    d.saveBook();
    EXPECT_TRUE(f.messages->shown.empty());
    EXPECT_EQ(namesIn(s->path), (std::vector<std::wstring>{L"Taro", L"Theirs", L"Mine again"}));
}

}  // namespace
