// Whole files of each exporter shape through the parser, and what a reading refuses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formats/import_result.h"
#include "formats/mailcsv/mailcsv_reader.h"
#include "formats/parser_driver.h"
#include "platform/utf16.h"
#include "support/temp_folder.h"

namespace {

// Name, reading, company, company reading, department, fax, mail, and the record's line.
struct Person {
    std::wstring name, reading, company, companyReading, department, fax, mail;
    std::int32_t line;
    // Default equality compares every field, the line included.
    bool operator==(const Person&) const = default;
};

// Name and, per member, the member's name and kind.
struct Group {
    std::wstring name;
    // Each member is given by name and kind.
    std::vector<std::pair<std::wstring, MembershipKind>> members;
    bool operator==(const Group&) const = default;
};

std::vector<Person> personsOf(const Parser& parser) {
    std::vector<Person> out;
    for (const PersonInfo* p : parser.persons()) {
        // Field 6 holds the fax number and field 8 the mail address; fields 5 and 7 are not
        // compared.
        out.push_back({p->field(0), p->field(1), p->field(2), p->field(3), p->field(4), p->field(6), p->field(8), p->index});
    }
    return out;
}

std::vector<Group> groupsOf(const Parser& parser) {
    std::vector<Group> out;
    for (const GroupInfo* g : parser.groups()) {
        out.push_back({g->name(), {}});
        // Members are gathered kind by kind, so within a group every member of an earlier kind
        // comes before those of a later one, whatever their row order. The expectations below put
        // fax members before mail members.
        for (MembershipKind kind : kMembershipKinds) {
            for (const PersonInfo* member : g->memberList(kind)) out.back().members.emplace_back(member->field(0), kind);
        }
    }
    return out;
}

// Prints the compared fields joined by bars, then @ and the line, so a failure shows which record
// differs.
void PrintTo(const Person& p, std::ostream* os) {
    *os << platform::toUtf8(p.name + L"|" + p.reading + L"|" + p.company + L"|" + p.companyReading + L"|" +
                            p.department + L"|" + p.fax + L"|" + p.mail)
        << "@" << p.line;
}
void PrintTo(const Group& g, std::ostream* os) { *os << platform::toUtf8(g.name) << "/" << g.members.size(); }

constexpr auto fax = MembershipKind::fax;
constexpr auto mail = MembershipKind::mail;

struct FileCase {
    const char* file;
    const wchar_t* language;
    std::vector<Person> persons;
    std::vector<Group> groups;
};

TEST(MailCsvFiles, EveryExporterShape) {
    // Each file is read in the language of its exporter. Groups are expected in the order the
    // parser created them. A quoted company such as Acme, Inc. keeps its comma. In sheet_ja, the
    // second record has its company as its name and only a mail address.
    const FileCase cases[] = {
        {"outlook_en.csv", L"english",
         {{L"John Q Public", L"", L"Acme, Inc.", L"", L"Sales", L"001212555-0100", L"john@example.com", 2},
          {L"Erika Muster", L"", L"", L"", L"", L"0049301234567", L"erika@example.de", 4}},
         {{L"Customers", {{L"John Q Public", fax}}}, {L"VIP", {{L"John Q Public", fax}, {L"Erika Muster", fax}}}}},
        {"outlook_ja.csv", L"japanese",
         {{L"山田 太郎", L"やまだ たろう", L"山田商事", L"やまだしょうじ", L"営業部", L"03-1234-5678", L"taro@example.jp", 2},
          {L"佐藤 花子", L"さとう はなこ", L"", L"", L"", L"06-9876-5432", L"", 3}},
         {{L"得意先", {{L"山田 太郎", fax}, {L"佐藤 花子", fax}}}, {L"重要", {{L"山田 太郎", fax}}}}},
        {"google_old.csv", L"english",
         {{L"Ann Lee", L"", L"", L"", L"", L"00442079460018", L"ann@example.com", 2},
          {L"Bo Chen", L"", L"", L"", L"", L"02079460999", L"", 3}},
         {{L"Friends", {{L"Ann Lee", fax}}}}},
        {"google_new.csv", L"japanese",
         {{L"Mori Kenji", L"もり けんじ", L"Mori KK", L"", L"Tech", L"0450001111", L"kenji@example.jp", 2}},
         {{L"starred", {{L"Mori Kenji", fax}}}, {L"Partners", {{L"Mori Kenji", fax}}}}},
        {"thunderbird.csv", L"english",
         {{L"Max P.", L"", L"Power AG", L"", L"R&D", L"01122", L"max@example.org", 2}},
         {}},
        {"sheet_ja.csv", L"japanese",
         {{L"鈴木 一郎", L"", L"鈴木工業", L"", L"", L"03-1111-2222", L"", 2},
          {L"鈴木工業", L"", L"鈴木工業", L"", L"", L"", L"info@suzuki.example", 4}},
         {{L"営業", {{L"鈴木 一郎", fax}}}}},
    };
    for (const FileCase& c : cases) {
        SCOPED_TRACE(c.file);
        MailCsvParser parser;
        parser.setLanguage(c.language);
        // ZAB_TEST_DATA_DIR must expand to a string literal, because it is joined to the folder
        // name by adjacent-literal concatenation.
        ASSERT_EQ(parser.parse(platform::fromUtf8(std::string(ZAB_TEST_DATA_DIR "/mailcsv/") + c.file)), ParseOk);
        EXPECT_EQ(personsOf(parser), c.persons);
        EXPECT_EQ(groupsOf(parser), c.groups);
    }
}

TEST(MailCsvFiles, MailOnlyMembersJoinByMail) {
    MailCsvParser parser;
    ASSERT_EQ(parser.parseBytes("Name,Email,Fax,Labels\nAnn,a@x,,Team\nBen,,0123,Team\nCy,,,Team\n"), ParseOk);
    // Ann has only mail, so she joins Team by mail, while Ben has a fax and joins by fax. Cy has
    // neither and joins nothing.
    EXPECT_EQ(groupsOf(parser), (std::vector<Group>{{L"Team", {{L"Ben", fax}, {L"Ann", mail}}}}));
    // The row without fax and mail stays a record, for the merge to report.
    EXPECT_EQ(parser.persons().size(), 3u);
}

TEST(MailCsvFiles, SeparatorDeclaredOnTheFirstLine) {
    MailCsvParser parser;
    ASSERT_EQ(parser.parseBytes("sep=,\r\nName,Fax,Notes;a;b;c\r\nAnn;B,0123,x\r\n"), ParseOk);
    EXPECT_EQ(personsOf(parser), (std::vector<Person>{{L"Ann;B", L"", L"", L"", L"", L"0123", L"", 3}}));
    // The marker is matched regardless of case, and the same parser serves a second reading.
    ASSERT_EQ(parser.parseBytes("SEP=;\nName;Fax\n"), ParseOk);
    EXPECT_EQ(parser.headers(), (std::vector<std::wstring>{L"Name", L"Fax"}));
    // A sep line with nothing after it is an empty file.
    EXPECT_EQ(parser.parseBytes("sep=;"), ParseEmptyFile);
}

TEST(MailCsvFiles, RefusedReadings) {
    // A byte-order mark alone, or blank lines alone, count as empty. An unclosed quote, a header
    // with no known column name, and bytes the english code page cannot decode are illegal. A
    // header with no rows parses with no persons.
    const struct {
        const char* what;
        std::string bytes;
        int code;
    } cases[] = {
        {"no bytes", "", ParseEmptyFile},
        {"only a mark", "\xEF\xBB\xBF", ParseEmptyFile},
        {"only blank lines", "\r\n\n", ParseEmptyFile},
        {"open quote", "Name,Email\n\"Ann,a@x\n", ParseIllegalFormat},
        {"no known header", "Foo,Bar\n1,2\n", ParseIllegalFormat},
        {"undecodable", "Name\n\x81\x8D\x8F\n", ParseIllegalFormat},
        {"header only", "Name,Email\n", ParseOk},
    };
    for (const auto& c : cases) {
        MailCsvParser parser;
        parser.setLanguage(L"english");
        EXPECT_EQ(parser.parseBytes(c.bytes), c.code) << c.what;
        // Every refused reading must leave no persons.
        if (c.code != ParseOk) EXPECT_TRUE(parser.persons().empty()) << c.what;
    }
}

TEST(MailCsvFiles, MissingFileCannotBeOpened) {
    TempFolder folder;
    ParserDriver driver(4, nullptr);
    EXPECT_EQ(driver.parse(folder.wpath("missing.csv")), ParseCannotOpen);
    // A directory path cannot be opened either.
    EXPECT_EQ(driver.parse(platform::fromUtf8(ZAB_TEST_DATA_DIR "/mailcsv")), ParseCannotOpen);
    // A name outside ASCII opens whatever the process locale.
    EXPECT_EQ(driver.parse(folder.write("名簿.csv", "Name,Fax\nAnn,0123\n")), ParseOk);
    // parser() afterwards gives access to the records the driver read.
    EXPECT_EQ(driver.parser()->persons().size(), 1u);
}

TEST(MailCsvFiles, ColumnsSetByHeaderOverrideTheTable) {
    MailCsvParser parser;
    // Header names are matched regardless of case: KUNDE picks the Kunde column. Because telefax
    // is set after Telefax, it decides that TELEFAX is a home fax.
    parser.setHeaderField(L"KUNDE", MailField::Name);
    parser.setHeaderField(L"email", MailField::Ignore);
    parser.setHeaderField(L"Telefax", MailField::BusinessFax);
    parser.setHeaderField(L"Nowhere", MailField::Mail);
    parser.setHeaderField(L"telefax", MailField::HomeFax);  // the later setting of a header wins
    // The header uses semicolons without a sep line, and the rows are still split on them.
    ASSERT_EQ(parser.parseBytes("Kunde;Email;TELEFAX\nAnn;a@x;0123\n"), ParseOk);
    // Email is ignored, so mail stays empty, while the home fax still fills the fax field.
    EXPECT_EQ(personsOf(parser), (std::vector<Person>{{L"Ann", L"", L"", L"", L"", L"0123", L"", 2}}));
    EXPECT_EQ(parser.columns(), (std::vector<MailColumn>{{MailField::Name}, {MailField::Ignore}, {MailField::HomeFax}}));
    // Nowhere matched no header, so it is the only name listed as unmatched.
    EXPECT_EQ(parser.unmatchedHeaders(), std::vector<std::wstring>{L"Nowhere"});
}

TEST(MailCsvFiles, RemapRebuildsTheRecordsFromTheRowsRead) {
    MailCsvParser parser;
    // Without this, a file with no known header is refused as illegal, as in RefusedReadings.
    parser.allowUnknownHeaders(true);
    ASSERT_EQ(parser.parseBytes("Kunde,Adresse,Liste\nAnn,a@x,A;B\n"), ParseOk);
    EXPECT_EQ(parser.dataRowCount(), 1u);
    EXPECT_EQ(parser.headers(), (std::vector<std::wstring>{L"Kunde", L"Adresse", L"Liste"}));
    // remap assigns one field per column and rebuilds persons and groups from the rows kept from
    // the reading. The Groups cell splits at ; into A and B.
    parser.remap({{MailField::Name}, {MailField::Mail}, {MailField::Groups}});
    EXPECT_EQ(personsOf(parser), (std::vector<Person>{{L"Ann", L"", L"", L"", L"", L"", L"a@x", 2}}));
    // Ann has only a mail address, so she joins both groups by mail.
    EXPECT_EQ(groupsOf(parser), (std::vector<Group>{{L"A", {{L"Ann", mail}}}, {L"B", {{L"Ann", mail}}}}));
    parser.remap({{MailField::Name}});  // fewer fields than columns: the rest are ignored
    // With only Name mapped, the Adresse and Liste columns are ignored, so the groups and the mail
    // address are gone.
    EXPECT_TRUE(groupsOf(parser).empty());
    EXPECT_EQ(personsOf(parser).at(0).mail, L"");
}

}  // namespace
