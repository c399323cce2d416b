// The older lists merged into a real book: what the readers make must pass the model's rules.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <tuple>

#include "addressbook/address.h"
#include "addressbook/book.h"
#include "addressbook/create_book.h"
#include "addressbook/group.h"
#include "addressbook/person.h"
#include "formats/parser_driver.h"
#include "formats/tamsin/tamsin_reader.h"
#include "formats/wrenlet/wrenlet_reader.h"
#include "support/older_files.h"

namespace {

// The model judges phonetic readings by the ANSI code page, chosen once per process.
const bool kJapaneseCodePage = [] { return ::setenv("ZAB_ANSI_CODEPAGE", "CP932", 1) == 0; }();

using older_test::lines;
using older_test::TempFolder;

// (group name, member's name, address key, destination type) for every member, in order.
using Member = std::tuple<std::wstring, std::wstring, int, int>;

// Walks the groups in the book's order and, inside each group, its members in order, so the
// expected vectors pin both orders; a member with no owner adds an empty name rather than being
// skipped.
std::vector<Member> members(const addressbook::Book& book) {
    std::vector<Member> out;
    for (const addressbook::Group* group : book.groups()) {
        for (const addressbook::Address* address : group->members()) {
            const auto owner = address->owner();
            out.emplace_back(group->get(1000), owner ? owner->get(0) : L"", address->type(), address->destinationType());
        }
    }
    return out;
}

// The parse check is EXPECT, not ASSERT, so a failed parse still merges whatever the parser holds
// into the fresh book at new.zab, and the caller sees both failures.
std::shared_ptr<addressbook::Book> merged(std::unique_ptr<Parser> parser, const std::wstring& source,
                                          const TempFolder& folder, ImportErrors& errors) {
    ParserDriver driver(std::move(parser));
    EXPECT_EQ(driver.parse(source), ParseOk);
    auto book = addressbook::createBook(false, false, folder.path("new.zab"));
    errors = driver.merge(*book);
    return book;
}

// 東京営業 names group 1 in its Groups cell and 山田 names only group 2, yet the expected members list
// 山田 under both, so membership carries up to the enclosing group.
TEST(MergeOlderLists, HeaderMappedListArrivesWithHiraganaAndNestedMemberships) {
    ASSERT_TRUE(kJapaneseCodePage);
    TempFolder folder;
    const std::wstring source = folder.write(
        "list.csv",
        lines({L"#Format Version: 4.0.0.0",
               L"Index in ACLs and Groups,Entry Type,Name,Phonetic Name,Fax Destination,Fax Line Type,Ifax Enable,"
               L"Ifax Address,Ifax Direct SMTP,E-mail Address,Direct SMTP,Registration No.,Groups",
               L"1,G,営業部,ｴｲｷﾞｮｳﾌﾞ,,,,,,,,,",
               L"2,G,東京営業,ﾄｳｷｮｳ,,,,,,,,,1",
               L"10,U,山田,ﾔﾏﾀﾞ ﾀﾛｳ,03-1234-5678,g3,0,,,yamada@example.com,0,,2",
               L"11,U,支店,ｼﾃﾝ,192.168.0.1,sip,,,,,,,1"}));
    auto parser = std::make_unique<WrenletParser>(nullptr);
    parser->setLanguage(L"japanese");
    ImportErrors errors;
    const auto book = merged(std::move(parser), source, folder, errors);

    EXPECT_EQ(errors, ImportErrors{});
    std::vector<std::wstring> furigana;
    for (const addressbook::Person* person : book->persons()) furigana.push_back(person->get(1));
    // Half-width katakana readings come back as hiragana, with the space in ﾔﾏﾀﾞ ﾀﾛｳ kept.
    EXPECT_EQ(furigana, (std::vector<std::wstring>{L"やまだ たろう", L"してん"}));
    std::vector<std::wstring> groupFurigana;
    for (const addressbook::Group* group : book->groups()) groupFurigana.push_back(group->get(1001));
    EXPECT_EQ(groupFurigana, (std::vector<std::wstring>{L"えいぎょうぶ", L"とうきょう"}));
    // 山田 joins through its fax address (key and destination type 100), and 支店, whose destination
    // is an IP address with sip, joins through 300; 山田's e-mail address does not appear as a
    // member.
    EXPECT_EQ(members(*book), (std::vector<Member>{{L"営業部", L"山田", 100, 100},
                                                   {L"営業部", L"支店", 300, 300},
                                                   {L"東京営業", L"山田", 100, 100}}));
}

TEST(MergeOlderLists, TaggedListEntriesJoinByTheirDeviceAsTheirKind) {
    ASSERT_TRUE(kJapaneseCodePage);
    TempFolder folder;
    // The first line is free text, the version line follows it, and the header tags pick the
    // columns.
    const std::wstring source = folder.write(
        "list.csv", lines({L"x", L"#Format Version:3.5.1.0", L"<index>,<type>,<name>,<faxNumber>,<lineType>,<group>",
                           L"1,G,Team,,,", L"12,A,Branch,192.168.0.1,13,1", L"13,A,Office,0312345678,0,1"}));
    ImportErrors errors;
    const auto book = merged(std::make_unique<TamsinVekParser>(nullptr), source, folder, errors);
    EXPECT_EQ(errors, ImportErrors{});
    // "<index>" is the device, always in use: the device address joins, typed as the entry's kind.
    EXPECT_EQ(members(*book), (std::vector<Member>{{L"Team", L"Office", 400, 100}, {L"Team", L"Branch", 400, 300}}));
}

}  // namespace
