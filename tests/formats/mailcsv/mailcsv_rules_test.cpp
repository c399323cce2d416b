// Which column a header names, and how a row's columns become one destination.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formats/mailcsv/mailcsv_columns.h"
#include "formats/mailcsv/mailcsv_records.h"

namespace {

using F = MailField;

// Each case pins recogniseColumn on one header. Case, spacing, full-width letters and full-width
// brackets all give the same column. Numbered headers keep their number as the column's second
// member, so "E-mail 2 Address" gives {Mail, 2}. Headers that are known but unused, like "E-mail 1
// - Type" and "Notes", give Ignore. So do the empty header and a number as long as 123456.
TEST(MailCsvColumns, HeadersAreRecognisedWithoutRegardToCaseSpacingOrWidth) {
    const struct {
        std::wstring header;
        MailColumn column;
    } cases[] = {
        {L"First Name", {F::FirstName, 0}},
        {L"FIRST NAME", {F::FirstName, 0}},
        {L"firstname", {F::FirstName, 0}},
        {L"Business Fax", {F::BusinessFax, 0}},
        {L"E-mail 2 Address", {F::Mail, 2}},
        {L"E-mail 1 - Value", {F::Mail, 1}},
        {L"E-mail 1 - Type", {F::Ignore, 0}},
        {L"Phone 12 - Label", {F::PhoneType, 12}},
        {L"Phone 3 - Value", {F::PhoneValue, 3}},
        {L"Organization 1 - Yomi", {F::CompanyReading, 1}},
        {L"姓 (フリガナ)", {F::LastNameReading, 0}},
        {L"姓（フリガナ）", {F::LastNameReading, 0}},
        {L"勤務先　ＦＡＸ", {F::BusinessFax, 0}},
        {L"電子メール 3 アドレス", {F::Mail, 3}},
        {L"Group Membership", {F::Groups, 0}},
        {L"Labels", {F::Groups, 0}},
        {L"分類", {F::Groups, 0}},
        {L"Display Name", {F::Name, 0}},
        {L"Primary Email", {F::Mail, 0}},
        {L"Notes", {F::Ignore, 0}},
        {L"Phone 123456 - Value", {F::Ignore, 0}},
        {L"", {F::Ignore, 0}},
    };
    for (const auto& c : cases) {
        // Each wide character is narrowed to a char only for the failure message, so a Japanese
        // header prints garbled while the comparison itself still uses the wide text.
        EXPECT_EQ(recogniseColumn(c.header), c.column) << std::string(c.header.begin(), c.header.end());
    }
}

// fieldOfMapKey takes the numeric keys shown and the words "group" and "ignore". Keys are
// case-sensitive, so "Group" gives nullopt, and "5" is not a key either.
TEST(MailCsvColumns, CommandLineKeys) {
    EXPECT_EQ(fieldOfMapKey("0"), F::Name);
    EXPECT_EQ(fieldOfMapKey("1"), F::NameReading);
    EXPECT_EQ(fieldOfMapKey("4"), F::Department);
    EXPECT_EQ(fieldOfMapKey("100"), F::BusinessFax);
    EXPECT_EQ(fieldOfMapKey("200"), F::Mail);
    EXPECT_EQ(fieldOfMapKey("group"), F::Groups);
    EXPECT_EQ(fieldOfMapKey("ignore"), F::Ignore);
    EXPECT_EQ(fieldOfMapKey("5"), std::nullopt);
    EXPECT_EQ(fieldOfMapKey("Group"), std::nullopt);
}

// One row case pairs header columns with a row's cells and names which person field to read back
// (field) and its expected text. japanese selects both the name order and the fax number style.
struct RowCase {
    const char* what;
    bool japanese;
    std::vector<MailColumn> columns;
    std::vector<std::wstring> cells;
    int field;
    std::wstring expected;
};

// The read-back field numbers, as the cases bear out, are 0 name, 1 name reading, 2 company, 3
// company reading, 4 department, 6 fax, 7 line type and 8 mail.
TEST(MailCsvRows, MappingRules) {
    const RowCase cases[] = {
        // Name: display name, else first and last, else company, else mail.
        {"display name wins", false, {{F::FirstName}, {F::LastName}, {F::Name}}, {L"Ann", L"Lee", L"Dr. Lee"}, 0, L"Dr. Lee"},
        {"first middle last", false, {{F::LastName}, {F::MiddleName}, {F::FirstName}}, {L"Lee", L"B.", L"Ann"}, 0, L"Ann B. Lee"},
        {"last first in Japanese mode", true, {{F::FirstName}, {F::LastName}}, {L"太郎", L"山田"}, 0, L"山田 太郎"},
        {"only a last name", false, {{F::FirstName}, {F::LastName}}, {L"", L"Lee"}, 0, L"Lee"},
        {"company when no name", false, {{F::Name}, {F::Company}, {F::Mail}}, {L" ", L"Acme", L"a@x"}, 0, L"Acme"},
        {"mail when nothing else", false, {{F::Name}, {F::Mail}}, {L"", L"a@x"}, 0, L"a@x"},
        {"cells are trimmed", false, {{F::Name}}, {L"  Ann \t"}, 0, L"Ann"},
        // Readings: Japanese mode only, in hiragana.
        {"reading from parts", true, {{F::FirstNameReading}, {F::LastNameReading}}, {L"ﾀﾛｳ", L"ヤマダ"}, 1, L"やまだ たろう"},
        {"whole reading wins", true, {{F::LastNameReading}, {F::NameReading}}, {L"やま", L"やまだ"}, 1, L"やまだ"},
        {"no reading outside Japanese mode", false, {{F::NameReading}}, {L"やまだ"}, 1, L""},
        {"company reading", true, {{F::CompanyReading}}, {L"ｶﾞｯｺｳ"}, 3, L"がっこう"},
        // Fax: business, else home, else other; a Google phone typed as fax.
        {"business before home", false, {{F::HomeFax}, {F::BusinessFax}}, {L"111", L"222"}, 6, L"222"},
        {"home before other", false, {{F::OtherFax}, {F::HomeFax}}, {L"111", L"222"}, 6, L"222"},
        {"other when alone", false, {{F::BusinessFax}, {F::OtherFax}}, {L"", L"333"}, 6, L"333"},
        {"phone typed Fax", false, {{F::PhoneType, 1}, {F::PhoneValue, 1}, {F::PhoneType, 2}, {F::PhoneValue, 2}},
         {L"Mobile", L"999", L"Fax", L"444"}, 6, L"444"},
        {"phone labelled work fax beats home fax column", false, {{F::HomeFax}, {F::PhoneValue, 1}, {F::PhoneType, 1}},
         {L"111", L"555", L"Work Fax"}, 6, L"555"},
        {"fax column beats a phone of lower rank", false, {{F::BusinessFax}, {F::PhoneType, 1}, {F::PhoneValue, 1}},
         {L"111", L"Home Fax", L"555"}, 6, L"111"},
        {"no phone value of that number", false, {{F::PhoneType, 1}, {F::PhoneValue, 2}}, {L"Fax", L"555"}, 6, L""},
        {"first of several values", false, {{F::PhoneType, 1}, {F::PhoneValue, 1}}, {L"Fax", L"555 ::: 666"}, 6, L"555"},
        // Fax numbers normalised by the language's rule.
        {"own country code in Japanese mode", true, {{F::BusinessFax}}, {L"+81 (3) 1234-5678"}, 6, L"031234-5678"},
        {"other country in Japanese mode", true, {{F::BusinessFax}}, {L"+1 212 555 0100"}, 6, L"01012125550100"},
        {"other country otherwise", false, {{F::BusinessFax}}, {L"+49 30 123"}, 6, L"004930123"},
        {"separators dropped", false, {{F::BusinessFax}}, {L"(030) 12.34/5"}, 6, L"03012345"},
        // Mail: the first non-empty column.
        {"first non-empty mail", false, {{F::Mail}, {F::Mail}, {F::Mail}}, {L"", L"b@x", L"c@x"}, 8, L"b@x"},
        {"Google list of mails", false, {{F::Mail, 1}}, {L"a@x ::: b@x"}, 8, L"a@x"},
        // Others.
        {"company and department", false, {{F::Department}, {F::Company}}, {L"Sales", L"Acme"}, 2, L"Acme"},
        {"department", false, {{F::Department}}, {L"Sales"}, 4, L"Sales"},
        {"line type set for the merge", false, {{F::Name}}, {L"A"}, 7, L"g3"},
        {"cells beyond the header are ignored", false, {{F::Name}}, {L"A", L"B"}, 0, L"A"},
        {"columns beyond the cells read empty", false, {{F::Mail}, {F::Name}}, {L"a@x"}, 0, L"a@x"},
    };
    // Each case builds fresh rules so no setting carries over. faxStyle comes from
    // defaultFaxNumberStyle for the same mode, which is why "+81 (3) 1234-5678" becomes
    // "031234-5678" only when japanese is true.
    for (const RowCase& c : cases) {
        MailRowRules rules;
        rules.japaneseMode = c.japanese;
        rules.faxStyle = defaultFaxNumberStyle(c.japanese);
        const MailRow row = mailRowOf(c.cells, c.columns, rules);
        // c.what names the failing case, since the cases share one loop.
        EXPECT_EQ(row.person.field(c.field), c.expected) << c.what;
    }
}

// groupNamesOf splits on " ::: " when present and otherwise on ';'. It trims names, drops empty
// ones, drops "myContacts" and removes a leading "* ". So "* myContacts ::: Friends ::: Work"
// gives Friends and Work, and "A;B ::: C" keeps "A;B" whole.
TEST(MailCsvRows, GroupNames) {
    const struct {
        std::wstring cell;
        std::vector<std::wstring> names;
    } cases[] = {
        {L"Sales;VIP", {L"Sales", L"VIP"}},
        {L" Sales ; ;VIP;", {L"Sales", L"VIP"}},
        {L"* myContacts ::: Friends ::: Work", {L"Friends", L"Work"}},
        {L"myContacts", {}},
        {L"* Starred", {L"Starred"}},
        {L"A;B ::: C", {L"A;B", L"C"}},  // Google's separator wins; ';' is then part of a name
        {L"", {}},
    };
    // The cell is narrowed per character only to label a failure.
    for (const auto& c : cases) EXPECT_EQ(groupNamesOf(c.cell), c.names) << std::string(c.cell.begin(), c.cell.end());
}

}  // namespace
