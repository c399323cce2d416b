/*
 * Checks three helpers. The first builds choice lists from Lang, with lookups between code and
 * label. The second is the recent-file list, which moves a remembered path to the front. The third
 * reads a marker file to pick domestic or international line types.
 */
#include "ui/main_window/choice_lists.h"
#include "ui/services/marker_file.h"
#include "ui/main_window/recent_files.h"

#include "support/ui_test_support.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fstream>

namespace {

// Keeps only the codes, in list order.
std::vector<std::wstring> codes(const ui::ChoiceList& list) {
    std::vector<std::wstring> out;
    for (const ui::Choice& c : list) out.push_back(c.code);
    return out;
}

TEST(ChoiceLists, DependOnLayoutAndLineSet) {
    auto lang = uitest::shippedLang(true);
    using V = std::vector<std::wstring>;
    // A second argument of true gives five line types without g4 and ig3, and false gives seven;
    // honorifics go the other way, with four and an empty first entry for false and none for true.
    EXPECT_EQ(codes(ui::lineTypeChoices(lang.get(), true)), (V{L"g3", L"g3_2", L"g3_3", L"g3out", L"g3in"}));
    EXPECT_EQ(codes(ui::lineTypeChoices(lang.get(), false)),
              (V{L"g3", L"g3_2", L"g3_3", L"g4", L"g3out", L"g3in", L"ig3"}));
    EXPECT_EQ(codes(ui::protocolChoices(lang.get())), (V{L"h323", L"sip"}));
    EXPECT_EQ(codes(ui::honorificChoices(lang.get(), false)), (V{L"", L"\u69D8", L"\u6BBF", L"\u5FA1\u4E2D"}));
    EXPECT_TRUE(ui::honorificChoices(lang.get(), true).empty());
    EXPECT_EQ(ui::lineTypeChoices(lang.get(), false)[3].label, lang->text(L"phone_line_g4"));
}

TEST(ChoiceLists, TranslateBetweenCodesAndLabels) {
    // g4 appears twice, so labelForCode must return the first match; an unknown code gives the
    // fallback and an unknown label an empty code.
    const ui::ChoiceList list = {{L"g3", L"Line 1"}, {L"g4", L"G4"}, {L"g4", L"again"}};
    EXPECT_EQ(ui::labelForCode(list, L"g4", L"fallback"), L"G4");
    EXPECT_EQ(ui::labelForCode(list, L"ig3", L"fallback"), L"fallback");
    EXPECT_EQ(ui::codeForLabel(list, L"Line 1"), L"g3");
    EXPECT_EQ(ui::codeForLabel(list, L"typed by hand"), L"");
}

// remember puts a path first, drops the fourth entry, and moves a path that is already there
// instead of adding a copy.
TEST(RecentFiles, KeepsThreeWithoutDuplicates) {
    ui::RecentFiles recent;
    for (const wchar_t* p : {L"/a", L"/b", L"/c"}) recent.remember(p);
    recent.remember(L"/d");
    EXPECT_EQ(recent.files(), (std::vector<std::wstring>{L"/d", L"/c", L"/b"}));
    recent.remember(L"/b");
    EXPECT_EQ(recent.files(), (std::vector<std::wstring>{L"/b", L"/d", L"/c"}));
    recent.remember(L"/B");  // case-sensitive
    EXPECT_EQ(recent.files(), (std::vector<std::wstring>{L"/B", L"/b", L"/d"}));
}

// A list given at construction keeps all five entries: remembering /new makes six, and /2 moves
// only its first copy to the front, leaving the later one at the end.
TEST(RecentFiles, AStoredLongerListIsNotTrimmed) {
    ui::RecentFiles recent({L"/1", L"/2", L"/3", L"/4", L"/2"});
    recent.remember(L"/new");
    EXPECT_EQ(recent.files().size(), 6u);
    recent.remember(L"/2");  // moves the first copy only
    EXPECT_EQ(recent.files(), (std::vector<std::wstring>{L"/2", L"/new", L"/1", L"/3", L"/4", L"/2"}));
}

// Only a first line containing DOM in upper case selects domestic lines; DOM on a later line,
// lower case, an empty file, a missing path or a folder all give international lines.
TEST(MarkerFile, FirstLineContainingDomSelectsDomesticLines) {
    QTemporaryDir dir;
    const struct {
        const char* content;
        bool international;
    } cases[] = {
        {"DOM\n", false},
        {"xxDOMyy\nother\n", false},
        {"DOM", false},
        {"region=DOM\r\n", false},
        {"INTL\nDOM\n", true},
        {"dom\n", true},
        {"", true},
    };
    for (const auto& c : cases) {
        const std::string path = dir.filePath(QStringLiteral("destination")).toStdString();
        // Binary mode writes the content byte for byte, keeping \r\n, and truncation clears out
        // the previous case.
        std::ofstream(path, std::ios::binary | std::ios::trunc) << c.content;
        EXPECT_EQ(ui::internationalLinesFromMarker(path), c.international) << c.content;
    }
    EXPECT_TRUE(ui::internationalLinesFromMarker(dir.filePath(QStringLiteral("missing")).toStdString()));
    EXPECT_TRUE(ui::internationalLinesFromMarker(dir.path().toStdString()));  // a folder, not a file
}

}  // namespace
