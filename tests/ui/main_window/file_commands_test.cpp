// The main window's file commands: file choices, the file combo, browse, import, export, OK and
// Cancel with the save question, the recent files, help and About.
#include "support/main_dialog_test_support.h"

#include <QSignalSpy>
#include <QTimer>
#include <fstream>
#include <optional>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QApplication>
#include <QFileDialog>
#include <QKeyEvent>
#include <QMessageBox>
#include <gtest/gtest.h>

#include "addressbook/book.h"
#include "formats/parser_driver.h"
#include "ui/main_window/destination_list_model.h"
#include "ui/main_window/file_choice.h"
#include "ui/help/help_topics.h"
#include "ui/services/message_kinds.h"

namespace {

using uitest::EditorFixture;
using uitest::Entry;
using uitest::ScriptedChoices;

// Records every topic request and reports success, so help tests can check the file and topic
// without a help viewer.
class ScriptedHelp : public ui::HelpService {
public:
    bool showTopic(const QString& file, const QString& topic) override {
        shown.emplace_back(file, topic);
        return true;
    }
    std::vector<std::pair<QString, QString>> shown;
};

// A main window on a fixture whose file choices, help and About are scripted as well.
class FileCommands : public ::testing::Test {
protected:
    FileCommands() : f(false) {}

    // helpFile defaults to an empty QString rather than nullopt. About calls and import error
    // reports are recorded instead of shown, and a failed initialise gives nullptr.
    std::unique_ptr<CAddressBookEditorDlg> open(const std::wstring& target, std::optional<QString> helpFile = QString()) {
        ui::EditorServices s = f.services();
        s.files = choices;
        s.help = help;
        s.helpFile = std::move(helpFile);
        s.showAbout = [this](QWidget* owner) { aboutOwners.push_back(owner); };
        s.showImportErrors = [this](QWidget*, const ImportErrors& errors) { reported.push_back(errors); };
        auto d = std::make_unique<CAddressBookEditorDlg>(true, const_cast<Lang*>(f.lang()), false, target, nullptr, s);
        if (!d->initialise()) return nullptr;
        d->show();
        return d;
    }

    // Builds the text a MessageRoutine makes for this kind and argument in the fixture's language,
    // so tests compare against what the window would show rather than literal strings.
    std::wstring messageText(int kind, const std::wstring& argument = {}) {
        return ui::MessageRoutine(f.lang(), *f.messages, nullptr).text(kind, argument);
    }
    std::vector<std::wstring> shownTexts() const {
        std::vector<std::wstring> texts;
        for (const auto& m : f.messages->shown) texts.push_back(m.text.toStdWString());
        return texts;
    }

    // Writes path as a legacy CSV holding these destinations.
    void writeCsv(const std::wstring& path, const std::vector<Entry>& entries) {
        // The destinations go into an empty book and out through the parser driver with format 0.
        // A fatal assertion here returns from this helper only.
        auto book = uitest::emptyBook(false);
        for (const Entry& e : entries) uitest::addEntry(*book, e);
        ParserDriver driver(0, f.lang());
        ASSERT_LE(driver.collect(*book), 1);
        ASSERT_TRUE(driver.write(path));
    }

    EditorFixture f;
    std::shared_ptr<ScriptedChoices> choices = std::make_shared<ScriptedChoices>();
    std::shared_ptr<ScriptedHelp> help = std::make_shared<ScriptedHelp>();
    std::vector<QWidget*> aboutOwners;
    std::vector<ImportErrors> reported;
};

}  // namespace

namespace {

TEST(FileChoice, ImportFiltersDropTheTaggedEntryWhenItsTextEqualsTheSectionedOne) {
    QTemporaryDir dir;
    // Writes a minimal catalogue with the given vek filter text into the temporary folder, then
    // loads a Lang from that folder path with a trailing slash.
    auto catalogue = [&](const char* vek) {
        std::ofstream(dir.filePath(QStringLiteral("wording.json")).toStdString())
            << R"({"mode": "locale", "locales": [], "default": "english"})";
        std::ofstream(dir.filePath(QStringLiteral("english.json")).toStdString())
            << R"({"file_mask_legacy": "L", "file_mask_tamsin": "T", "file_mask_vek": ")" << vek
            << R"(", "file_mask_wrenlet": "W", "file_mask_vcard": "C"})";
        return std::make_unique<Lang>(dir.path().toStdWString() + L"/");
    };
    auto distinct = catalogue("V");
    // With a distinct vek text all six descriptions are kept. When it equals the tamsin text, the
    // vek entry is dropped and five remain.
    EXPECT_EQ(ui::importDescriptions(distinct.get()), (std::vector<std::wstring>{L"L", L"T", L"V", L"W", L"C", L""}));
    EXPECT_TRUE(ui::importListHasVekEntry(distinct.get()));
    auto same = catalogue("T");
    EXPECT_EQ(ui::importDescriptions(same.get()), (std::vector<std::wstring>{L"L", L"T", L"W", L"C", L""}));
    EXPECT_FALSE(ui::importListHasVekEntry(same.get()));

    struct Case { int index; bool vek; int kind; };
    // Indices count from 1. With the vek entry, indices 2 and 3 both give kind 1 and later ones
    // shift: 4 gives 2, 5 gives 3 and 6 gives 4. Without it, each index n from 1 to 5 gives kind
    // n-1. Out-of-range indices (0, -1, 7 with the entry, 6 without) fall back to kind 0, like
    // index 1.
    for (const Case c : {Case{1, true, 0}, Case{2, true, 1}, Case{3, true, 1}, Case{4, true, 2}, Case{5, true, 3},
                         Case{6, true, 4}, Case{1, false, 0}, Case{2, false, 1}, Case{3, false, 2},
                         Case{4, false, 3}, Case{5, false, 4}, Case{0, true, 0}, Case{6, false, 0},
                         Case{7, true, 0}, Case{-1, true, 0}}) {
        EXPECT_EQ(static_cast<int>(ui::importFormatKind(c.index, c.vek)), c.kind) << c.index << " " << c.vek;
    }
}

TEST(FileChoice, NameFiltersKeepACompleteFilterAndCompleteABareDescription) {
    // A description that already has a pattern is kept whole, a bare one gets the extension's
    // pattern appended, and an empty one becomes the pattern alone. The leading dots of ..zab are
    // dropped.
    EXPECT_EQ(ui::nameFilters({L"Address book files (*.zab)", L"Books", L""}, L"..zab"),
              (QStringList{QStringLiteral("Address book files (*.zab)"), QStringLiteral("Books (*.zab)"),
                           QStringLiteral("*.zab")}));
    // fileChoice strips the dot from .csv and starts with the first filter selected and no path.
    const ui::FileChoice choice = ui::fileChoice(ui::FileChoice::Mode::Save, {L"x"}, L".csv");
    EXPECT_EQ(choice.extension, L"csv");
    EXPECT_EQ(choice.filterIndex, 1);
    EXPECT_TRUE(choice.path.empty());
}

TEST(FileChoice, ConfirmedNamesAreCheckedAsTheOpenAndSaveDialogsDo) {
    QTemporaryDir dir;
    const QString existing = dir.filePath(QStringLiteral("a.zab"));
    QFile(existing).open(QIODevice::WriteOnly);
    const QString readOnly = dir.filePath(QStringLiteral("ro.zab"));
    QFile(readOnly).open(QIODevice::WriteOnly);
    // An ordinary user's permissions are enforced but root's are not, so the read-only case is
    // added below only when the file really is not writable.
    QFile::setPermissions(readOnly, QFile::ReadOwner);
    const QString missing = dir.filePath(QStringLiteral("new.zab"));
    const QString noFolder = dir.filePath(QStringLiteral("nowhere/new.zab"));
    using M = ui::FileChoice::Mode;
    using C = ui::ChosenFile;
    struct Case { M mode; QString path; C expected; };
    std::vector<Case> cases{{M::Open, existing, C::Accept},       {M::Open, missing, C::AskCreate},
                            {M::Open, noFolder, C::FolderMissing}, {M::Open, dir.path(), C::NotAFile},
                            {M::Save, missing, C::Accept},         {M::Save, existing, C::AskOverwrite},
                            {M::Save, noFolder, C::FolderMissing}, {M::Save, dir.path(), C::NotAFile}};
    if (!QFileInfo(readOnly).isWritable()) cases.push_back({M::Save, readOnly, C::ReadOnly});  // not as root
    for (const Case& c : cases) EXPECT_EQ(ui::checkChosenFile(c.mode, c.path), c.expected) << c.path.toStdString();
    // A source to read (an import) must exist: no offer to create it.
    EXPECT_EQ(ui::checkChosenFile(M::Open, missing, true), C::Missing);
    EXPECT_EQ(ui::checkChosenFile(M::Open, existing, true), C::Accept);
}

// The recent list puts first at index 0, and the window opens it. Choosing index 0 again does
// nothing. Choosing index 1 opens other, moves it to the front of the recent list and resets the
// view: the sort returns to column 0 ascending, the new-entry row is selected and the loaded book
// is unmodified.
TEST_F(FileCommands, ComboChoosingTheOpenFileDoesNothingAndAnotherOneSwitches) {
    const std::wstring other = f.writeBook(QStringLiteral("other.zab"), {{.name = L"Hanako"}}, L"Other");
    const std::wstring first = f.writeBook(QStringLiteral("first.zab"), {{.name = L"Taro"}}, L"First");
    f.recent->files = {first, other};
    auto d = open({});
    ASSERT_TRUE(d);
    QComboBox* combo = d->controls().fileCombo;
    const addressbook::Book* before = d->book().get();

    combo->setCurrentIndex(0);
    d->fileComboClosedUp(true);
    EXPECT_EQ(d->book().get(), before);
    EXPECT_TRUE(f.messages->shown.empty());

    // Dismissing the list keeps the book, whatever entry was highlighted.
    combo->setCurrentIndex(1);
    d->fileComboClosedUp(false);
    EXPECT_EQ(d->book().get(), before);
    EXPECT_EQ(combo->currentText().toStdWString(), first);

    // Emitting the header signal directly flips column 0 to descending, so the checks after the
    // switch show the sort was reset.
    d->controls().destinationList->horizontalHeader()->sectionClicked(0);
    ASSERT_FALSE(d->sortState().ascending(0));
    combo->setCurrentIndex(1);
    d->fileComboClosedUp(true);
    EXPECT_NE(d->book().get(), before);
    EXPECT_EQ(d->book()->name(), L"Other");
    EXPECT_EQ(d->controls().bookNameEdit->text(), QStringLiteral("Other"));
    EXPECT_EQ(d->recentFiles().files(), (std::vector<std::wstring>{other, first}));
    EXPECT_EQ(combo->currentText().toStdWString(), other);
    EXPECT_EQ(d->sortState().column(), 0);
    EXPECT_TRUE(d->sortState().ascending(0));
    EXPECT_TRUE(d->newEntrySelected());
    EXPECT_EQ(d->listModel()->destinationCount(), 1);
    EXPECT_FALSE(d->book()->isModified());
    EXPECT_TRUE(f.messages->shown.empty());
}

// The edited name makes the book modified, so each switch first asks message 19. Cancel keeps the
// book and restores the combo. After No the switch goes on to gone.zab, which does not exist, so
// message 15 with its path follows, the open book stays and the missing file stays in the recent
// list.
TEST_F(FileCommands, ComboKeepsTheOpenBookWhenTheSaveQuestionIsCancelledOrTheOtherFileIsGone) {
    const std::wstring gone = f.path(QStringLiteral("gone.zab"));
    const std::wstring other = f.writeBook(QStringLiteral("other.zab"), {});
    const std::wstring first = f.writeBook(QStringLiteral("first.zab"), {});
    f.recent->files = {first, other, gone};
    auto d = open({});
    ASSERT_TRUE(d);
    QComboBox* combo = d->controls().fileCombo;
    const addressbook::Book* before = d->book().get();
    uitest::typeOver(d->controls().bookNameEdit, QStringLiteral("Changed"));
    ASSERT_TRUE(d->book()->isModified());

    f.messages->answers = {ui::IdCancel};
    combo->setCurrentIndex(1);
    d->fileComboClosedUp(true);
    EXPECT_EQ(shownTexts(), std::vector<std::wstring>{messageText(19)});
    EXPECT_EQ(d->book().get(), before);
    EXPECT_EQ(combo->currentText().toStdWString(), first);

    f.messages->shown.clear();
    f.messages->answers = {ui::IdNo};
    combo->setCurrentIndex(2);
    d->fileComboClosedUp(true);
    EXPECT_EQ(shownTexts(), (std::vector<std::wstring>{messageText(19), messageText(15, gone)}));
    EXPECT_EQ(d->book().get(), before);
    EXPECT_EQ(combo->currentText().toStdWString(), first);
    EXPECT_EQ(d->recentFiles().files(), (std::vector<std::wstring>{first, other, gone}));
}

TEST_F(FileCommands, AKeyboardChoiceWithTheListClosedOpensTheList) {
    const std::wstring other = f.writeBook(QStringLiteral("other.zab"), {});
    const std::wstring first = f.writeBook(QStringLiteral("first.zab"), {});
    f.recent->files = {first, other};
    auto d = open({});
    ASSERT_TRUE(d);
    QComboBox* combo = d->controls().fileCombo;
    const addressbook::Book* before = d->book().get();
    combo->setFocus();
    // Down on a closed combo opens the popup instead of stepping to the next entry, so no book is
    // opened yet.
    QTest::keyClick(combo, Qt::Key_Down);
    EXPECT_TRUE(combo->view()->isVisible());
    EXPECT_EQ(d->book().get(), before);
    // Escape closes the list without a choice: the open book stays and is shown again.
    QTest::keyClick(combo->view(), Qt::Key_Escape);
    // The short wait lets the popup hide and the queued close handling run before the checks.
    QTest::qWait(20);
    EXPECT_FALSE(combo->view()->isVisible());
    EXPECT_EQ(d->book().get(), before);
    EXPECT_EQ(combo->currentText().toStdWString(), first);
    EXPECT_TRUE(d->isVisible());

    // Return on the highlighted entry chooses it once the list has closed.
    QTest::keyClick(combo, Qt::Key_Down);
    ASSERT_TRUE(combo->view()->isVisible());
    QTest::keyClick(combo->view(), Qt::Key_Return);
    QTest::qWait(20);
    EXPECT_NE(d->book().get(), before);
    EXPECT_EQ(d->recentFiles().first(), other);
    EXPECT_EQ(combo->currentText().toStdWString(), other);
    EXPECT_TRUE(f.messages->shown.empty());
}

// Answers the next modal widget of type T with answer, from the event loop.
template <typename T>
void whenModal(std::function<void(T*)> answer) {
    QTimer::singleShot(0, [answer] {
        if (auto* widget = qobject_cast<T*>(QApplication::activeModalWidget())) answer(widget);
    });
}

// In Open mode a new name asks to create the file, and Yes chooses it. In Save mode an existing
// name asks to overwrite it: Yes chooses it, and No leaves the path empty. Both filters come out
// as complete patterns, and the first filter stays selected.
TEST(QtFileDialogService, OpenAsksBeforeANewNameAndSaveBeforeReplacingAFile) {
    QTemporaryDir dir;
    const QString fresh = dir.filePath(QStringLiteral("fresh.zab"));
    struct Case { ui::FileChoice::Mode mode; QString path; QMessageBox::StandardButton answer; bool chosen; };
    const QString existing = dir.filePath(QStringLiteral("old.zab"));
    QFile(existing).open(QIODevice::WriteOnly);
    for (const Case& c : {Case{ui::FileChoice::Mode::Open, fresh, QMessageBox::Yes, true},
                          Case{ui::FileChoice::Mode::Save, existing, QMessageBox::Yes, true},
                          Case{ui::FileChoice::Mode::Save, existing, QMessageBox::No, false}}) {
        ui::FileChoice choice = ui::fileChoice(c.mode, {L"Address book files (*.zab)", L"Other"}, L"zab");
        bool asked = false;
        whenModal<QFileDialog>([&](QFileDialog* dialog) {
            EXPECT_EQ(dialog->nameFilters(), (QStringList{QStringLiteral("Address book files (*.zab)"),
                                                          QStringLiteral("Other (*.zab)")}));
            // The question comes after the dialog closed; No returns to the dialog, which is then cancelled.
            whenModal<QMessageBox>([&](QMessageBox* box) {
                asked = true;
                if (c.answer == QMessageBox::No) {
                    // Queued before the click, so it is already waiting when No reopens the file
                    // dialog.
                    whenModal<QFileDialog>([](QFileDialog* again) { again->reject(); });
                }
                box->button(c.answer)->click();
            });
            dialog->selectFile(c.path);
            QMetaObject::invokeMethod(dialog, "accept");
        });
        EXPECT_EQ(ui::QtFileDialogService().choose(nullptr, choice), c.chosen);
        EXPECT_TRUE(asked);
        EXPECT_EQ(choice.path, c.chosen ? c.path.toStdWString() : std::wstring());
        EXPECT_EQ(choice.filterIndex, 1);
    }
}

// Browsing to the open file and then cancelling leaves the same book, with two Open requests
// recorded for the book filter and zab. A fresh name is created on disk as an empty book with the
// default name, and it becomes first in both the recent list and the combo without any message.
TEST_F(FileCommands, BrowseCreatesANewNameAndIgnoresTheOpenFileOrACancel) {
    const std::wstring first = f.writeBook(QStringLiteral("first.zab"), {{.name = L"Taro"}});
    auto d = open(first);
    ASSERT_TRUE(d);
    const addressbook::Book* before = d->book().get();
    choices->answers = {{first, 1}, {L"", 1}};
    d->browseForBook();
    d->browseForBook();
    EXPECT_EQ(d->book().get(), before);
    ASSERT_EQ(choices->requests.size(), 2u);
    EXPECT_EQ(choices->requests[0].mode, ui::FileChoice::Mode::Open);
    EXPECT_EQ(choices->requests[0].descriptions, std::vector<std::wstring>{f.text(L"file_mask")});
    EXPECT_EQ(choices->requests[0].extension, L"zab");

    const std::wstring fresh = f.path(QStringLiteral("fresh.zab"));
    choices->answers = {{fresh, 1}};
    d->browseForBook();
    EXPECT_TRUE(QFileInfo::exists(QString::fromStdWString(fresh)));
    EXPECT_EQ(d->book()->name(), f.text(L"default_address_name"));
    EXPECT_EQ(d->listModel()->destinationCount(), 0);
    EXPECT_EQ(d->recentFiles().first(), fresh);
    EXPECT_EQ(d->controls().fileCombo->currentText().toStdWString(), fresh);
    EXPECT_TRUE(f.messages->shown.empty());
}

// The edited name must survive every early exit. In the first pass no answer is scripted and only
// the source dialog is requested. In the second pass the source is answered, the add question gets
// No, and the Save dialog for the new book is requested but not answered. Neither pass asks the
// save question or changes the recent list.
TEST_F(FileCommands, ImportCancelledAtEitherDialogKeepsTheOpenBookAndItsChanges) {
    const std::wstring first = f.writeBook(QStringLiteral("first.zab"), {{.name = L"Taro"}}, L"Saved");
    const std::wstring csv = f.path(QStringLiteral("list.csv"));
    writeCsv(csv, {{.name = L"Jiro"}});
    auto d = open(first);
    ASSERT_TRUE(d);
    uitest::typeOver(d->controls().bookNameEdit, QStringLiteral("Unsaved"));
    for (const bool atSecond : {false, true}) {
        SCOPED_TRACE(atSecond);
        f.messages->shown.clear();
        f.messages->answers = {ui::IdNo};
        choices->requests.clear();
        if (atSecond) choices->answers = {{csv, 1}};
        d->importBook();
        // Once the file is read, the import offers to add to the open book (answered No); the
        // save question waits until a new book is about to replace the open one.
        std::vector<std::wstring> expected;
        if (atSecond) expected.push_back(f.text(L"import_add_to_open_book"));
        EXPECT_EQ(shownTexts(), expected);
        ASSERT_EQ(choices->requests.size(), atSecond ? 2u : 1u);
        EXPECT_EQ(d->book()->name(), L"Unsaved");
        EXPECT_EQ(d->controls().bookNameEdit->text(), QStringLiteral("Unsaved"));
        EXPECT_TRUE(d->book()->isModified());
        EXPECT_EQ(d->recentFiles().files(), std::vector<std::wstring>{first});
    }
    EXPECT_EQ(choices->requests[0].descriptions, ui::importDescriptions(f.lang()));
    EXPECT_EQ(choices->requests[0].extension, L"csv");
    // The source dialog requires an existing file; the Save dialog for the new book does not.
    EXPECT_TRUE(choices->requests[0].mustExist);
    EXPECT_FALSE(choices->requests[1].mustExist);
    // Both dialogs start in the open book's folder.
    for (const ui::FileChoice& request : choices->requests) {
        EXPECT_EQ(request.initialFolder, QFileInfo(QString::fromStdWString(first)).absolutePath().toStdWString());
    }
    EXPECT_EQ(choices->requests[1].mode, ui::FileChoice::Mode::Save);
    EXPECT_EQ(choices->requests[1].descriptions, std::vector<std::wstring>{f.text(L"file_mask")});

    // Cancel in the save question stops before anything is written.
    const std::wstring target = f.path(QStringLiteral("new.zab"));
    f.messages->shown.clear();
    // The answers are used in order: No to adding, then Cancel to message 19.
    f.messages->answers = {ui::IdNo, ui::IdCancel};
    choices->answers = {{csv, 1}, {target, 1}};
    d->importBook();
    EXPECT_EQ(shownTexts(), (std::vector<std::wstring>{f.text(L"import_add_to_open_book"), messageText(19)}));
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdWString(target)));
    EXPECT_EQ(d->book()->name(), L"Unsaved");
}

// The import becomes a new book at target, placed before the old file in the recent list. It is
// saved at once, so it is not modified, and only Jiro is in it.
TEST_F(FileCommands, ImportMakesAndSavesTheNewBookAndReportsRefusedRecords) {
    const std::wstring first = f.writeBook(QStringLiteral("first.zab"), {{.name = L"Taro"}});
    const std::wstring csv = f.path(QStringLiteral("list.csv"));
    writeCsv(csv, {{.name = L"Jiro"}, {.name = L"Saburo", .fax = L"0999"}});
    // Saburo's fax number becomes one the model refuses.
    {
        QFile file(QString::fromStdWString(csv));
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        QByteArray content = file.readAll();
        ASSERT_TRUE(content.contains("0999"));
        content.replace("0999", "x!y");
        // resize(0) truncates the file, so the edited bytes replace the old content instead of
        // following it.
        file.resize(0);
        file.write(content);
    }
    auto d = open(first);
    ASSERT_TRUE(d);
    const std::wstring target = f.path(QStringLiteral("imported.zab"));
    choices->answers = {{csv, 1}, {target, 1}};
    d->importBook();
    EXPECT_EQ(shownTexts(), std::vector<std::wstring>{f.text(L"import_add_to_open_book")});  // answered No
    EXPECT_EQ(d->recentFiles().files(), (std::vector<std::wstring>{target, first}));
    EXPECT_EQ(d->book()->name(), f.text(L"default_address_name"));
    EXPECT_FALSE(d->book()->isModified());
    auto saved = uitest::emptyBook(false, target);
    ASSERT_EQ(saved->load(), 0);
    EXPECT_EQ(saved->persons().count(), 1u);
    EXPECT_EQ(d->listModel()->destinationCount(), 1);
    ASSERT_EQ(reported.size(), 1u);
    ASSERT_FALSE(reported[0].empty());
    for (const ImportError& error : reported[0]) EXPECT_EQ(error.index, reported[0].front().index);  // Saburo only
}

TEST_F(FileCommands, ImportParseFailuresShowTheirMessageWithThePath) {
    const std::wstring first = f.writeBook(QStringLiteral("first.zab"), {});
    const std::wstring empty = f.path(QStringLiteral("empty.csv"));
    // A temporary ofstream creates an empty file and closes it at once.
    std::ofstream(QString::fromStdWString(empty).toStdString());
    const std::wstring missing = f.path(QStringLiteral("missing.csv"));
    auto d = open(first);
    ASSERT_TRUE(d);
    struct Case { std::wstring path; int kind; };
    // An empty file gives message 21 and a missing one gives 23, each with the path. In both cases
    // the import stops after the source request and leaves the recent list as it was.
    for (const Case& c : {Case{empty, 21}, Case{missing, 23}}) {
        f.messages->shown.clear();
        choices->requests.clear();
        choices->answers = {{c.path, 1}};
        d->importBook();
        EXPECT_EQ(shownTexts(), std::vector<std::wstring>{messageText(c.kind, c.path)});
        EXPECT_EQ(choices->requests.size(), 1u);
        EXPECT_EQ(d->recentFiles().files(), std::vector<std::wstring>{first});
    }
}

// The first export writes the saved book without any message and records one Save request with the
// legacy and vCard filters.
TEST_F(FileCommands, ExportWritesTheOpenBookWarnsOfCommasAndReportsAFailedWrite) {
    const std::wstring first = f.writeBook(QStringLiteral("first.zab"), {{.name = L"Taro"}});
    auto d = open(first);
    ASSERT_TRUE(d);
    const std::wstring csv = f.path(QStringLiteral("out.csv"));
    choices->answers = {{csv, 1}};
    d->exportBook();
    EXPECT_TRUE(f.messages->shown.empty());
    EXPECT_TRUE(QFileInfo(QString::fromStdWString(csv)).size() > 0);
    ASSERT_EQ(choices->requests.size(), 1u);
    EXPECT_EQ(choices->requests[0].mode, ui::FileChoice::Mode::Save);
    EXPECT_EQ(choices->requests[0].descriptions,
              (std::vector<std::wstring>{f.text(L"file_mask_legacy"), f.text(L"file_mask_vcard")}));
    EXPECT_EQ(choices->requests[0].extension, L"csv");

    // Unsaved edits go out too; a comma is dropped with a warning.
    d->controls().nameEdit->setText(QStringLiteral("Ta,ro"));
    d->controls().faxEdit->setText(QStringLiteral("0123"));
    d->addDestination();
    const std::wstring commas = f.path(QStringLiteral("commas.csv"));
    // The two exports below use these two answers in turn. commas.csv is written with warning 24.
    // nowhere/out.csv has no folder, so its write fails and the last message shown is 25.
    choices->answers = {{commas, 1}, {f.path(QStringLiteral("nowhere/out.csv")), 1}};
    d->exportBook();
    EXPECT_EQ(shownTexts(), std::vector<std::wstring>{messageText(24)});
    EXPECT_TRUE(QFileInfo::exists(QString::fromStdWString(commas)));
    f.messages->shown.clear();
    d->exportBook();
    EXPECT_EQ(shownTexts().back(), messageText(25, L""));
}

// Export filter 2 is vCard, so out.vcf starts with the vCard 4.0 header. Importing it back with
// the vCard import filter and saving under target gives a book with Taro at key 0 and the fax at
// key 100.
TEST_F(FileCommands, ExportAndImportAsVCardByTheChosenFilter) {
    const std::wstring first = f.writeBook(QStringLiteral("first.zab"), {{.name = L"Taro", .fax = L"0312"}});
    auto d = open(first);
    ASSERT_TRUE(d);
    const std::wstring vcf = f.path(QStringLiteral("out.vcf"));
    choices->answers = {{vcf, 2}};
    d->exportBook();
    EXPECT_TRUE(f.messages->shown.empty());
    QFile written(QString::fromStdWString(vcf));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_TRUE(written.readAll().startsWith("BEGIN:VCARD\r\nVERSION:4.0\r\n"));

    const std::wstring target = f.path(QStringLiteral("from-vcard.zab"));
    // vCard is the filter before the mail clients' CSV.
    choices->answers = {{vcf, static_cast<int>(ui::importDescriptions(f.lang()).size()) - 1}, {target, 1}};
    d->importBook();
    EXPECT_EQ(shownTexts(), std::vector<std::wstring>{f.text(L"import_add_to_open_book")});  // answered No
    auto saved = uitest::emptyBook(false, target);
    ASSERT_EQ(saved->load(), 0);
    ASSERT_EQ(saved->persons().count(), 1u);
    EXPECT_EQ(saved->persons()[0]->get(0), L"Taro");
    EXPECT_EQ(saved->persons()[0]->get(100), L"0312");
}

TEST_F(FileCommands, OkSavesWhenAskedAndStaysOpenWhenTheSaveFails) {
    // The book lives in a subfolder so that removing the folder later makes its save fail.
    QDir(QString::fromStdWString(f.path(QStringLiteral("sub")))).mkpath(QStringLiteral("."));
    const std::wstring first = f.writeBook(QStringLiteral("sub/first.zab"), {});
    auto d = open(first);
    ASSERT_TRUE(d);

    d->okClicked();  // unchanged: no question
    EXPECT_EQ(d->result(), QDialog::Accepted);
    EXPECT_TRUE(f.messages->shown.empty());

    // Reassigning d destroys the previous window before a new one opens on the same file.
    d = open(first);
    uitest::typeOver(d->controls().bookNameEdit, QStringLiteral("Renamed"));
    f.messages->answers = {ui::IdYes};
    d->okClicked();
    EXPECT_EQ(d->result(), QDialog::Accepted);
    auto saved = uitest::emptyBook(false, first);
    ASSERT_EQ(saved->load(), 0);
    EXPECT_EQ(saved->name(), L"Renamed");

    d = open(first);
    uitest::typeOver(d->controls().bookNameEdit, QStringLiteral("Lost?"));
    QDir(QString::fromStdWString(f.path(QStringLiteral("sub")))).removeRecursively();
    f.messages->shown.clear();
    // The file is gone since it was read: writing it again is the user's choice.
    f.messages->answers = {ui::IdYes, ui::IdYes};
    d->okClicked();
    // The answers are Yes to save and Yes to the changed-elsewhere warning; then message 18
    // reports the failed write. The window stays open and the book stays modified.
    EXPECT_EQ(shownTexts(), (std::vector<std::wstring>{messageText(19), f.text(L"warning_file_changed_elsewhere"),
                                                       messageText(18)}));
    EXPECT_TRUE(d->isVisible());
    EXPECT_TRUE(d->book()->isModified());

    // An empty book name refuses the save with message 1.
    uitest::typeOver(d->controls().bookNameEdit, {});
    f.messages->shown.clear();
    f.messages->answers = {ui::IdYes};
    d->okClicked();
    // The empty name refuses the save, so message 1 follows the save question and nothing is
    // written.
    EXPECT_EQ(shownTexts(), (std::vector<std::wstring>{messageText(19), messageText(1)}));
    EXPECT_TRUE(d->isVisible());
}

// A blank name sets nameError but leaves the book unmodified, so Cancel closes at once. After a
// real change, Escape and the close box each ask message 20. No keeps the window open; Yes closes
// it as rejected without writing, so the file keeps the name Book.
TEST_F(FileCommands, CancelAsksOnlyForAChangedBookAndEscapeAndTheCloseBoxAreCancel) {
    const std::wstring first = f.writeBook(QStringLiteral("first.zab"), {});
    {
        auto d = open(first);
        uitest::typeOver(d->controls().bookNameEdit, {});  // only an invalid name: the book is unchanged
        ASSERT_NE(d->nameError(), 0);
        d->controls().buttonBox->button(QDialogButtonBox::Cancel)->click();
        EXPECT_FALSE(d->isVisible());
        EXPECT_EQ(d->result(), QDialog::Rejected);
        EXPECT_TRUE(f.messages->shown.empty());
    }
    auto d = open(first);
    uitest::typeOver(d->controls().bookNameEdit, QStringLiteral("Changed"));
    f.messages->answers = {ui::IdNo, ui::IdNo};
    QTest::keyClick(d.get(), Qt::Key_Escape);
    d->close();
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(shownTexts(), (std::vector<std::wstring>{messageText(20), messageText(20)}));
    f.messages->answers = {ui::IdYes};
    d->close();
    EXPECT_FALSE(d->isVisible());
    EXPECT_EQ(d->result(), QDialog::Rejected);
    auto saved = uitest::emptyBook(false, first);
    ASSERT_EQ(saved->load(), 0);
    EXPECT_EQ(saved->name(), L"Book");  // nothing saved
}

TEST_F(FileCommands, AStoredListOfFiveStaysFiveOrMoreAndIsStoredBack) {
    const std::wstring first = f.writeBook(QStringLiteral("first.zab"), {});
    // Five stored entries, including a duplicate and an empty one, are taken as they are.
    f.recent->files = {first, L"/a.zab", L"/b.zab", L"/a.zab", L""};
    {
        auto d = open({});
        ASSERT_TRUE(d);
        EXPECT_EQ(d->recentFiles().files().size(), 5u);
        const std::wstring fresh = f.path(QStringLiteral("fresh.zab"));
        choices->answers = {{fresh, 1}};
        d->browseForBook();
        EXPECT_EQ(d->recentFiles().files(),
                  (std::vector<std::wstring>{fresh, first, L"/a.zab", L"/b.zab", L"/a.zab", L""}));
    }
    // Leaving the block destroys the window, which stores the list once with all six entries;
    // adding a sixth did not cut it back to five.
    EXPECT_EQ(f.recent->stores, 1);
    EXPECT_EQ(f.recent->files.size(), 6u);
}

// With no collection file, or a missing one, the help_missing error ends in that path and the help
// service is never called. With the collection present, the Help button asks for topic 0, and
// after 2 is pushed onto the context stack, showHelp asks for topic 2.
TEST_F(FileCommands, HelpShowsThePageOfTheDialogInFrontOrTellsThatThereIsNoHelp) {
    const std::wstring first = f.writeBook(QStringLiteral("first.zab"), {});
    const QString missing = QString::fromStdWString(f.path(QStringLiteral("missing.qhc")));
    for (const QString& helpFile : {QString(), missing}) {
        auto d = open(first, helpFile);
        d->showHelp();
        ASSERT_EQ(f.messages->shown.size(), 1u);
        EXPECT_EQ(f.messages->shown[0].title, QString::fromStdWString(f.text(L"dialog_error")));
        EXPECT_TRUE(f.messages->shown[0].text.startsWith(QString::fromStdWString(f.text(L"help_missing"))));
        EXPECT_TRUE(f.messages->shown[0].text.endsWith(helpFile));
        f.messages->shown.clear();
    }
    EXPECT_TRUE(help->shown.empty());

    const QString collection = QString::fromStdWString(f.path(QStringLiteral("english.qhc")));
    QFile(collection).open(QIODevice::WriteOnly);
    auto d = open(first, collection);
    d->controls().buttonBox->button(QDialogButtonBox::Help)->click();
    d->helpContextStack().push_back(2);
    d->showHelp();
    ASSERT_EQ(help->shown.size(), 2u);
    EXPECT_EQ(help->shown[0], std::make_pair(collection, QString::fromStdWString(ui::helpTopic(0))));
    EXPECT_EQ(help->shown[1].second, QString::fromStdWString(ui::helpTopic(2)));
    EXPECT_TRUE(f.messages->shown.empty());
}

// The About button hands the window itself to showAbout as the owner.
TEST_F(FileCommands, AboutGoesToTheApplicationsBox) {
    auto d = open(f.writeBook(QStringLiteral("first.zab"), {}));
    d->controls().aboutButton->click();
    EXPECT_EQ(aboutOwners, std::vector<QWidget*>{d.get()});
}

}  // namespace
