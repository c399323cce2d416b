// The merge's handling of refused destination values, against a scripted book.
#include <gtest/gtest.h>

#include <memory>
#include <new>
#include <stdexcept>

#include "formats/parser_driver.h"
#include "scripted_book.h"

namespace {

// A record with a valid-looking value in every field; the script decides what is refused.
std::shared_ptr<PersonInfo> fullRecord(std::int32_t index) {
    // Fields 0 to 13 each get a distinct value, so a script rule keyed to one value matches
    // exactly one destination key.
    auto p = std::make_shared<PersonInfo>();
    p->index = index;
    const wchar_t* values[] = {L"name", L"furi", L"co", L"cofuri", L"dept", L"hon", L"fax", L"lt",
                               L"mail", L"smtp", L"ipfax", L"proto", L"dev", L"usedev"};
    for (int n = 0; n < 14; ++n) p->setField(n, values[n]);
    return p;
}

// imported says whether the record ends up in the book; calls is how many times setAll ran for it.
struct RepairCase {
    const char* name;
    scripted::Script script;
    ImportErrors errors;
    // Values of the last setAll call that differ from the record's.
    scripted::Values changed;
    bool imported;
    std::size_t calls;
};

class MergeRepair : public testing::TestWithParam<RepairCase> {};

// ctest lists each case by its name rather than its bytes.
void PrintTo(const RepairCase& c, std::ostream* os) { *os << c.name; }

// The last setAll call is compared with the first one patched by changed, so only the listed keys
// may differ between the first attempt and the last.
TEST_P(MergeRepair, ReportsAndRepairs) {
    const auto& c = GetParam();
    auto parser = std::make_unique<Parser>();
    parser->addPerson(fullRecord(7));
    ParserDriver driver(std::move(parser));
    scripted::Book book(c.script);

    EXPECT_EQ(driver.merge(book), c.errors);
    EXPECT_EQ(book.persons().count(), c.imported ? 1u : 0u);
    // ASSERT rather than EXPECT, because front() and back() below need at least one recorded call.
    ASSERT_EQ(book.calls.size(), c.calls);

    scripted::Values expected = book.calls.front();
    for (const auto& [key, value] : c.changed) expected[key] = value;
    EXPECT_EQ(book.calls.back(), expected);
}

using E = ImportError;

// Each ImportError pairs index 7 with a field number (keys 0 to 5 are fields 0 to 5, keys 100 to
// 401 fields 6 to 13), or with 16 when the record stays out. A notice (6) never fails; a refused
// name ends the record after one call; a second call empties values refused with 1, or sets keys
// 101, 201, 301 and 401 to g3, off, h323 and off, and empties a refused company's furigana along
// with it; a third call empties values refused with 4 or 5 and sets 401 off; a fax refused with 2
// is never emptied and drops the record.
INSTANTIATE_TEST_SUITE_P(Cases, MergeRepair, testing::Values(
    RepairCase{"accepted_at_once", {}, {}, {}, true, 1},
    RepairCase{"notices_do_not_fail", {{1, {L"furi", 6}}, {5, {L"hon", 6}}}, {}, {}, true, 1},
    RepairCase{"empty_name_only_missing_item", {{0, {L"name", 2}}}, {E{7, 16}}, {}, false, 1},
    RepairCase{"bad_name_then_missing_item", {{0, {L"name", 1}}, {2, {L"co", 1}}}, {E{7, 0}, E{7, 16}}, {}, false, 1},
    RepairCase{"company_takes_its_furigana_along", {{2, {L"co", 1}}, {3, {L"cofuri", 3}}},
               {E{7, 2}}, {{2, L""}, {3, L""}}, true, 2},
    RepairCase{"first_pass_in_key_order",
               {{1, {L"furi", 1}}, {3, {L"cofuri", 1}}, {4, {L"dept", 1}}, {5, {L"hon", 1}}, {100, {L"fax", 1}},
                {101, {L"lt", 1}}, {200, {L"mail", 1}}, {201, {L"smtp", 1}}, {300, {L"ipfax", 1}},
                {301, {L"proto", 1}}, {400, {L"dev", 1}}, {401, {L"usedev", 1}}},
               {E{7, 1}, E{7, 3}, E{7, 4}, E{7, 5}, E{7, 6}, E{7, 7}, E{7, 8}, E{7, 9}, E{7, 10}, E{7, 11}, E{7, 12},
                E{7, 13}},
               {{1, L""}, {3, L""}, {4, L""}, {5, L""}, {100, L""}, {101, L"g3"}, {200, L""}, {201, L"off"},
                {300, L""}, {301, L"h323"}, {400, L""}, {401, L"off"}},
               true, 2},
    RepairCase{"second_pass_clears_what_first_kept",
               {{100, {L"fax", 5}}, {200, {L"mail", 4}}, {300, {L"ipfax", 5}}, {400, {L"dev", 5}}},
               {E{7, 6}, E{7, 8}, E{7, 10}, E{7, 12}},
               {{100, L""}, {200, L""}, {300, L""}, {400, L""}, {401, L"off"}}, true, 3},
    RepairCase{"missing_address_is_never_cleared", {{100, {L"fax", 2}}}, {E{7, 16}}, {}, false, 3},
    RepairCase{"second_pass_after_first", {{100, {L"fax", 5}}, {101, {L"lt", 1}}},
               {E{7, 7}, E{7, 6}}, {{100, L""}, {101, L"g3"}}, true, 3}),
    [](const auto& info) { return std::string(info.param.name); });

// Five records with indexes 10 to 50 meet limits of 3 and 3: three are stored, the fourth (index
// 40) is reported with 17, and nothing is reported for index 50.
TEST(MergeLimits, StopAtTheFirstRefusedRecord) {
    auto parser = std::make_unique<Parser>();
    for (int i = 1; i <= 5; ++i) parser->addPerson(fullRecord(i * 10));
    ParserDriver driver(std::move(parser));
    scripted::Book book({});
    EXPECT_EQ(driver.merge(book, 3, 3), (ImportErrors{E{40, 17}}));
    EXPECT_EQ(book.persons().count(), 3u);
}

// The first record's empty name is refused with verdict 2 and reported as 16, yet records 2 and 3
// both still fit under the limit of 2, so the refused record uses none of it.
TEST(MergeLimits, RefusedRecordsDoNotCount) {
    auto parser = std::make_unique<Parser>();
    auto bad = fullRecord(1);
    bad->setField(0, L"");
    parser->addPerson(bad);
    parser->addPerson(fullRecord(2));
    parser->addPerson(fullRecord(3));
    ParserDriver driver(std::move(parser));
    scripted::Book book({{0, {L"", 2}}});
    EXPECT_EQ(driver.merge(book, 2, 2), (ImportErrors{E{1, 16}}));
    EXPECT_EQ(book.persons().count(), 2u);
}

// Without a parser, each call returns an empty list, 2, 1 or false.
TEST(MergeWithoutParser, IsEmpty) {
    ParserDriver driver(std::unique_ptr<Parser>{});
    scripted::Book book({});
    EXPECT_TRUE(driver.merge(book).empty());
    EXPECT_EQ(driver.collect(book), 2);
    EXPECT_EQ(driver.parse(L"/nonexistent"), 1);
    EXPECT_FALSE(driver.write(L"/nonexistent"));
}

// A reading that runs out of memory, inside the readers' guard or outside it, answers 1 like any
// failed reading, but its message says so; the next reading starts afresh.
class ThrowingParser : public Parser {
public:
    enum class Throw { None, OutOfMemoryGuarded, OutOfMemory, Other };
    Throw next = Throw::None;

    // next chooses how this reading fails; with None it stores one record named N, so a successful
    // reading leaves exactly one person.
    int parse(const std::wstring&) override {
        switch (next) {
        // The bad_alloc is thrown inside readGuarded, so the guarded path must be reported the
        // same way as one thrown straight out of parse.
        case Throw::OutOfMemoryGuarded: return readGuarded([]() -> int { throw std::bad_alloc(); });
        case Throw::OutOfMemory: throw std::bad_alloc();
        case Throw::Other: throw std::runtime_error("broken");
        case Throw::None: break;
        }
        auto record = std::make_shared<PersonInfo>();
        record->setField(0, L"N");
        addPerson(std::move(record));
        return ParseOk;
    }
};

// Failures and successes alternate, and an out-of-memory result follows a different failure, so a
// message key left over from one reading would show up in the next.
TEST(ParseFailures, RunningOutOfMemorySaysSo) {
    using T = ThrowingParser::Throw;
    const struct {
        T thrown;
        int result;
        const wchar_t* key;
    } cases[] = {
        {T::OutOfMemoryGuarded, 1, L"warning_import_out_of_memory"},
        {T::None, 0, L""},
        {T::OutOfMemory, 1, L"warning_import_out_of_memory"},
        {T::Other, 1, L"warning_import_cannot_open"},
        {T::OutOfMemory, 1, L"warning_import_out_of_memory"},
        {T::None, 0, L""},
    };
    auto owned = std::make_unique<ThrowingParser>();
    ThrowingParser* parser = owned.get();
    ParserDriver driver(std::move(owned));
    for (const auto& c : cases) {
        parser->next = c.thrown;
        const int result = driver.parse(L"any");
        EXPECT_EQ(result, c.result) << static_cast<int>(c.thrown);
        EXPECT_EQ(driver.parseFailureMessageKey(result), c.key) << static_cast<int>(c.thrown);
        // A failed reading keeps no records; clearRecords empties the parser so each round counts
        // only its own reading.
        EXPECT_EQ(parser->persons().size(), c.result == 0 ? 1u : 0u);
        parser->clearRecords();
    }
}

}  // namespace
