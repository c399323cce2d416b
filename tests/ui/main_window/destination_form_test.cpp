/*
 * Tests three helpers behind the destination form. messageKindForFailures turns an ordered list of
 * field failures into one message kind. shown turns a destination's stored values into the texts
 * and flags the form displays. propertySet turns form fields back into key and value pairs. The
 * form is built from a language and three choice lists, for honorifics, line types and protocols,
 * which it uses to translate between stored codes and labels.
 */
#include "ui/main_window/destination_form.h"

#include "support/ui_test_support.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using addressbook::FieldErrors;

// A destination that answers from a table, for values the model would not accept in this book.
class StoredPerson : public addressbook::Person {
public:
    // Only get carries data; every other override returns a fixed answer.
    explicit StoredPerson(std::map<std::uint16_t, std::wstring> values) : values_(std::move(values)) {}
    std::wstring get(std::uint16_t key) const override {
        auto it = values_.find(key);
        return it == values_.end() ? std::wstring() : it->second;
    }
    std::shared_ptr<addressbook::Address> address(int) const override { return nullptr; }
    bool isValid() const override { return true; }
    std::shared_ptr<addressbook::editable::Person> clone() const override { return nullptr; }
    bool assign(const std::shared_ptr<Person>&) override { return false; }

private:
    std::map<std::uint16_t, std::wstring> values_;
};

// Each failure is a key and a code, walked in order. Entries with code 6 are passed over, so
// {1,6},{3,6},{5,6},{4,1} gives 6, from key 4. The first other entry decides, and if its key has
// no message the result is 0: {101,1},{100,1} gives 0, not the 7 that {100,1} gives alone.
TEST(DestinationForm, TheFirstFailureWithAMessageChoosesIt) {
    const struct {
        const char* name;
        FieldErrors failures;
        int kind;
    } cases[] = {
        {"name before fax", {{0, 2}, {100, 1}}, 2},
        {"undefined keys are skipped", {{1, 6}, {3, 6}, {5, 6}, {4, 1}}, 6},
        {"only undefined keys", {{1, 6}, {5, 6}}, 0},
        {"nothing", {}, 0},
        {"honorific, line type or protocol alone", {{5, 1}, {101, 1}, {301, 1}}, 0},
        {"a key without message stops the walk", {{101, 1}, {100, 1}}, 0},
        {"missing address set", {{100, 2}, {200, 2}, {300, 2}}, 11},
        {"bad fax", {{100, 1}}, 7},
        {"fax depending on an empty line type", {{100, 5}}, 7},
        {"bad mail", {{200, 1}}, 8},
        {"bad IP fax", {{300, 3}}, 9},
        {"missing device", {{400, 2}}, 10},
        {"phonetic name", {{1, 1}}, 3},
        {"company", {{2, 1}}, 4},
        {"company phonetic", {{3, 3}}, 5},
    };
    for (const auto& c : cases) EXPECT_EQ(ui::messageKindForFailures(c.failures), c.kind) << c.name;
}

TEST(DestinationForm, ShowsCodesAsLabelsWithTheFirstLabelForUnknownCodes) {
    auto lang = uitest::shippedLang(true);
    const ui::DestinationForm form(lang.get(), {ui::honorificChoices(lang.get(), false),
                                                ui::lineTypeChoices(lang.get(), true), ui::protocolChoices(lang.get())});
    // Keys 101 and 301 hold ig3 and x, which are not codes in their lists, so each shows its
    // list's first label. Key 201 holds on and sets noSmtp, while 401 holds ON and does not set
    // useDevice.
    const StoredPerson person({{0, L"Taro"}, {5, L"\u6BBF"}, {101, L"ig3"}, {301, L"x"}, {201, L"on"}, {401, L"ON"},
                               {400, L"12"}});
    const ui::DestinationFields shown = form.shown(person);
    EXPECT_EQ(shown.name, L"Taro");
    EXPECT_EQ(shown.honorific, lang->text(L"phone_keisyou_dono"));
    EXPECT_EQ(shown.lineType, lang->text(L"phone_line_g3_1"));  // ig3 is not in the international set
    EXPECT_EQ(shown.protocol, lang->text(L"phone_protocol_h323"));
    EXPECT_TRUE(shown.noSmtp);
    EXPECT_FALSE(shown.useDevice);  // only exactly "on"
    EXPECT_EQ(shown.device, L"12");
}

TEST(DestinationForm, PropertySetListsEveryKeyInTheOrderTheChecksNeed) {
    auto lang = uitest::shippedLang(false);
    const ui::DestinationForm form(lang.get(), {ui::honorificChoices(lang.get(), true),
                                                ui::lineTypeChoices(lang.get(), true), ui::protocolChoices(lang.get())});
    ui::DestinationFields fields = form.cleared();
    fields.name = L"Taro";
    fields.fax = L"0123";
    fields.useDevice = true;
    fields.protocol = L"typed by hand";
    std::vector<std::pair<std::uint16_t, std::wstring>> pairs;
    for (const auto& pair : form.propertySet(fields)) pairs.push_back(pair);
    // The name and keys 1 to 5 come first, then the coded keys 101, 201, 301 and 401, then the
    // address values 100 to 400. The cleared line type goes out as g3, the unset noSmtp as off,
    // useDevice as on, and a protocol that is not in the list as an empty value.
    const std::vector<std::pair<std::uint16_t, std::wstring>> expected = {
        {0, L"Taro"}, {1, L""}, {2, L""}, {3, L""}, {4, L""}, {5, L""}, {101, L"g3"}, {201, L"off"},
        {301, L""}, {401, L"on"}, {100, L"0123"}, {200, L""}, {300, L""}, {400, L""},
    };
    EXPECT_EQ(pairs, expected);
}

}  // namespace
