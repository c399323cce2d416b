/*
 * Tests Lang, which reads a wording folder, chooses a language from ZAB_UI_LANGID, and answers
 * text lookups. Each test builds its own folder with CatalogueFolder and sets the language id with
 * ScopedEnv. A missing key, and every broken catalogue tried here, give empty texts, while
 * language() still reports the language chosen for the id.
 */
#include "lang/lang.h"

#include <gtest/gtest.h>

#include "catalogue_folder.h"
#include "lang/wording.h"

namespace {

using lang_test::CatalogueFolder;
using lang_test::ScopedEnv;

// The index sends 0x0411 to japanese and every other id to the default, english.
const std::string kIndex =
    R"({"mode":"locale","locales":[{"locale_id":["0x0411"],"language":"japanese"}],"default":"english"})";

TEST(Lang, ServesTheLoadedCatalogue) {
    CatalogueFolder folder;
    folder.write("wording.json", kIndex);
    folder.write("japanese.json", R"({"dialog_addressbook":"アドレス帳エディター"})");
    ScopedEnv ui("ZAB_UI_LANGID", "0x0411");

    const Lang lang(folder.widePath());
    ASSERT_TRUE(lang.hasCatalogue());
    ASSERT_NE(lang.wording(), nullptr);
    EXPECT_EQ(lang.language(), L"japanese");
    EXPECT_EQ(lang.text(L"dialog_addressbook"), L"アドレス帳エディター");
    // A key missing from the language file reads as an empty text.
    EXPECT_EQ(lang.text(L"dialog_about"), L"");
}

// One broken folder.
struct BrokenCatalogue {
    const char* name;
    const char* index;     // nullptr: no index file
    const char* english;   // nullptr: no english.json
};

// No case has a japanese.json, so 0x0411 never finds a file. In the other cases english.json is
// missing, or the index or the texts cannot be used.
TEST(Lang, WithoutUsableCatalogueFallsBackSilently) {
    const BrokenCatalogue cases[] = {
        {"no files", nullptr, nullptr},
        {"language file missing", kIndex.c_str(), nullptr},
        {"empty index", "", R"({"dialog_addressbook":"Editor"})"},
        {"malformed index", "{\"mode\":", R"({"dialog_addressbook":"Editor"})"},
        {"wrongly typed member", kIndex.c_str(), R"({"dialog_addressbook":"Editor","ok":true})"},
        {"index without default", R"({"mode":"fixed"})", R"({"dialog_addressbook":"Editor"})"},
        {"malformed text file", kIndex.c_str(), "{\"dialog_addressbook\":\"Ed\",]"},
    };
    // Even without a catalogue, the language follows the id. 0x0804, which no index lists, gives
    // english.
    const std::pair<const char*, const wchar_t*> fallbacks[] = {
        {"0x0411", L"japanese"}, {"0x0409", L"english"}, {"0x0804", L"english"}};

    for (const auto& c : cases) {
        CatalogueFolder folder;
        if (c.index) folder.write("wording.json", c.index);
        if (c.english) folder.write("english.json", c.english);
        for (const auto& [id, language] : fallbacks) {
            SCOPED_TRACE(std::string(c.name) + " with " + id);
            ScopedEnv ui("ZAB_UI_LANGID", id);
            const Lang lang(folder.widePath());
            EXPECT_FALSE(lang.hasCatalogue());
            EXPECT_EQ(lang.wording(), nullptr);
            EXPECT_EQ(lang.language(), language);
            EXPECT_EQ(lang.text(L"dialog_addressbook"), L"");
        }
    }
}

TEST(Lang, FolderThatDoesNotExist) {
    ScopedEnv ui("ZAB_UI_LANGID", "0x0409");
    const Lang lang(L"/nonexistent/zab/wording/");
    EXPECT_FALSE(lang.hasCatalogue());
    EXPECT_EQ(lang.language(), L"english");
    EXPECT_EQ(lang.text(L"dialog_addressbook"), L"");
}

TEST(Lang, InvalidUtf8TextLeavesTheCatalogueWithAnEmptyText) {
    CatalogueFolder folder;
    folder.write("wording.json", kIndex);
    // The bytes after "Can" are not valid UTF-8. Only that text becomes empty, and the rest of the
    // catalogue still loads.
    folder.write("english.json", "{\"ok\":\"OK\",\"cancel\":\"Can\xC0\xAF" "cel\"}");
    ScopedEnv ui("ZAB_UI_LANGID", "0x0409");

    const Lang lang(folder.widePath());
    ASSERT_TRUE(lang.hasCatalogue());
    EXPECT_EQ(lang.text(L"ok"), L"OK");
    EXPECT_EQ(lang.text(L"cancel"), L"");
}

}  // namespace
