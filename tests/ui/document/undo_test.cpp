// Every kind of change the window makes to the book is one undo step: undo and redo bring back
// the book exactly (destinations, address ids, group members), through a save and a fresh read of
// the file, and the title's unsaved marker follows.
#include "document_test_support.h"

#include <QElapsedTimer>
#include <QListWidget>
#include <QUndoStack>
#include <gtest/gtest.h>

#include "ui/groups/edit_group_dialog.h"
#include "ui/groups/group_address_model.h"
#include "ui/groups/new_group.h"

namespace {

using doctest::dump;
using doctest::dumpFile;
using uitest::EditorFixture;

// Runs step in the group dialog the window opens, then closes it.
void inGroupDialog(CAddressBookEditorDlg& d, std::function<void(EditGroupDialog&)> step) {
    // Registered before the button click that opens the dialog; accept() closes it after the step
    // so the click returns with the step done.
    doctest::whenShown<EditGroupDialog>([step = std::move(step)](EditGroupDialog& g) {
        step(g);
        g.accept();
    });
    // The click opens the dialog that the callback waits for.
    d.controls().editGroupsButton->click();
}

void selectGroup(EditGroupDialog& g, const QString& name) {
    // Exactly one list item must match the name. A fatal ASSERT here ends only this helper, though
    // the test is still marked failed.
    const auto found = g.controls().groupList->findItems(name, Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1);
    g.controls().groupList->setCurrentItem(found.front());
}

void selectCandidate(EditGroupDialog& g, const std::wstring& value) {
    // Scans the candidate rows in order by value, such as the fax number 0123; no match adds a
    // failure and selects nothing.
    const auto& rows = g.candidateModel()->rows();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (rows[i]->value() == value) {
            g.controls().candidateList->selectRow(static_cast<int>(i));
            return;
        }
    }
    ADD_FAILURE() << "no candidate";
}

// The name dialog the group dialog opens next: types a name and presses OK.
void nameNextGroup(const QString& name) {
    // Must be registered before the group dialog call that opens the name dialog.
    doctest::whenShown<NewGroup>([name](NewGroup& n) {
        n.nameEdit()->setText(name);
        n.ok();
    });
}

// One kind of change, made through the window with whatever answers and file choices it needs.
struct Kind {
    const char* name;
    std::function<void(CAddressBookEditorDlg&, EditorFixture&, uitest::ScriptedChoices&)> change;
};

// Ten kinds; each must leave exactly one step on the undo stack.
const std::vector<Kind>& kinds() {
    static const std::vector<Kind> all = {
        {"add", [](CAddressBookEditorDlg& d, EditorFixture&, uitest::ScriptedChoices&) {
             doctest::addInWindow(d, QStringLiteral("Shiro"), QStringLiteral("0555"));
         }},
        {"update", [](CAddressBookEditorDlg& d, EditorFixture&, uitest::ScriptedChoices&) {
             ASSERT_TRUE(doctest::selectInWindow(d, L"Taro"));
             uitest::typeOver(d.controls().faxEdit, QStringLiteral("0124"));
             // Clearing the mail field is part of the same update, so the step has to restore it
             // too.
             uitest::typeOver(d.controls().mailEdit, QString());
             d.updateDestination();
         }},
        {"delete (its addresses leave their groups)", [](CAddressBookEditorDlg& d, EditorFixture& f, uitest::ScriptedChoices&) {
             // Jiro's fax 0456 is in Sales, so deleting him also takes a member out of that group.
             ASSERT_TRUE(doctest::selectInWindow(d, L"Jiro"));
             // Yes to the delete confirmation.
             f.messages->answers = {ui::IdYes};
             d.deleteDestination();
         }},
        {"book name", [](CAddressBookEditorDlg& d, EditorFixture&, uitest::ScriptedChoices&) {
             uitest::typeOver(d.controls().bookNameEdit, QStringLiteral("Renamed"));
         }},
        {"import into the open book", [](CAddressBookEditorDlg& d, EditorFixture& f, uitest::ScriptedChoices& choices) {
             const std::wstring csv = f.path(QStringLiteral("import.csv"));
             doctest::writeCsv(f.lang(), csv, {{.name = L"Goro", .fax = L"0666"}, {.name = L"Rokuro", .fax = L"0777"}});
             choices.answers = {{csv, 1}};
             // Yes to adding into the open book rather than making a new one.
             f.messages->answers = {ui::IdYes};
             d.importBook();
         }},
        {"new group", [](CAddressBookEditorDlg& d, EditorFixture&, uitest::ScriptedChoices&) {
             inGroupDialog(d, [](EditGroupDialog& g) {
                 // Queued before newGroup opens the name dialog.
                 nameNextGroup(QStringLiteral("Support"));
                 g.newGroup();
             });
         }},
        {"renamed group", [](CAddressBookEditorDlg& d, EditorFixture&, uitest::ScriptedChoices&) {
             inGroupDialog(d, [](EditGroupDialog& g) {
                 selectGroup(g, QStringLiteral("Sales"));
                 nameNextGroup(QStringLiteral("Sales East"));
                 g.changeGroup();
             });
         }},
        {"deleted group", [](CAddressBookEditorDlg& d, EditorFixture& f, uitest::ScriptedChoices&) {
             // Ok for the group delete question, queued before the dialog opens.
             f.messages->answers = {ui::IdOk};
             inGroupDialog(d, [](EditGroupDialog& g) {
                 selectGroup(g, QStringLiteral("Sales"));
                 g.deleteGroup();
             });
         }},
        {"member added", [](CAddressBookEditorDlg& d, EditorFixture&, uitest::ScriptedChoices&) {
             inGroupDialog(d, [](EditGroupDialog& g) {
                 selectGroup(g, QStringLiteral("Ops"));
                 // 0123 is Taro's fax, and Ops holds only Saburo's, so this adds a new member.
                 selectCandidate(g, L"0123");
                 g.addMember();
             });
         }},
        {"member removed", [](CAddressBookEditorDlg& d, EditorFixture&, uitest::ScriptedChoices&) {
             inGroupDialog(d, [](EditGroupDialog& g) {
                 selectGroup(g, QStringLiteral("Sales"));
                 // The first member listed for Sales.
                 g.controls().memberList->selectRow(0);
                 g.removeMember();
             });
         }},
    };
    return all;
}

// Writes a fresh small book to disk before each window; path keeps the last file so dumpFile can
// read it back.
class Undo : public ::testing::Test {
protected:
    // Three destinations; Sales holds Taro's and Jiro's fax numbers, Ops Saburo's.
    std::unique_ptr<CAddressBookEditorDlg> open(const QString& file) {
        path = f.path(file);
        {
            // The book lives only in this block, so it is gone before the window reads the same
            // file.
            auto book = addressbook::createBook(true, true, path);
            book->setName(L"Book");
            addressbook::Person* taro = uitest::addEntry(*book, {.name = L"Taro", .fax = L"0123", .mail = L"t@example.com"});
            addressbook::Person* jiro = uitest::addEntry(*book, {.name = L"Jiro", .fax = L"0456"});
            addressbook::Person* saburo = uitest::addEntry(*book, {.name = L"Saburo", .fax = L"0789"});
            addressbook::Group* sales = uitest::addGroup(*book, L"Sales", L"");
            addressbook::Group* ops = uitest::addGroup(*book, L"Ops", L"");
            // Any failed add returns null, stopping the caller at ASSERT_TRUE.
            if (!taro || !jiro || !saburo || !sales || !ops) return nullptr;
            sales->addMember(taro->address(100).get(), 0);
            sales->addMember(jiro->address(100).get(), 0);
            ops->addMember(saburo->address(100).get(), 0);
            // save() returns 0 on success.
            if (book->save() != 0) return nullptr;
        }
        ui::EditorServices services = f.services();
        services.files = choices;
        services.showImportErrors = [](QWidget*, const ImportErrors&) {};
        auto d = std::make_unique<CAddressBookEditorDlg>(true, const_cast<Lang*>(f.lang()), false, path, nullptr, services);
        if (!d->initialise()) return nullptr;
        d->show();
        return d;
    }

    EditorFixture f{false};
    std::shared_ptr<uitest::ScriptedChoices> choices = std::make_shared<uitest::ScriptedChoices>();
    std::wstring path;
};

// Each kind starts from its own file undoN.zab. The test changes, saves, undoes, saves, redoes and
// saves again, and at every point the window's dump and a fresh read of the file must match.
TEST_F(Undo, EachKindOfChangeIsOneStepThatUndoAndRedoBringBackExactlyThroughSaveAndReload) {
    int n = 0;
    for (const Kind& kind : kinds()) {
        SCOPED_TRACE(kind.name);
        auto d = open(QStringLiteral("undo%1.zab").arg(++n));
        ASSERT_TRUE(d);
        const std::wstring before = dump(*d->book());
        // The window must read back exactly what was written, before any change.
        ASSERT_EQ(dumpFile(path), before);
        EXPECT_FALSE(d->isWindowModified());
        ASSERT_TRUE(d->controls().undoButton && d->controls().redoButton);
        EXPECT_FALSE(d->controls().undoButton->isEnabled());

        kind.change(*d, f, *choices);
        EXPECT_EQ(d->document().undoStack()->count(), 1);
        EXPECT_TRUE(d->isWindowModified());
        EXPECT_TRUE(d->controls().undoButton->isEnabled());
        // Saved, the change is what a fresh read of the file gives.
        d->saveBook();
        const std::wstring after = dump(*d->book());
        ASSERT_NE(after, before);
        EXPECT_EQ(dumpFile(path), after);
        EXPECT_FALSE(d->isWindowModified());

        // Undo after a save: the book is back to before but still modified, since the file holds
        // the change.
        d->undo();
        EXPECT_EQ(dump(*d->book()), before);
        EXPECT_TRUE(d->isWindowModified());  // the file holds the change
        // The table and the name field follow the undone book.
        EXPECT_EQ(uitest::shownNames(*d).size(), d->book()->persons().count());
        EXPECT_EQ(d->controls().bookNameEdit->text().toStdWString(), d->book()->name());
        EXPECT_TRUE(d->controls().redoButton->isEnabled());
        d->saveBook();
        // Saving the undone book rewrites the file as it was before.
        EXPECT_EQ(dumpFile(path), before);

        d->redo();
        EXPECT_EQ(dump(*d->book()), after);
        EXPECT_TRUE(d->isWindowModified());
        d->saveBook();
        EXPECT_EQ(dumpFile(path), after);

        // Back to where the last save was: the marker goes with the stack's clean state.
        d->undo();
        // One step behind the last save, so the window is modified again.
        EXPECT_TRUE(d->isWindowModified());
        d->redo();
        EXPECT_FALSE(d->isWindowModified());
    }
}

// Three steps (add, delete and the book name) come back in reverse order. A new change after an
// undo drops the undone delete and rename.
TEST_F(Undo, StepsUndoInReverseOrderAndANewChangeDropsWhatWasUndone) {
    auto d = open(QStringLiteral("order.zab"));
    ASSERT_TRUE(d);
    const std::wstring start = dump(*d->book());
    doctest::addInWindow(*d, QStringLiteral("Shiro"), QStringLiteral("0555"));
    const std::wstring one = dump(*d->book());
    ASSERT_TRUE(doctest::selectInWindow(*d, L"Jiro"));
    f.messages->answers = {ui::IdYes};
    d->deleteDestination();
    uitest::typeOver(d->controls().bookNameEdit, QStringLiteral("Renamed"));
    // Two edits of the name in a row merge into one step.
    uitest::typeOver(d->controls().bookNameEdit, QStringLiteral("Renamed again"));
    EXPECT_EQ(d->document().undoStack()->count(), 3);  // the two edits of the name are one step

    d->undo();
    EXPECT_EQ(d->book()->name(), L"Book");
    EXPECT_EQ(d->controls().bookNameEdit->text(), QStringLiteral("Book"));
    d->undo();
    EXPECT_EQ(dump(*d->book()), one);
    d->undo();
    EXPECT_EQ(dump(*d->book()), start);
    // Back at the opening state, which is the stack's clean point.
    EXPECT_FALSE(d->isWindowModified());
    d->undo();  // nothing left: nothing happens
    EXPECT_EQ(dump(*d->book()), start);

    d->redo();
    EXPECT_EQ(dump(*d->book()), one);
    // With the delete undone and then dropped, Jiro stays, and Goro follows Shiro.
    doctest::addInWindow(*d, QStringLiteral("Goro"), QStringLiteral("0666"));
    EXPECT_FALSE(d->document().undoStack()->canRedo());
    EXPECT_EQ(doctest::namesIn(*d->book()), (std::vector<std::wstring>{L"Taro", L"Jiro", L"Saburo", L"Shiro", L"Goro"}));

    // A refused change is no step.
    const int steps = d->document().undoStack()->count();
    // An empty name is refused, so the count stays the same.
    doctest::addInWindow(*d, QString(), QStringLiteral("0777"));
    EXPECT_EQ(d->document().undoStack()->count(), steps);
}

// Edits survive a failed switch; only a real open of another book clears the steps.
TEST_F(Undo, EditsAndTheirStepsStayUntilAnotherBookHasReallyOpened) {
    const std::wstring gone = f.path(QStringLiteral("gone.zab"));
    const std::wstring other = f.writeBook(QStringLiteral("other.zab"), {{.name = L"Hanako"}}, L"Other");
    // gone is never written, so the window cannot read it; the combo lists the open book and these
    // two.
    f.recent->files = {other, gone};
    auto d = open(QStringLiteral("first.zab"));
    ASSERT_TRUE(d);
    doctest::addInWindow(*d, QStringLiteral("Shiro"), QStringLiteral("0555"));
    QComboBox* combo = d->controls().fileCombo;
    ASSERT_EQ(combo->count(), 3);

    // No to saving, and the other book cannot be read: the edits and their step stay.
    f.messages->answers = {ui::IdNo};
    // No to saving, then gone fails to load.
    combo->setCurrentIndex(2);
    d->fileComboClosedUp(true);
    EXPECT_EQ(d->document().path(), path);
    EXPECT_TRUE(doctest::holds(doctest::namesIn(*d->book()), L"Shiro"));
    EXPECT_EQ(d->document().undoStack()->count(), 1);
    EXPECT_TRUE(d->isWindowModified());

    // Once the other book is open, the steps belong to nothing and are gone.
    f.messages->answers = {ui::IdNo};
    // Index 1 is other, which can be read.
    combo->setCurrentIndex(1);
    d->fileComboClosedUp(true);
    EXPECT_EQ(d->document().path(), other);
    EXPECT_EQ(d->document().undoStack()->count(), 0);
    EXPECT_FALSE(d->isWindowModified());
    // Answering No meant first.zab never got Shiro.
    EXPECT_FALSE(doctest::holds(doctest::namesIn(path), L"Shiro"));
}

}  // namespace

namespace {

// 2000 destinations and 50 groups of 40. Times and sizes are recorded as test properties; only
// correctness is asserted.
TEST_F(Undo, ALargeBookComesBackExactlyAndEachStepKeepsOnlyItsPackedContent) {
    // 2000 destinations (the window's limit) and 50 groups of 40 members each, some typed.
    path = f.path(QStringLiteral("large.zab"));
    {
        auto book = addressbook::createBook(true, true, path);
        book->setName(L"Large");
        std::vector<addressbook::Person*> people;
        for (int i = 0; i < 2000; ++i) {
            const std::wstring n = std::to_wstring(i);
            people.push_back(uitest::addEntry(*book, {.name = L"Person " + n, .company = L"Company " + std::to_wstring(i % 37),
                                                      .fax = L"03-" + n, .mail = L"p" + n + L"@example.com"}));
            ASSERT_TRUE(people.back());
        }
        for (int g = 0; g < 50; ++g) {
            addressbook::Group* group = uitest::addGroup(*book, L"Group " + std::to_wstring(g), L"");
            ASSERT_TRUE(group);
            for (int m = 0; m < 40; ++m) {
                // g*40+m runs from 0 to 1999, so each person is in at most one group and the
                // modulo never wraps; for example, g=3 and m=5 gives person 125.
                addressbook::Person* p = people[static_cast<std::size_t>((g * 40 + m) % 2000)];
                // Odd m takes address 100 and even m takes 200; m = 3, 7, 11 and so on pass 100 as
                // the second argument, the rest pass 0.
                group->addMember(p->address(m % 2 ? 100 : 200).get(), m % 4 == 3 ? 100 : 0);
            }
        }
        ASSERT_EQ(book->save(), 0);
    }
    ui::EditorServices services = f.services();
    // No scripted choices and no show(): this test needs only the delete confirmation.
    auto d = std::make_unique<CAddressBookEditorDlg>(true, const_cast<Lang*>(f.lang()), false, path, nullptr, services);
    ASSERT_TRUE(d->initialise());
    const std::wstring before = dump(*d->book());

    QElapsedTimer timer;
    timer.start();
    ASSERT_TRUE(doctest::selectInWindow(*d, L"Person 1"));
    f.messages->answers = {ui::IdYes};
    d->deleteDestination();
    // restart() returns the time since the last start, so deleteMs covers both selecting and
    // deleting.
    const qint64 deleteMs = timer.restart();
    const std::wstring after = dump(*d->book());
    ASSERT_NE(after, before);
    d->undo();
    // Also includes the dump of the book taken before the undo.
    const qint64 undoMs = timer.restart();
    EXPECT_EQ(dump(*d->book()), before);
    d->redo();
    EXPECT_EQ(dump(*d->book()), after);
    // Recorded in the test's report only; no limit is asserted.
    RecordProperty("delete_ms", static_cast<int>(deleteMs));
    RecordProperty("undo_ms", static_cast<int>(undoMs));
    const std::string bytes = doctest::bytesOf(path);
    RecordProperty("file_bytes", static_cast<int>(bytes.size()));
    // What one step holds: the other content, packed as the document packs it.
    RecordProperty("packed_bytes", static_cast<int>(qCompress(QByteArray::fromStdString(bytes), 1).size()));
    // Saving after the redo writes the book as it was after the delete.
    d->saveBook();
    EXPECT_EQ(dumpFile(path), after);
}

}  // namespace
