// The pieces under the group dialogs: orders, candidate query, type images, the name limit and
// the verdict decision of the name dialog.
#include "support/group_test_support.h"

#include "ui/groups/group_address_types.h"
#include "ui/groups/group_candidates.h"
#include "ui/groups/group_name_limiter.h"
#include "ui/groups/group_sort.h"
#include "ui/groups/new_group.h"

#include <gtest/gtest.h>

namespace {

using grouptest::Entry;

// Key 1000 is the group name, as NamedGroup below also answers.
std::vector<std::wstring> names(const std::vector<addressbook::Group*>& groups) {
    std::vector<std::wstring> result;
    for (auto* g : groups) result.push_back(g->get(1000));
    return result;
}

std::vector<std::wstring> values(const std::vector<addressbook::Address*>& addresses) {
    std::vector<std::wstring> result;
    for (auto* a : addresses) result.push_back(a->value());
    return result;
}

// Only names and readings: the code page of the model's checks cannot carry every character a
// stored book may hold.
class NamedGroup : public addressbook::Group {
public:
    // Only get() carries data; every other override is inert, so the sort sees nothing but names
    // and readings.
    NamedGroup(std::wstring name, std::wstring reading) : name_(std::move(name)), reading_(std::move(reading)) {}
    addressbook::Range<addressbook::Address> members() const override { return addressbook::Range<addressbook::Address>(none_); }
    // Key 1000 gives the name, 1001 the reading, and any other key an empty string.
    std::wstring get(std::uint16_t key) const override { return key == 1000 ? name_ : key == 1001 ? reading_ : L""; }
    bool addMember(addressbook::Address*, int) override { return false; }
    void removeMember(addressbook::Address*) override {}
    bool contains(const addressbook::Address*, int) override { return false; }
    bool isValid() const override { return true; }
    std::shared_ptr<addressbook::editable::Group> clone() const override { return nullptr; }
    bool assign(const std::shared_ptr<addressbook::Group>&) override { return false; }

private:
    std::wstring name_;
    std::wstring reading_;
    // This stays empty, so members() is always an empty range.
    std::vector<addressbook::Address*> none_;
};

TEST(GroupSort, GroupsByReadingThenNameInUtf16Order) {
    // U+1F600 is a surrogate pair in UTF-16 and so sorts before U+FF21, unlike in UTF-32.
    NamedGroup fullWidth(L"\uFF21", L""), pair(L"\U0001F600", L""), zeta(L"zeta", L"\u3042"),
        alpha(L"alpha", L"\u3044"), beta(L"beta", L"\u3042");
    // The null entry ends up last. Empty readings come first, pair before fullWidth by UTF-16,
    // then beta and zeta under あ by name, then alpha under い.
    std::vector<addressbook::Group*> groups{&fullWidth, nullptr, &pair, &zeta, &alpha, &beta};
    ui::sortGroups(groups);
    ASSERT_EQ(groups.back(), nullptr);
    groups.pop_back();
    EXPECT_EQ(names(groups), (std::vector<std::wstring>{L"\U0001F600", L"\uFF21", L"beta", L"zeta", L"alpha"}));
}

TEST(GroupSort, StateStartsNameAscendingAndFlipsOnlyTheClickedColumn) {
    // A new state has column 0 selected and ascending.
    ui::AddressSortState state;
    EXPECT_EQ(state.column(), 0);
    EXPECT_TRUE(state.ascending(0));
    state.click(0);
    EXPECT_FALSE(state.ascending(0));  // first click on the name column: descending
    state.click(1);
    EXPECT_EQ(state.column(), 1);
    EXPECT_TRUE(state.ascending(1));  // first click on the company column: ascending
    EXPECT_FALSE(state.ascending(0));
    // Columns outside 0 to 3 are ignored, so column 1 stays current.
    state.click(4);  // out of range
    state.click(-1);
    EXPECT_EQ(state.column(), 1);
}

TEST(GroupSort, AddressesByOwnerColumnOrByText) {
    auto book = grouptest::emptyBook(true);
    grouptest::addEntry(*book, {.name = L"Bob", .reading = L"あ", .company = L"Zed", .fax = L"03"});
    grouptest::addEntry(*book, {.name = L"Amy", .reading = L"う", .company = L"Ace", .fax = L"01"});
    grouptest::addEntry(*book, {.name = L"Cid", .reading = L"あ", .company = L"Mid", .fax = L"02"});
    // The vector is a copy of the book's addresses, sorted in place once per case.
    std::vector<addressbook::Address*> addresses(book->addresses().begin(), book->addresses().end());

    struct Case {
        int column;
        bool ascending;
        std::vector<std::wstring> expected;
    };
    // Bob and Cid tie on あ and Bob wins by name, so the ascending reading order is 03, 02, 01.
    const Case cases[] = {
        {0, true, {L"03", L"02", L"01"}},   // reading, ties by name
        {0, false, {L"01", L"02", L"03"}},
        {1, true, {L"01", L"02", L"03"}},   // company (no company readings)
        {3, true, {L"01", L"02", L"03"}},   // the address text
        {3, false, {L"03", L"02", L"01"}},
    };
    for (const Case& c : cases) {
        ui::sortAddresses(addresses, c.column, c.ascending);
        EXPECT_EQ(values(addresses), c.expected) << "column " << c.column << " ascending " << c.ascending;
    }
}

TEST(GroupCandidates, FilterByKeyAndUseDevice) {
    auto book = grouptest::emptyBook(true);
    grouptest::addEntry(*book, {.name = L"Fax", .reading = L"あ", .fax = L"0123", .mail = L"a@b.example"});
    grouptest::addEntry(*book, {.name = L"Dev", .reading = L"い", .fax = L"0456", .device = L"12"});
    // The last argument turns device use on or off. With type 400 and "on" the device number 12 is
    // offered; the same type with "off", and type 300, offer nothing here.
    EXPECT_EQ(values(ui::candidateAddresses(*book, 100, L"off")), std::vector<std::wstring>{L"0123"});
    EXPECT_EQ(values(ui::candidateAddresses(*book, 200, L"off")), std::vector<std::wstring>{L"a@b.example"});
    EXPECT_EQ(values(ui::candidateAddresses(*book, 400, L"on")), std::vector<std::wstring>{L"12"});
    EXPECT_TRUE(ui::candidateAddresses(*book, 300, L"off").empty());
    EXPECT_TRUE(ui::candidateAddresses(*book, 400, L"off").empty());
}

TEST(GroupTypeImages, MagentaBecomesTransparentAndEveryTypeHasAnImage) {
    QImage image(2, 1, QImage::Format_RGB32);
    image.setPixel(0, 0, qRgb(255, 0, 255));
    image.setPixel(1, 0, qRgb(255, 0, 254));
    // Only exact magenta turns transparent; 254 blue keeps the pixel as it was.
    const QImage masked = ui::withMagentaTransparent(image);
    EXPECT_EQ(qAlpha(masked.pixel(0, 0)), 0);
    EXPECT_EQ(masked.pixel(1, 0), qRgb(255, 0, 254));

    EXPECT_EQ(ui::imageIndexOf(100), 0);
    EXPECT_EQ(ui::imageIndexOf(200), 1);
    EXPECT_EQ(ui::imageIndexOf(300), 2);
    // Type 400 shares image 0 with type 100.
    EXPECT_EQ(ui::imageIndexOf(400), 0);

    // For each language's resources, positions 0 to 2 each have an icon whose top-left pixel is
    // transparent, and position 3 has none.
    for (bool japanese : {true, false}) {
        uitest::ResourceSet set(japanese);
        ASSERT_TRUE(set.registered());
        for (int position = 0; position < 3; ++position) {
            const QIcon icon = ui::groupTypeIcon(position);
            ASSERT_FALSE(icon.isNull()) << position;
            const QImage pixels = icon.pixmap(16, 16).toImage();
            EXPECT_EQ(qAlpha(pixels.pixel(0, 0)), 0) << "corner is mask colour in image " << position;
        }
        EXPECT_TRUE(ui::groupTypeIcon(3).isNull());
    }
}

TEST(GroupNameLimit, CutsToTheByteLimitAndMovesTheCaretOnlyForTheCut) {
    struct Case {
        const char* what;
        std::wstring previous;
        std::wstring current;
        std::size_t caret;
        std::wstring expected;
        std::size_t expectedCaret;
    };
    // Seventy single-byte characters pasted into an empty field are cut to the 64-byte limit, and
    // the caret follows to 64.
    const std::wstring seventy(70, L'x');
    const std::wstring sixtyFour(64, L'x');
    const Case cases[] = {
        {"paste of 70 into empty", L"", seventy, 70, sixtyFour, 64},
        {"typing within the limit", L"ab", L"abc", 3, L"abc", 3},
        // U+00E9 has no CP932 form: dropped, and the caret keeps its place (clamped to the text).
        {"filtered at the end", L"ab", L"ab\u00E9", 3, L"ab", 2},
        {"filtered in the middle", L"abcd", L"ab\u00E9cd", 3, L"abcd", 3},
        // Double-byte characters count 2: 32 fit, the 33rd typed in the middle goes.
        {"double-byte at the limit", std::wstring(32, L'あ'), std::wstring(16, L'あ') + L"い" + std::wstring(16, L'あ'), 17,
         std::wstring(32, L'あ'), 16},
        {"paste into the middle keeps head and tail", L"a" + std::wstring(60, L'y') + L"b",
         L"a" + std::wstring(60, L'y') + L"XYZ" + L"b", 64, L"a" + std::wstring(60, L'y') + L"XY" + L"b", 63},
    };
    for (const Case& c : cases) {
        // Arguments are the text before the edit, the text after it, the caret, a byte limit of 64
        // and the code page that counts bytes.
        const ui::LimitedText result = ui::limitGroupName(c.previous, c.current, c.caret, 64, "CP932");
        EXPECT_EQ(result.text, c.expected) << c.what;
        EXPECT_EQ(result.caret, c.expectedCaret) << c.what;
    }
}

TEST(NewGroupDecision, VerdictsChooseOneMessageOrTheCommit) {
    struct Case {
        int n;
        int p;
        bool complete;
        const wchar_t* expected;  // null: commit
    };
    // Reading the table: n of 4 gives the same-name warning whether or not the name is complete.
    // With n 0, p of 1 or 2 gives the reading warning. p of 6 commits when complete but gives the
    // reading warning otherwise. The remaining incomplete rows give no_groupname.
    const Case cases[] = {
        {0, 0, true, nullptr},
        {0, 6, true, nullptr},  // no reading in this book
        {0, 0, false, L"warning_no_groupname"},
        {0, 6, false, L"warning_illegal_groupname_furigana"},
        {0, 1, true, L"warning_illegal_groupname_furigana"},
        {0, 2, false, L"warning_illegal_groupname_furigana"},
        {4, 0, true, L"warning_same_groupname"},
        {4, 1, false, L"warning_same_groupname"},
        {2, 0, false, L"warning_no_groupname"},
        {1, 0, false, L"warning_no_groupname"},
        {6, 6, false, L"warning_no_groupname"},
    };
    for (const Case& c : cases) {
        // A null key means commit; otherwise it is the key of the one message shown.
        const wchar_t* key = ui::groupNameMessageKey(c.n, c.p, c.complete);
        if (!c.expected) {
            EXPECT_EQ(key, nullptr) << c.n << "," << c.p;
        } else {
            ASSERT_NE(key, nullptr) << c.n << "," << c.p;
            EXPECT_EQ(std::wstring(key), std::wstring(c.expected)) << c.n << "," << c.p;
        }
    }
}

}  // namespace
