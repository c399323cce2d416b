// The merge against the real model: what arrives in the book, what is refused, and the limits.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "formats/legacy/legacy_reader.h"
#include "formats/parser_driver.h"
#include "support/model_helpers.h"
#include "support/temp_folder.h"

namespace {

using E = ImportError;

// Settings are set first and the given fields afterwards, so a case can override any default,
// including a line type left empty.
std::shared_ptr<PersonInfo> record(std::int32_t index, std::initializer_list<std::pair<int, std::wstring>> fields) {
    auto p = std::make_shared<PersonInfo>();
    p->index = index;
    // What the legacy reader gives for empty settings columns.
    p->setField(7, L"g3");
    p->setField(9, L"off");
    p->setField(11, L"h323");
    p->setField(13, L"off");
    for (const auto& [n, text] : fields) p->setField(n, text);
    return p;
}

std::shared_ptr<GroupInfo> groupRecord(std::int32_t index, const std::wstring& name, const std::wstring& furigana = L"") {
    auto g = std::make_shared<GroupInfo>();
    g->index = index;
    g->setField(0, name);
    g->setField(1, furigana);
    return g;
}

// newBook(true) makes the western-mode book used where phonetic fields only raise notices. The
// default false is the mode the other tests check furigana in.
class Merge : public testing::Test {
protected:
    std::shared_ptr<addressbook::Book> newBook(bool nonJapanese = false) {
        return addressbook::createBook(nonJapanese, false, folder.wpath("new.zab"));
    }

    TempFolder folder;
    std::unique_ptr<Parser> parser = std::make_unique<Parser>();
};

TEST_F(Merge, ValidRecordArrivesWithEveryValue) {
    // A G4 number is only valid once the line type is set, so settings must go in before addresses.
    parser->addPerson(record(1, {{0, L"山田"}, {1, L"やまだ"}, {2, L"会社"}, {3, L"かいしゃ"}, {4, L"営業"},
                                 {5, L"様"}, {6, L"0312U12/34"}, {7, L"g4"}, {8, L"t@example.com"}, {9, L"on"},
                                 {10, L"192.168.0.1"}, {11, L"sip"}, {12, L"12"}, {13, L"off"}}));
    ParserDriver driver(std::move(parser));
    auto book = newBook();
    EXPECT_EQ(driver.merge(*book), ImportErrors{});
    // personTexts lists the name fields 0 to 5, then line type, mail setting, protocol and device
    // use, then the fax, mail, IP and device addresses. A G4 fax number is accepted here because
    // the line type was set.
    EXPECT_EQ(personTexts(*book),
              (std::vector<std::vector<std::wstring>>{{L"山田", L"やまだ", L"会社", L"かいしゃ", L"営業", L"様",
                                                       L"g4", L"on", L"sip", L"off", L"0312U12/34",
                                                       L"t@example.com", L"192.168.0.1", L"12"}}));
}

struct RealCase {
    const char* name;
    std::vector<std::pair<int, std::wstring>> fields;
    ImportErrors errors;
    // key, expected text after the import; empty list when the record is not imported.
    std::vector<std::pair<std::uint16_t, std::wstring>> expected;
};

class MergeReal : public testing::TestWithParam<RealCase> {};

// ctest lists each case by its name rather than its bytes.
void PrintTo(const RealCase& c, std::ostream* os) { *os << c.name; }

// Each case starts from record(3, {}), so only the listed fields differ from the defaults. The
// book is made with false as its first argument, like newBook's default.
TEST_P(MergeReal, ErrorsAndResult) {
    const auto& c = GetParam();
    TempFolder folder;
    auto p = record(3, {});
    for (const auto& [n, text] : c.fields) p->setField(n, text);
    auto parser = std::make_unique<Parser>();
    parser->addPerson(p);
    ParserDriver driver(std::move(parser));
    auto book = addressbook::createBook(false, false, folder.wpath("b.zab"));
    EXPECT_EQ(driver.merge(*book), c.errors);
    // A refused record leaves the book empty; otherwise exactly one person is expected and its
    // listed keys are checked.
    ASSERT_EQ(book->persons().count(), c.expected.empty() ? 0u : 1u);
    for (const auto& [key, text] : c.expected) EXPECT_EQ(book->persons()[0]->get(key), text) << key;
}

// k65 is 65 characters, long enough to be refused as name, company and group name in these cases.
const std::wstring k65(65, L'x');

// Each error is (record index, code). A rejected field reports its field number and is stored
// empty, or as the default for settings (g3, off, h323). A record left without a usable name or
// address also reports 16 and is not imported, as a long name or a bad sole fax shows. Book keys
// are 0 to 5 for names, 100/101 for fax and line type, 200/201 for mail and its setting, 300/301
// for IP and protocol, and 400/401 for the device.
INSTANTIATE_TEST_SUITE_P(Cases, MergeReal, testing::Values(
    RealCase{"empty_name", {{6, L"0123"}}, {E{3, 16}}, {}},
    RealCase{"name_too_long", {{0, k65}, {6, L"0123"}}, {E{3, 0}, E{3, 16}}, {}},
    RealCase{"no_address_at_all", {{0, L"N"}}, {E{3, 16}}, {}},
    RealCase{"company_rejected_with_its_furigana", {{0, L"N"}, {6, L"0123"}, {2, k65}, {3, L"かな"}},
             {E{3, 2}}, {{2, L""}, {3, L""}}},
    RealCase{"furigana_in_katakana", {{0, L"N"}, {1, L"カナ"}, {6, L"0123"}}, {E{3, 1}}, {{1, L""}}},
    RealCase{"unknown_line_type_from_the_file", {{0, L"N"}, {6, L"0123"}, {7, L""}}, {E{3, 7}}, {{101, L"g3"}, {100, L"0123"}}},
    RealCase{"smtp_yes", {{0, L"N"}, {8, L"a@b.c"}, {9, L"yes"}}, {E{3, 9}}, {{201, L"off"}, {200, L"a@b.c"}}},
    RealCase{"bad_fax_kept_mail", {{0, L"N"}, {6, L"0312W12"}, {8, L"a@b.c"}}, {E{3, 6}}, {{100, L""}, {200, L"a@b.c"}}},
    RealCase{"bad_only_address", {{0, L"N"}, {6, L"0312W12"}}, {E{3, 6}, E{3, 16}}, {}},
    RealCase{"bad_device_while_used", {{0, L"N"}, {6, L"0123"}, {12, L"0"}, {13, L"on"}}, {E{3, 12}, E{3, 16}}, {}},
    RealCase{"empty_use_device", {{0, L"N"}, {6, L"0123"}, {13, L""}}, {E{3, 13}}, {{401, L"off"}}},
    RealCase{"protocol_left_empty", {{0, L"N"}, {10, L"192.168.0.1"}, {11, L""}}, {E{3, 11}},
             {{301, L"h323"}, {300, L"192.168.0.1"}}},
    RealCase{"honorific_not_a_code", {{0, L"N"}, {6, L"0123"}, {5, L"Mr"}}, {E{3, 5}}, {{5, L""}}},
    // Control characters are refused in every field, whatever the reader let through.
    RealCase{"nul_in_name", {{0, std::wstring(L"Ta\0ro", 5)}, {6, L"0123"}}, {E{3, 0}, E{3, 16}}, {}},
    RealCase{"line_break_in_name", {{0, L"Ta\nro"}, {6, L"0123"}}, {E{3, 0}, E{3, 16}}, {}},
    RealCase{"cr_in_furigana", {{0, L"N"}, {1, L"かな\r"}, {6, L"0123"}}, {E{3, 1}}, {{1, L""}}},
    RealCase{"tab_in_company", {{0, L"N"}, {2, L"A\tB"}, {3, L"かな"}, {6, L"0123"}}, {E{3, 2}}, {{2, L""}, {3, L""}}},
    RealCase{"unit_separator_in_department", {{0, L"N"}, {4, L"D\x1f"}, {6, L"0123"}}, {E{3, 4}}, {{4, L""}}},
    RealCase{"delete_in_company_furigana", {{0, L"N"}, {2, L"C"}, {3, L"か\x7f"}, {6, L"0123"}}, {E{3, 3}},
             {{2, L"C"}, {3, L""}}},
    RealCase{"escape_in_line_type", {{0, L"N"}, {6, L"0123"}, {7, L"g3\x1b"}}, {E{3, 7}}, {{101, L"g3"}}},
    RealCase{"nul_after_mail_keeps_fax", {{0, L"N"}, {6, L"0123"}, {8, std::wstring(L"a@b.c\0", 6)}}, {E{3, 8}},
             {{100, L"0123"}, {200, L""}}},
    RealCase{"bell_in_device", {{0, L"N"}, {6, L"0123"}, {12, L"12\a"}}, {E{3, 12}}, {{100, L"0123"}, {400, L""}}},
    RealCase{"printable_neighbours_stay", {{0, L"N ~ !"}, {6, L"0123"}}, {}, {{0, L"N ~ !"}}}),
    [](const auto& info) { return std::string(info.param.name); });

// In western mode, katakana furigana and a bad honorific raise no error, and both the person and
// the group are kept.
TEST_F(Merge, PhoneticFieldsAreNoticesInWesternMode) {
    parser->addPerson(record(1, {{0, L"N"}, {1, L"カナ"}, {5, L"bad"}, {6, L"0123"}}));
    parser->addGroup(groupRecord(1, L"G", L"カナ"));
    ParserDriver driver(std::move(parser));
    auto book = newBook(true);
    EXPECT_EQ(driver.merge(*book), ImportErrors{});
    EXPECT_EQ(book->persons().count(), 1u);
    EXPECT_EQ(book->groups().count(), 1u);
}

// The over-long group name is refused (14). Katakana furigana keeps the group but clears its
// furigana (15). Group keys are 1000 for the name and 1001 for the furigana.
TEST_F(Merge, GroupNamesAndFurigana) {
    parser->addGroup(groupRecord(4, k65));
    parser->addGroup(groupRecord(5, L"Katakana", L"カナ"));
    parser->addGroup(groupRecord(6, L"Fine", L"かな"));
    ParserDriver driver(std::move(parser));
    auto book = newBook();
    EXPECT_EQ(driver.merge(*book), (ImportErrors{E{4, 14}, E{5, 15}}));
    ASSERT_EQ(book->groups().count(), 2u);
    EXPECT_EQ(book->groups()[0]->get(1000), L"Katakana");
    EXPECT_EQ(book->groups()[0]->get(1001), L"");
    EXPECT_EQ(book->groups()[1]->get(1001), L"かな");
}

// A control character in a group name refuses the group (14). In its furigana it clears only the
// furigana (15), so Club stays.
TEST_F(Merge, ControlCharactersInGroupsAreRefused) {
    parser->addGroup(groupRecord(4, std::wstring(L"Team\0", 5)));
    parser->addGroup(groupRecord(5, L"Line\nbreak"));
    parser->addGroup(groupRecord(6, L"Club", L"くらぶ\t"));
    ParserDriver driver(std::move(parser));
    auto book = newBook();
    EXPECT_EQ(driver.merge(*book), (ImportErrors{E{4, 14}, E{5, 14}, E{6, 15}}));
    ASSERT_EQ(book->groups().count(), 1u);
    EXPECT_EQ(book->groups()[0]->get(1000), L"Club");
    EXPECT_EQ(book->groups()[0]->get(1001), L"");
}

// A reader's notices come before the errors of the first record of their index; those of records
// past the limit are not reported, those of an index no record carries come last.
TEST_F(Merge, ReaderNoticesJoinTheErrorsOfTheirRecords) {
    struct Case {
        const char* name;
        int maxPersons;
        ImportErrors errors;
    };
    // With every record: index 2's notice comes first, then index 3's notice before its own errors
    // even though that record is refused, then both of index 4's notices. Index 9, carried by no
    // record, comes last. With a limit of 1, record 3 is refused (17), the notices of records 3
    // and 4 vanish, and index 9's still comes last.
    const std::vector<Case> cases = {
        {"all records", 2000, {E{2, 22}, E{3, 21}, E{3, 0}, E{3, 16}, E{4, 21}, E{4, 21}, E{9, 22}}},
        {"past the limit", 1, {E{2, 22}, E{3, 17}, E{9, 22}}},
    };
    for (const Case& c : cases) {
        auto reader = std::make_unique<Parser>();
        reader->addPerson(record(2, {{0, L"Two"}, {6, L"0123"}}));
        reader->addPerson(record(3, {{0, k65}, {6, L"0123"}}));
        reader->addPerson(record(4, {{0, L"Four"}, {6, L"0456"}}));
        reader->addNotice(3, ImportErrorCode::FaxExtensionDropped);
        reader->addNotice(2, ImportErrorCode::LongLineDropped);
        reader->addNotice(9, ImportErrorCode::LongLineDropped);
        reader->addNotice(4, ImportErrorCode::FaxExtensionDropped);
        reader->addNotice(4, ImportErrorCode::FaxExtensionDropped);
        ParserDriver driver(std::move(reader));
        auto book = newBook();
        EXPECT_EQ(driver.merge(*book, c.maxPersons, 2000), c.errors) << c.name;
    }
}

TEST_F(Merge, MembersJoinWithTheAddressOfTheirKind) {
    auto both = record(1, {{0, L"Both"}, {6, L"0123"}, {8, L"a@b.c"}, {10, L"192.168.0.1"}});
    auto device = record(2, {{0, L"Device"}, {6, L"0456"}, {12, L"7"}, {13, L"on"}});
    auto refused = record(3, {{0, L""}, {6, L"0789"}});
    auto faxOnly = record(4, {{0, L"FaxOnly"}, {6, L"0111"}});
    auto group = groupRecord(1, L"G");
    for (auto& p : {both, device, refused, faxOnly}) parser->addPerson(p);
    parser->addGroup(group);
    linkBoth(MembershipKind::fax, *both, *group);
    linkBoth(MembershipKind::mail, *both, *group);
    linkBoth(MembershipKind::ipfax, *both, *group);
    linkBoth(MembershipKind::mail, *device, *group);
    linkBoth(MembershipKind::fax, *refused, *group);
    linkBoth(MembershipKind::mail, *faxOnly, *group);  // it has no mail address: no member
    ParserDriver driver(std::move(parser));
    auto book = newBook();
    EXPECT_EQ(driver.merge(*book), (ImportErrors{E{3, 16}}));
    ASSERT_EQ(book->groups().count(), 1u);
    // Both joins by fax, mail and IP. Device, with no mail address, still appears once through its
    // device address 400 with kind 200. FaxOnly's mail link adds nothing, and the refused record
    // has no member.
    EXPECT_EQ(memberViews(*book, *book->groups()[0]),
              (std::vector<MemberView>{{0, 100, 100}, {0, 200, 200}, {0, 300, 300}, {1, 400, 200}}));
}

// With 2003 of each, 2000 persons and 2000 groups are kept. Only index 2001 is reported, with 17
// and 18, and 2002 and 2003 are not named.
TEST_F(Merge, LimitsNameTheFirstRefusedRecord) {
    for (int i = 1; i <= 2003; ++i) {
        parser->addPerson(record(i, {{0, L"P" + std::to_wstring(i)}, {6, L"0123"}}));
        parser->addGroup(groupRecord(i, L"G" + std::to_wstring(i)));
    }
    ParserDriver driver(std::move(parser));
    auto book = newBook();
    EXPECT_EQ(driver.merge(*book), (ImportErrors{E{2001, 17}, E{2001, 18}}));
    EXPECT_EQ(book->persons().count(), 2000u);
    EXPECT_EQ(book->groups().count(), 2000u);
}

TEST_F(Merge, LegacyFileWithRepeatedGroupName) {
    const std::string file = std::string("A,,,,,0123,G,,,G3,,,0,,,,,0\n") + "B,,,,,0456,G,,,G3,,,0,,,,,0\n";
    auto legacy = std::make_unique<LegacyParser>();
    legacy->setLanguage(L"english");
    ParserDriver driver(std::move(legacy));
    // The legacy reader parses two rows that both name group G; the merge must make one group, not
    // two.
    ASSERT_EQ(driver.parse(folder.write("in.csv", file)), ParseOk);
    auto book = newBook(true);
    EXPECT_EQ(driver.merge(*book), ImportErrors{});
    ASSERT_EQ(book->groups().count(), 1u);
    // The one group G holds both fax addresses, in row order.
    EXPECT_EQ(memberViews(*book, *book->groups()[0]), (std::vector<MemberView>{{0, 100, 100}, {1, 100, 100}}));
}

}  // namespace
