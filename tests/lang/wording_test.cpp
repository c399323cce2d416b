/*
 * Tests loading a wording catalogue. A catalogue is a folder with an index, wording.json, that
 * picks a language from a UI language id, plus one JSON file of key/text pairs per language. A
 * table of cases drives one test through Wording::load. Each case checks either the chosen
 * language and its greeting, or the code and message of the thrown Wording::error. Further tests
 * cover how texts and keys are decoded, that a failed reload keeps the earlier catalogue, that
 * files are read under their named lock, that an uncreatable lock or an oversized file fails the
 * load, and how messages follow from codes.
 */
#include "lang/wording.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <vector>

#include "catalogue_folder.h"
#include "lang/catalogue_file.h"
#include "platform/named_lock.h"

namespace lang {
namespace {

using lang_test::CatalogueFolder;
using lang_test::ScopedEnv;

// Each language file carries a "greeting" key, so text(L"greeting") tells which file was loaded.
const std::string kEnglish = R"({"greeting":"Hello"})";
const std::string kJapanese = R"({"greeting":"こんにちは"})";
// In locale mode this index sends id 0x0411 to japanese and every other id to the default,
// english. The language name picks the file: english becomes english.json, as the "language file
// missing" case shows.
const std::string kLocaleIndex =
    R"({"mode":"locale","locales":[{"locale_id":["0x0411"],"language":"japanese"}],"default":"english"})";

struct File {
    std::string name;
    std::string bytes;
};

// One row of the load table: the files to write into the folder and the UI language id passed to
// load.
struct LoadCase {
    const char* name;
    std::vector<File> files;
    std::uint16_t uiLanguage;
    // On success: the language and its greeting. On failure: the code and the message, where
    // {dir} stands for the folder; a message ending in '[' is compared as a prefix.
    int code;
    std::wstring language;
    std::wstring greeting;
    std::string message;
};

// Marks a row whose load must succeed; the error codes used in the table are 0, 1 and 2, so -1
// never matches a thrown code.
constexpr int kLoads = -1;

// The detail of a format error names the key that failed, or "" for a root or text problem. The
// closing ']' pairs with the '[' that formatError ends in, so a joined message is compared whole
// rather than as a prefix.
std::string notFound(const std::string& key) { return "Invalid Format. (Key \"" + key + "\" is not found)]"; }

std::vector<LoadCase> loadCases() {
    const File en{"english.json", kEnglish};
    const File ja{"japanese.json", kJapanese};
    const File es{"spanish.json", R"({"greeting":"Hola"})"};
    auto index = [](const std::string& json) { return File{"wording.json", json}; };
    // Ends in '['; it is only ever used joined with notFound, which closes the bracket.
    const std::string formatError = "Config file format error : {dir}wording.json [";
    // Points the table shows: a match may be in a later entry and at a later id within it. An id
    // spelt with upper-case hex never matches. Any mode other than exactly "locale" ignores
    // locales, even when that is not an array. The default is needed only when no id matches. A
    // number value or a non-object root in a language file fails with code 2 and an empty key.
    // 100000 nested '[' give a syntax error, code 1.
    return {
        {"locale match", {index(kLocaleIndex), en, ja}, 0x0411, kLoads, L"japanese", L"こんにちは", ""},
        {"no match uses default", {index(kLocaleIndex), en, ja}, 0x0409, kLoads, L"english", L"Hello", ""},
        {"later candidate and later id",
         {index(R"({"mode":"locale","locales":[{"locale_id":["0x0409"],"language":"english"},)"
                R"({"locale_id":["0x0c0a","0x0411"],"language":"japanese"}],"default":"spanish"})"),
          en, ja},
         0x0411, kLoads, L"japanese", L"こんにちは", ""},
        {"upper-case id never matches",
         {index(R"({"mode":"locale","locales":[{"locale_id":["0x0C0A"],"language":"spanish"}],"default":"english"})"), en, es},
         0x0c0a, kLoads, L"english", L"Hello", ""},
        {"lower-case id matches",
         {index(R"({"mode":"locale","locales":[{"locale_id":["0x0c0a"],"language":"spanish"}],"default":"english"})"), en, es},
         0x0c0a, kLoads, L"spanish", L"Hola", ""},
        {"other mode never reads locales", {index(R"({"mode":"fixed","locales":7,"default":"english"})"), en}, 0x0411,
         kLoads, L"english", L"Hello", ""},
        {"mode compared exactly",
         {index(R"({"mode":"Locale","locales":[{"locale_id":["0x0411"],"language":"japanese"}],"default":"english"})"), en, ja},
         0x0411, kLoads, L"english", L"Hello", ""},
        {"match needs no default",
         {index(R"({"mode":"locale","locales":[{"locale_id":["0x0411"],"language":"japanese"}]})"), ja}, 0x0411, kLoads,
         L"japanese", L"こんにちは", ""},
        {"no match and no default",
         {index(R"({"mode":"locale","locales":[{"locale_id":["0x0411"],"language":"japanese"}]})"), ja}, 0x0409, 2, L"",
         L"", formatError + notFound("default")},
        {"mode missing", {index(R"({"default":"english"})"), en}, 0x0409, 2, L"", L"", formatError + notFound("mode")},
        {"mode not a string", {index(R"({"mode":1,"default":"english"})"), en}, 0x0409, 2, L"", L"",
         formatError + notFound("mode")},
        {"index root not an object", {index(R"(["english"])"), en}, 0x0409, 2, L"", L"", formatError + notFound("")},
        {"locales not an array", {index(R"({"mode":"locale","locales":{},"default":"english"})"), en}, 0x0409, 2, L"",
         L"", formatError + notFound("locales")},
        {"locales element not an object", {index(R"({"mode":"locale","locales":[5],"default":"english"})"), en},
         0x0409, 2, L"", L"", formatError + notFound("locales")},
        {"locale_id missing", {index(R"({"mode":"locale","locales":[{"language":"x"}],"default":"english"})"), en},
         0x0409, 2, L"", L"", formatError + notFound("locale_id")},
        {"locale_id element not a string",
         {index(R"({"mode":"locale","locales":[{"locale_id":[1041],"language":"japanese"}],"default":"english"})"), en},
         0x0411, 2, L"", L"", formatError + notFound("locale_id")},
        {"language not a string",
         {index(R"({"mode":"locale","locales":[{"locale_id":["0x0411"],"language":["japanese"]}],"default":"english"})"), en},
         0x0411, 2, L"", L"", formatError + notFound("language")},
        {"text value a number", {index(kLocaleIndex), File{"english.json", R"({"greeting":"Hello","count":3})"}},
         0x0409, 2, L"", L"", "Config file format error : {dir}english.json [" + notFound("")},
        {"text root not an object", {index(kLocaleIndex), File{"english.json", R"(["Hello"])"}}, 0x0409, 2, L"", L"",
         "Config file format error : {dir}english.json [" + notFound("")},
        {"language file missing", {index(kLocaleIndex), ja}, 0x0409, 0, L"", L"", "File is not found : {dir}english.json"},
        {"index missing", {en}, 0x0409, 0, L"", L"", "File is not found : {dir}wording.json"},
        {"index empty", {index(""), en}, 0x0409, 1, L"", L"", "JSON syntax error : {dir}wording.json ["},
        {"index malformed", {index(R"({"mode":"locale",)"), en}, 0x0409, 1, L"", L"",
         "JSON syntax error : {dir}wording.json ["},
        {"language file empty", {index(kLocaleIndex), File{"english.json", ""}}, 0x0409, 1, L"", L"",
         "JSON syntax error : {dir}english.json ["},
        {"language file malformed", {index(kLocaleIndex), File{"english.json", R"({"greeting":"Hel)"}}, 0x0409, 1,
         L"", L"", "JSON syntax error : {dir}english.json ["},
        {"nesting beyond the parser's depth", {index(kLocaleIndex), File{"english.json", std::string(100000, '[')}},
         0x0409, 1, L"", L"", "JSON syntax error : {dir}english.json ["},
    };
}

// Only the first "{dir}" is replaced, and 5 is its length; no message in the table holds two. For
// example, "File is not found : {dir}english.json" in folder "/tmp/a/" becomes "File is not found
// : /tmp/a/english.json".
std::string withFolder(std::string message, const std::string& folder) {
    if (auto at = message.find("{dir}"); at != std::string::npos) message.replace(at, 5, folder);
    return message;
}

// A successful load must belong to a kLoads row, and a thrown error must carry the row's code. A
// failing ASSERT returns from the test function, so the remaining rows are skipped.
TEST(WordingLoad, ChoosesTheLanguageOrReportsTheError) {
    for (const auto& c : loadCases()) {
        SCOPED_TRACE(c.name);
        // A new folder for each row, so files written for one case never reach another.
        CatalogueFolder folder;
        for (const auto& f : c.files) folder.write(f.name, f.bytes);
        Wording wording;
        try {
            wording.load(folder.widePath(), c.uiLanguage);
            ASSERT_EQ(c.code, kLoads) << "loaded, expected code " << c.code;
            EXPECT_EQ(wording.language(), c.language);
            EXPECT_EQ(wording.text(L"greeting"), c.greeting);
        } catch (const Wording::error& e) {
            ASSERT_EQ(e.code(), c.code) << e.what();
            const std::string expected = withFolder(c.message, folder.path());
            // A message ending in '[' is followed by the parser's own detail, which is not fixed
            // text. So only the prefix is compared, and at least one detail character plus the
            // closing ']' must follow. If the expected prefix is 40 characters, what() must be at
            // least 42 long and end in ']'.
            if (expected.back() == '[') {
                EXPECT_EQ(std::string(e.what()).substr(0, expected.size()), expected);
                EXPECT_GT(std::string(e.what()).size(), expected.size() + 1) << "picojson's detail is missing";
                EXPECT_EQ(std::string(e.what()).back(), ']');
            } else {
                EXPECT_EQ(std::string(e.what()), expected);
            }
        }
    }
}

// Mode "fixed" skips the locale lookup, so the default english.json is loaded whatever the id.
TEST(WordingLoad, DecodesTextsAndKeys) {
    CatalogueFolder folder;
    folder.write("wording.json", R"({"mode":"fixed","default":"english"})");
    // Raw strings keep the backslashes. The JSON parser turns "\\x41" into \x41, and the loader
    // then decodes that as a C-style escape. The other entries are plain strings, so their bytes
    // reach the file exactly, including the invalid UTF-8 sequences.
    const std::string texts = std::string("{") +
                              R"("path":"C:\\temp",)" +
                              R"("hex":"\\x41\\x4a\\x414",)" +
                              R"("octal":"\\101",)" +
                              R"("json escapes":"line\nbreak \u00e9",)" +
                              "\"overlong\":\"a\xC0\x80z\"," +
                              "\"truncated\":\"ok\xE3\x81\"," +
                              "\"emoji\":\"\xF0\x9F\x98\x80\"," +
                              "\"bad \xC0\x80 key\":\"kept\"," +
                              R"("Case":"upper")" + "}";
    folder.write("english.json", texts);
    Wording wording;
    wording.load(folder.widePath(), 0x0409);

    // After JSON decoding the text is C:\temp. The loader reads the \t as a tab, and L"C:\temp" in
    // the test also holds a tab, not a backslash.
    EXPECT_EQ(wording.text(L"path"), L"C:\temp");
    // A hex escape takes every hex digit that follows: \x414 gives the single character 0x414, not
    // 'A' followed by '4'.
    EXPECT_EQ(wording.text(L"hex"), std::wstring(L"AJ") + wchar_t(0x414));
    EXPECT_EQ(wording.text(L"octal"), L"A");
    EXPECT_EQ(wording.text(L"json escapes"), L"line\nbreak \u00e9");
    EXPECT_EQ(wording.text(L"overlong"), L"");
    EXPECT_TRUE(wording.texts().count(L"overlong")) << "a text that fails to decode is stored empty";
    EXPECT_EQ(wording.text(L"truncated"), L"");
    // The four-byte UTF-8 sequence gives one wchar_t holding 0x1F600, with no surrogate pair.
    EXPECT_EQ(wording.text(L"emoji"), std::wstring(1, wchar_t(0x1F600)));
    EXPECT_EQ(wording.text(L""), L"kept") << "a key that fails to decode is stored empty";
    EXPECT_EQ(wording.text(L"Case"), L"upper");
    EXPECT_EQ(wording.text(L"case"), L"") << "lookup is case-sensitive";
    EXPECT_EQ(wording.text(L"missing"), L"");
}

// The broken folder's greeting is a number, which fails with code 2. The test then checks that
// language and greeting still come from the first, good folder.
TEST(WordingLoad, FailedReloadKeepsThePreviousCatalogue) {
    CatalogueFolder good;
    good.write("wording.json", kLocaleIndex);
    good.write("english.json", kEnglish);
    CatalogueFolder broken;
    broken.write("wording.json", kLocaleIndex);
    broken.write("english.json", R"({"greeting":1})");

    Wording wording;
    wording.load(good.widePath(), 0x0409);
    EXPECT_THROW(wording.load(broken.widePath(), 0x0409), Wording::error);
    EXPECT_EQ(wording.language(), L"english");
    EXPECT_EQ(wording.text(L"greeting"), L"Hello");
}

// Another holder takes the lock whose name is derived from english.json's path, in the same way
// the loader derives it. The load, started on its own thread, must then stall until that lock is
// released.
TEST(WordingLoad, ReadsEachFileUnderItsLock) {
    CatalogueFolder folder;
    folder.write("wording.json", kLocaleIndex);
    folder.write("english.json", kEnglish);

    platform::NamedLock holder;
    ASSERT_TRUE(holder.open(platform::lockName(folder.widePath() + L"english.json", true)));
    ASSERT_TRUE(holder.lock());

    auto loading = std::async(std::launch::async, [&] {
        Wording wording;
        wording.load(folder.widePath(), 0x0409);
        return wording.text(L"greeting");
    });
    // A timeout after 300ms means the load is still blocked. get() then waits for it to finish
    // once the holder unlocks.
    EXPECT_EQ(loading.wait_for(std::chrono::milliseconds(300)), std::future_status::timeout)
        << "the file was read while another holder had its lock";
    holder.unlock();
    EXPECT_EQ(loading.get(), L"Hello");
}

// ZAB_LOCK_DIR points beneath a regular file, so no lock folder can be made. The load then treats
// wording.json as empty and fails as the "index empty" row does (code 1), rather than reading the
// file unlocked.
TEST(WordingLoad, LockThatCannotBeCreatedReadsAsEmpty) {
    CatalogueFolder folder;
    folder.write("wording.json", kLocaleIndex);
    folder.write("english.json", kEnglish);
    folder.write("not-a-folder", "x");
    ScopedEnv lockDir("ZAB_LOCK_DIR", folder.path() + "not-a-folder/locks");

    Wording wording;
    try {
        wording.load(folder.widePath(), 0x0409);
        FAIL() << "loaded without the lock";
    } catch (const Wording::error& e) {
        EXPECT_EQ(e.code(), 1);
        // rfind with position 0 matches only at the start, so this is a starts-with check.
        EXPECT_EQ(std::string(e.what()).rfind("JSON syntax error : " + folder.path() + "wording.json [", 0), 0u)
            << e.what();
    }
}

TEST(WordingLoad, OversizedFileCountsAsUnreadable) {
    CatalogueFolder folder;
    folder.write("wording.json", kLocaleIndex);
    folder.write("english.json", kEnglish);
    // One byte over kMaxCatalogueFileBytes is enough to trigger the limit.
    std::filesystem::resize_file(folder.path() + "english.json", kMaxCatalogueFileBytes + 1);  // sparse

    Wording wording;
    try {
        wording.load(folder.widePath(), 0x0409);
        FAIL() << "an oversized file was loaded";
    } catch (const Wording::error& e) {
        // An oversized file gives code 0, the same code as a missing file, not a syntax error.
        EXPECT_EQ(e.code(), 0) << e.what();
    }
}

// Code 0 drops the detail. Codes 1 and 2 put the detail in brackets after the path. An unknown
// code such as 7 gives "Unknown error" with no detail. The constructor that takes only a path
// still keeps its code.
TEST(WordingError, MessagesByCode) {
    EXPECT_STREQ(Wording::error(0, "/w/a.json", "ignored").what(), "File is not found : /w/a.json");
    EXPECT_STREQ(Wording::error(1, "/w/a.json", "d").what(), "JSON syntax error : /w/a.json [d]");
    EXPECT_STREQ(Wording::error(2, "/w/a.json", "d").what(), "Config file format error : /w/a.json [d]");
    EXPECT_STREQ(Wording::error(7, "/w/a.json", "d").what(), "Unknown error : /w/a.json");
    EXPECT_EQ(Wording::error(2, "p").code(), 2);
}

}  // namespace
}  // namespace lang
