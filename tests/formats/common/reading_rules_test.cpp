// Rules every list reader shares: line ends, NUL bytes, overlong lines, whole numbers, and nested
// groups whose memberships are bounded by what an import can hold.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "addressbook/book.h"
#include "addressbook/create_book.h"
#include "addressbook/group.h"
#include "formats/legacy/legacy_reader.h"
#include "formats/common/line_reader.h"
#include "formats/parser_driver.h"
#include "formats/tamsin/tamsin_reader.h"
#include "formats/wrenlet/wrenlet_reader.h"
#include "lang/lang.h"
#include "support/older_files.h"

namespace {

using older_test::TempFolder;

const std::string kWrenletHeader =
    "Index in ACLs and Groups,Entry Type,Name,Phonetic Name,Fax Destination,Fax Line Type,Ifax Enable,"
    "Ifax Address,Ifax Direct SMTP,E-mail Address,Direct SMTP,Registration No.,Groups";

// A catalogue with short sectioned-list texts, written once.
const Lang* sectionTexts() {
    static TempFolder folder;
    static const std::unique_ptr<Lang> lang = [] {
        folder.writeBytes("wording.json", R"({"mode":"fixed","default":"english"})");
        folder.writeBytes("english.json", R"({"tamsin_verson":"List","tamsin_verson1":"V1","tamsin_verson10":"V2",)"
                                          R"("tamsin_key_address":"ADDR","tamsin_key_group":"GRP",)"
                                          R"("tamsin_key_shortno":"SHORT","tamsin_key_tenkey":"K",)"
                                          R"("tamsin_key_deptcode":"D"})");
        return std::make_unique<Lang>(folder.path("") + L"/");
    }();
    return lang.get();
}

struct Format {
    const char* name;
    std::function<std::unique_ptr<Parser>()> make;
    std::vector<std::string> lines;  // a list of two destinations sharing one group
};

const std::vector<Format>& formats() {
    static const std::vector<Format> all = {
        {"legacy", [] { return std::make_unique<LegacyParser>(nullptr); },
         {"Taro,,,,,0311,Team,,,G3,,,0,,,,,0", "\"Ha\"\"na\",,,,,0322,Team,,,G4,,,0,,,,,0"}},
        {"header_mapped", [] { return std::make_unique<WrenletParser>(nullptr); },
         {"#Format Version: 4.0.0.0", "#", kWrenletHeader, "1,G,Team,,,,,,,,,,", ",U,Taro,,0311,g3,,,,,,,1",
          ",U,\"Ha\"\"na\",,0322,g4,,,,,,,1"}},
        {"tagged", [] { return std::make_unique<TamsinVekParser>(nullptr); },
         {"list", "#Format Version:3.1.2.0", "<index>,<type>,<name>,<faxNumber>,<group>", "1,G,Team,,",
          "2,A,Taro,0311,1", "3,A,\"Ha\"\"na\",0322,1"}},
        {"sectioned", [] { return std::make_unique<TamsinVekParser>(sectionTexts()); },
         {"List V1", "#GRP", "1,Team", "#ADDR", ",0311,0,,Taro,1", ",0322,1,,\"Ha\"\"na\",1"}},
    };
    return all;
}

std::string joined(const std::vector<std::string>& lines, const std::vector<std::string>& ends) {
    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i) text += lines[i] + ends[i % ends.size()];
    return text;
}

// Everything a parse made, in one comparable text.
std::wstring picture(const Parser& parser) {
    std::wstring out;
    for (const PersonInfo* person : parser.persons()) {
        out += L"P" + std::to_wstring(person->index);
        for (int n = 0; n < PersonInfo::kFieldCount; ++n) out += L"|" + person->field(n);
        for (MembershipKind kind : kMembershipKinds) out += L"|" + older_test::groupNames(*person, kind);
        out += L"\n";
    }
    for (const GroupInfo* group : parser.groups()) out += L"G" + group->name() + L"|" + group->furigana() + L"\n";
    return out;
}

TEST(ListReaders, TakeEveryLineEnd) {
    const std::vector<std::vector<std::string>> endings = {{"\n"}, {"\r\n"}, {"\r"}, {"\r", "\n", "\r\n"}};
    for (const Format& format : formats()) {
        auto reference = format.make();
        ASSERT_EQ(reference->parseBytes(joined(format.lines, {"\n"})), ParseOk) << format.name;
        ASSERT_EQ(reference->persons().size(), 2u) << format.name;
        EXPECT_EQ(reference->persons()[1]->field(0), L"Ha\"na") << format.name;
        EXPECT_EQ(reference->groups().at(0)->memberList(MembershipKind::fax).size(), 2u) << format.name;
        for (const auto& ends : endings) {
            auto parser = format.make();
            EXPECT_EQ(parser->parseBytes(joined(format.lines, ends)), ParseOk) << format.name;
            EXPECT_EQ(picture(*parser), picture(*reference)) << format.name << " ends " << ends.size();
        }
        // Without a line end after the last line.
        auto unterminated = format.make();
        std::string text = joined(format.lines, {"\r"});
        text.pop_back();
        EXPECT_EQ(unterminated->parseBytes(text), ParseOk);
        EXPECT_EQ(picture(*unterminated), picture(*reference)) << format.name;
    }
}

TEST(ListReaders, RefuseNulBytesAndOverlongLines) {
    for (const Format& format : formats()) {
        for (std::size_t line = 0; line < format.lines.size(); ++line) {
            std::vector<std::string> lines = format.lines;
            lines[line] += std::string(1, '\0');
            auto parser = format.make();
            EXPECT_EQ(parser->parseBytes(joined(lines, {"\r\n"})), ParseIllegalFormat) << format.name << line;
        }
        std::vector<std::string> lines = format.lines;
        lines.back() += "," + std::string(LineReader::kMaxLineBytes, 'x');
        auto parser = format.make();
        EXPECT_EQ(parser->parseBytes(joined(lines, {"\n"})), ParseIllegalFormat) << format.name;
    }
}

TEST(ListReaders, LoneCrInsideAQuotedCellStaysData) {
    LegacyParser parser(nullptr);
    ASSERT_EQ(parser.parseBytes("\"a\rb\",,,,,0311,,,,G3,,,0,,,,,0\r\"c\",,,,,,,,,,,,,,,,,\r"), ParseOk);
    ASSERT_EQ(parser.persons().size(), 2u);
    EXPECT_EQ(parser.persons()[0]->field(0), L"a\rb");
    EXPECT_EQ(parser.persons()[1]->index, 2);
    // A CR LF ends the line even inside quotes: a quoted value never continues on the next line.
    LegacyParser split(nullptr);
    EXPECT_EQ(split.parseBytes("\"a\r\nb\",,,,,,,,,,,,,,,,,\n"), ParseCannotOpen);
}

TEST(ListReaders, ReadInMemoryAsFromTheirFile) {
    // Reading a file gives back the memory of the lines passed, every few MiB: the long lists
    // show that nothing is read from there afterwards.
    TempFolder folder;
    for (const Format& format : formats()) {
        std::vector<std::string> longList = format.lines;
        std::string line = longList.back();
        line.insert(line.find("na") + 2, 1000, 'x');  // a long name
        for (std::size_t size = 0; size < (std::size_t{9} << 20); size += line.size() + 2) longList.push_back(line);
        for (const auto& lines : {format.lines, longList}) {
            const std::string bytes = joined(lines, {"\r\n"});
            auto fromFile = format.make();
            auto fromBytes = format.make();
            ASSERT_EQ(fromFile->parse(folder.writeBytes("list.csv", bytes)), ParseOk) << format.name;
            ASSERT_EQ(fromBytes->parseBytes(bytes), ParseOk) << format.name;
            EXPECT_EQ(fromFile->persons().size(), lines.size() - (format.lines.size() - 2)) << format.name;
            EXPECT_EQ(picture(*fromBytes), picture(*fromFile)) << format.name;
        }
    }
}

TEST(HeaderMappedList, GroupNumbersFollowedByTextNameNoGroup) {
    WrenletParser parser(nullptr);
    ASSERT_EQ(parser.parseBytes(joined({"#Format Version: 4.0.0.0", kWrenletHeader, "1,G,One,,,,,,,,,,",
                                        "0,G,Zero,,,,,,,,,,", ",U,A,,0311,g3,,,,,,,\"1x,2.5\""},
                                       {"\n"})),
              ParseOk);
    // "1x" is text and reads as 0; 2.5 rounds to 3, which names nothing.
    EXPECT_EQ(older_test::groupNames(*parser.persons()[0], MembershipKind::fax), L"Zero");
}

// A header-mapped list of n groups, each inside the one before, and as many destinations (or
// persons of them) naming the innermost: every destination belongs to every group. extraLines
// come before the groups.
std::string chain(int n, const std::string& extraLines = {}, int persons = -1) {
    std::string text = "#Format Version: 4.0.0.0\n" + kWrenletHeader + "\n" + extraLines;
    for (int g = 1; g <= n; ++g) {
        text += std::to_string(g) + ",G,G" + std::to_string(g) + ",,,,,,,,,," + (g > 1 ? std::to_string(g - 1) : "") + "\n";
    }
    for (int i = 0; i < (persons < 0 ? n : persons); ++i) text += ",U,P" + std::to_string(i) + ",,0311,g3,,,,,,," + std::to_string(n) + "\n";
    return text;
}

struct Merged {
    std::shared_ptr<addressbook::Book> book;
    ImportErrors errors;
};

Merged mergeChain(const std::string& list) {
    TempFolder folder;
    ParserDriver driver(std::make_unique<WrenletParser>(nullptr));
    EXPECT_EQ(driver.parser()->parseBytes(list), ParseOk);
    Merged merged{addressbook::createBook(true, false, folder.path("chain.zab")), {}};
    merged.errors = driver.merge(*merged.book);
    return merged;
}

TEST(NestedGroups, ListWithinTheLimitsLinksEveryLevel) {
    WrenletParser parser(nullptr);
    ASSERT_EQ(parser.parseBytes(chain(300)), ParseOk);
    for (const PersonInfo* person : parser.persons()) ASSERT_EQ(person->groupList(MembershipKind::fax).size(), 300u);
    EXPECT_EQ(older_test::groupNames(*parser.persons()[0], MembershipKind::fax).substr(0, 12), L"G300,G299,G2");
    for (const GroupInfo* group : parser.groups()) ASSERT_EQ(group->memberList(MembershipKind::fax).size(), 300u);
}

TEST(NestedGroups, LongChainImportsTheMembershipsOfWhatFitsTheBook) {
    const Merged merged = mergeChain(chain(6000));
    ASSERT_EQ(merged.book->persons().count(), 2000u);
    ASSERT_EQ(merged.book->groups().count(), 2000u);
    for (const addressbook::Group* group : merged.book->groups()) ASSERT_EQ(group->members().count(), 2000u);
    // The first refused destination and group, by their line numbers.
    EXPECT_EQ(merged.errors, (ImportErrors{{2 + 6000 + 2001, 17}, {2 + 2001, 18}}));
}

TEST(NestedGroups, RecordsTheMergeRefusesDoNotHoldBackLaterOnes) {
    // Over the group limit by one, with a destination without a name that the merge refuses and
    // a group whose empty name the book refuses: the memberships of the records imported in their
    // place must still be made.
    const Merged merged = mergeChain(chain(2001, ",U,,,0399,g3,,,,,,,2001\n0,G,,,,,,,,,,,\n", 3));
    ASSERT_EQ(merged.book->persons().count(), 3u);
    ASSERT_EQ(merged.book->groups().count(), 2000u);
    for (const addressbook::Group* group : merged.book->groups()) ASSERT_EQ(group->members().count(), 3u);
    ASSERT_FALSE(merged.errors.empty());
    EXPECT_EQ(merged.errors.front(), (ImportError{3, 16}));
    EXPECT_EQ(merged.errors.back(), (ImportError{4 + 2001, 18}));
}

}  // namespace
