// The editor's Import with a mail client's CSV: the mapping step, and adding to the open book.
#include <gtest/gtest.h>

#include <QFile>
#include <deque>

#include "support/main_dialog_test_support.h"
#include "addressbook/address.h"
#include "formats/mailcsv/mailcsv_reader.h"
#include "ui/main_window/destination_list_model.h"
#include "ui/main_window/file_choice.h"

namespace {

using uitest::EditorFixture;
using uitest::Entry;
using uitest::ScriptedChoices;

// Each test opens the editor on a book the fixture wrote and drives Import through scripted
// services. File dialog answers come from choices and message answers from f.messages. The column
// mapping step is a lambda that logs the parser's headers and, unless confirmMapping is false,
// remaps the last column.
class ImportIntoOpenBook : public ::testing::Test {
protected:
    ImportIntoOpenBook() : f(false) {}

    std::unique_ptr<CAddressBookEditorDlg> open(const std::wstring& target) {
        ui::EditorServices s = f.services();
        s.files = choices;
        s.showImportErrors = [this](QWidget*, const ImportErrors& errors) { reported.push_back(errors); };
        // Each call appends the header row to mapped, so a test can count the calls and check the
        // headers. Returning false leaves the parser untouched, as a cancelled dialog would.
        s.mapColumns = [this](QWidget*, MailCsvParser& parser) {
            mapped.push_back(parser.headers());
            if (!confirmMapping) return false;
            // What the user does in the dialog: the unknown column becomes the mail address.
            std::vector<MailColumn> columns = parser.columns();
            columns.back() = {MailField::Mail, 0};
            parser.remap(columns);
            return true;
        };
        // The constructor takes a non-const Lang, hence the const_cast. A failed initialise yields
        // nullptr, so tests can ASSERT_TRUE on the result.
        auto d = std::make_unique<CAddressBookEditorDlg>(true, const_cast<Lang*>(f.lang()), false, target, nullptr, s);
        if (!d->initialise()) return nullptr;
        d->show();
        return d;
    }

    void writeCsv(const char* text) {
        QFile file(QString::fromStdWString(csv));
        // A fatal assertion here returns from writeCsv only, so the calling test carries on with
        // an unwritten file and then fails at its own checks.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

    int mailCsvFilter() const {
        // Filter indices count from 1, so the number of descriptions is the index of the last
        // filter, the mail clients' CSV. The filter before it is vCard.
        return static_cast<int>(ui::importDescriptions(f.lang()).size());  // the last entry
    }

    std::wstring addQuestion() const { return f.text(L"import_add_to_open_book"); }

    EditorFixture f;
    std::shared_ptr<ScriptedChoices> choices = std::make_shared<ScriptedChoices>();
    std::vector<ImportErrors> reported;
    std::vector<std::vector<std::wstring>> mapped;
    bool confirmMapping = true;
    // Members initialise in declaration order, so f must stay declared before csv, which asks it
    // for a path.
    std::wstring csv = f.path(QStringLiteral("contacts.csv"));
};

// Taro is in both the book and the CSV with the same fax, so only Jiro and Saburo are new. Yes
// puts them into the open book, and the duplicate comes back as a single AlreadyInBook error.
TEST_F(ImportIntoOpenBook, AddsToTheOpenBookKeepingWhatItHolds) {
    const std::wstring first = f.writeBook(QStringLiteral("first.zab"), {{.name = L"Taro", .fax = L"0123"}});
    writeCsv("Name,Fax,Adresse\nTaro,0123,\nJiro,0456,\nSaburo,,s@example.com\n");
    auto d = open(first);
    ASSERT_TRUE(d);
    // Taro's address id is kept so that, after the save, it shows the existing entry was left in
    // place rather than replaced.
    const unsigned taroId = d->book()->persons()[0]->address(100)->id();
    ASSERT_EQ(ui::importFormatKind(mailCsvFilter(), ui::importListHasVekEntry(f.lang())), FormatKind::MailCsv);

    choices->answers = {{csv, mailCsvFilter()}};
    f.messages->answers = {ui::IdYes};
    d->importBook();

    ASSERT_EQ(mapped.size(), 1u);
    EXPECT_EQ(mapped[0], (std::vector<std::wstring>{L"Name", L"Fax", L"Adresse"}));
    ASSERT_EQ(f.messages->shown.size(), 1u);
    EXPECT_EQ(f.messages->shown[0].text.toStdWString(), addQuestion());
    // A single request, the source file, shows that Yes skipped the Save dialog a new book would
    // need.
    EXPECT_EQ(choices->requests.size(), 1u);  // no new book is asked for
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_EQ(reported[0], (ImportErrors{{2, static_cast<std::int32_t>(ImportErrorCode::AlreadyInBook)}}));

    EXPECT_EQ(d->recentFiles().files(), std::vector<std::wstring>{first});
    EXPECT_EQ(d->listModel()->destinationCount(), 3);
    // The import changed the window's book only; it is saved as any other change.
    EXPECT_TRUE(d->isWindowModified());
    {
        auto untouched = uitest::emptyBook(false, first);
        ASSERT_EQ(untouched->load(), 0);
        EXPECT_EQ(untouched->persons().count(), 1u);
    }
    d->saveBook();
    auto saved = uitest::emptyBook(false, first);
    ASSERT_EQ(saved->load(), 0);
    ASSERT_EQ(saved->persons().count(), 3u);
    EXPECT_EQ(saved->persons()[0]->address(100)->id(), taroId);
    EXPECT_EQ(saved->persons()[2]->get(200), L"s@example.com");
}

// Cancel at the add question ends the import after one file request. No asks for a target in a
// second request and opens a new book made from the CSV, which replaces the window's book, so the
// book then holds only Jiro.
TEST_F(ImportIntoOpenBook, NoMakesANewBookAndCancelStops) {
    const std::wstring first = f.writeBook(QStringLiteral("first.zab"), {{.name = L"Taro"}});
    writeCsv("Name,Fax\nJiro,0456\n");
    auto d = open(first);
    ASSERT_TRUE(d);

    choices->answers = {{csv, mailCsvFilter()}};
    f.messages->answers = {ui::IdCancel};
    d->importBook();
    EXPECT_EQ(choices->requests.size(), 1u);
    EXPECT_EQ(d->book()->persons().count(), 1u);

    const std::wstring target = f.path(QStringLiteral("new.zab"));
    choices->answers = {{csv, mailCsvFilter()}, {target, 1}};
    f.messages->answers = {ui::IdNo};
    d->importBook();
    EXPECT_EQ(d->recentFiles().first(), target);
    EXPECT_EQ(d->book()->persons().count(), 1u);
    EXPECT_EQ(d->book()->persons()[0]->get(0), L"Jiro");
}

TEST_F(ImportIntoOpenBook, CancelledMappingImportsNothing) {
    const std::wstring first = f.writeBook(QStringLiteral("first.zab"), {{.name = L"Taro"}});
    writeCsv("Kunde,Telefax\nJiro,0456\n");  // no header known: the user maps them
    auto d = open(first);
    ASSERT_TRUE(d);
    // With the scripted step answering false, it still runs once, but no add question follows, no
    // target is asked for and the book keeps its one entry.
    confirmMapping = false;
    choices->answers = {{csv, mailCsvFilter()}};
    d->importBook();
    EXPECT_EQ(mapped.size(), 1u);
    EXPECT_TRUE(f.messages->shown.empty());
    EXPECT_EQ(choices->requests.size(), 1u);
    EXPECT_EQ(d->book()->persons().count(), 1u);
}

}  // namespace
