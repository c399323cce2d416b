// The catalogue the editor ships: the index, and the English and Japanese files that must hold
// a usable text for every key the program looks up.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <set>

#include "lang/keys.h"
#include "lang/wording.h"
#include "platform/codepage.h"
#include "platform/utf16.h"

namespace lang {
namespace {

// The catalogue is read straight from the source tree, not from an install.
const std::wstring kShippedFolder = platform::fromUtf8(ZAB_SOURCE_DIR "/resources/wording/");

struct Shipped {
    std::uint16_t uiLanguage;
    const wchar_t* language;
};
// The ui language id that should choose each shipped file.
const Shipped kLanguages[] = {{0x0409, L"english"}, {0x0411, L"japanese"}};

// Returned by value, so each test gets its own fresh Wording.
Wording loadShipped(std::uint16_t uiLanguage) {
    Wording wording;
    wording.load(kShippedFolder, uiLanguage);
    return wording;
}

// Only 0x0411 maps to japanese; 0x0c0a and 0x0804 must fall back to english.
TEST(ShippedCatalogue, IndexChoosesJapaneseOnlyForJapanese) {
    const std::pair<std::uint16_t, const wchar_t*> cases[] = {
        {0x0411, L"japanese"}, {0x0409, L"english"}, {0x0c0a, L"english"}, {0x0804, L"english"}};
    for (const auto& [id, language] : cases) {
        EXPECT_EQ(loadShipped(id).language(), language) << std::hex << id;
    }
}

// loadBytes, given the same index and text bytes, must produce the same language and the same
// texts as loading from files.
TEST(ShippedCatalogue, ReadsTheSameFromBytesInMemory) {
    const auto bytesOf = [](const std::string& name) {
        std::ifstream in(ZAB_SOURCE_DIR "/resources/wording/" + name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    for (const auto& [uiLanguage, language] : kLanguages) {
        Wording fromBytes;
        // The text file's name is derived from the language, e.g. L"japanese" gives
        // "japanese.json".
        fromBytes.loadBytes(bytesOf("wording.json"), bytesOf(platform::toUtf8(language) + ".json"), uiLanguage);
        const Wording fromFiles = loadShipped(uiLanguage);
        EXPECT_EQ(fromBytes.language(), fromFiles.language());
        EXPECT_EQ(fromBytes.texts(), fromFiles.texts());
    }
    // A syntax error, and a number beyond the range of a double, are the same catalogue error.
    for (const char* texts : {"{", R"({"a":1e999})"}) {
        Wording broken;
        try {
            broken.loadBytes(R"({"mode":"fixed","default":"english"})", texts, 0x0409);
            // Reached only if loadBytes did not throw.
            ADD_FAILURE() << texts;
        } catch (const Wording::error& e) {
            EXPECT_EQ(e.code(), 1) << texts;
        }
        // After a failed load no partial texts remain.
        EXPECT_TRUE(broken.texts().empty());
    }
}

TEST(ShippedCatalogue, EachLanguageHoldsExactlyTheProgramsKeysAndNoneEmpty) {
    // Building a set drops duplicates, so a smaller set means kWordingKeys lists some key twice.
    const std::set<std::wstring> wanted(kWordingKeys.begin(), kWordingKeys.end());
    ASSERT_EQ(wanted.size(), kWordingKeys.size()) << "a key is listed twice";
    for (const auto& shipped : kLanguages) {
        SCOPED_TRACE(platform::toUtf8(shipped.language));
        const Wording wording = loadShipped(shipped.uiLanguage);
        std::set<std::wstring> present;
        for (const auto& [key, text] : wording.texts()) {
            present.insert(key);
            EXPECT_FALSE(text.empty()) << platform::toUtf8(key);
        }
        // Each language must hold every listed key and no others.
        EXPECT_EQ(present, wanted);
    }
}

// Replaces only the first occurrence, and returns the text unchanged if the placeholder is
// missing; e.g. (L"%d of %d", L"%d", L"2000") gives L"2000 of %d".
std::wstring formatted(std::wstring text, const std::wstring& placeholder, const std::wstring& argument) {
    if (auto at = text.find(placeholder); at != std::wstring::npos) text.replace(at, placeholder.size(), argument);
    return text;
}

// Each key's text must carry exactly the placeholders its key list calls for.
TEST(ShippedCatalogue, FormatsCarryExactlyTheirOnePlaceholder) {
    auto listed = [](const auto& keys, const std::wstring& key) {
        return std::find(keys.begin(), keys.end(), key) != keys.end();
    };
    for (const auto& shipped : kLanguages) {
        const Wording wording = loadShipped(shipped.uiLanguage);
        for (const auto& [key, text] : wording.texts()) {
            SCOPED_TRACE(platform::toUtf8(shipped.language) + " " + platform::toUtf8(key));
            // Counting every '%' also catches stray or doubled signs, not just placeholders.
            const auto percents = std::count(text.begin(), text.end(), L'%');
            std::wstring shown = text;
            if (listed(kKeysFormattedWithText, key)) {
                EXPECT_EQ(percents, 1);
                EXPECT_NE(text.find(L"%s"), std::wstring::npos);
                // A text argument is filled in as empty, so only the text itself counts toward the
                // length check below.
                shown = formatted(text, L"%s", L"");
            } else if (listed(kKeysFormattedWithLimit, key)) {
                EXPECT_EQ(percents, 1);
                EXPECT_NE(text.find(L"%d"), std::wstring::npos);
                // A limit is filled in as "2000".
                shown = formatted(text, L"%d", L"2000");
            } else if (listed(kKeysFormattedWithCounts, key)) {
                EXPECT_EQ(percents, 2);
                // Each call fills the first %d that is left, so the two calls fill both; a
                // remaining '%' would then mean a second placeholder that is not %d.
                shown = formatted(formatted(text, L"%d", L"2000"), L"%d", L"2000");
                EXPECT_EQ(shown.find(L'%'), std::wstring::npos);
            } else {
                // A text outside the three lists must contain no '%' at all.
                EXPECT_EQ(percents, 0);
            }
            // Messages are formatted into 256 UTF-16 units.
            EXPECT_LT(platform::utf16Length(shown), 256u);
        }
    }
}

TEST(ShippedCatalogue, FileMasksAreDescriptionsWithTheirPattern) {
    const std::pair<const wchar_t*, const wchar_t*> masks[] = {{L"file_mask", L" (*.zab)"},
                                                               {L"file_mask_legacy", L" (*.csv)"},
                                                               {L"file_mask_tamsin", L" (*.csv)"},
                                                               {L"file_mask_vek", L" (*.csv)"},
                                                               {L"file_mask_wrenlet", L" (*.csv)"}};
    for (const auto& shipped : kLanguages) {
        const Wording wording = loadShipped(shipped.uiLanguage);
        for (const auto& [key, pattern] : masks) {
            const std::wstring text = wording.text(key);
            const std::wstring suffix = pattern;
            SCOPED_TRACE(platform::toUtf8(text));
            // The text must be longer than its pattern, so a description comes before it.
            ASSERT_GT(text.size(), suffix.size());
            EXPECT_EQ(text.substr(text.size() - suffix.size()), suffix);
            EXPECT_EQ(text.find(L'|'), std::wstring::npos);
        }
        // Identical texts would merge the two entries of the import filter list.
        EXPECT_NE(wording.text(L"file_mask_tamsin"), wording.text(L"file_mask_vek"));
    }
}

// How the sectioned import reads its first line and its section markers.
int versionOfFirstLine(const std::wstring& line, const Wording& w) {
    const std::wstring mark = w.text(L"tamsin_verson");
    const auto at = line.find(mark);
    if (at == std::wstring::npos) return 0;
    if (line.find(w.text(L"tamsin_verson1"), at + mark.size()) != std::wstring::npos) return 1;
    if (line.find(w.text(L"tamsin_verson10"), at + mark.size()) != std::wstring::npos) return 2;
    return 0;
}

// Returns the first of the three keys whose text appears anywhere in the cell, so their order
// matters if one text contains another.
std::wstring sectionOfMarker(const std::wstring& cell, const Wording& w) {
    for (const wchar_t* key : {L"tamsin_key_address", L"tamsin_key_group", L"tamsin_key_shortno"}) {
        if (cell.find(w.text(key)) != std::wstring::npos) return key;
    }
    return L"ignored";
}

TEST(ShippedCatalogue, SectionedFileTextsTellVersionsAndSectionsApart) {
    for (const auto& shipped : kLanguages) {
        SCOPED_TRACE(platform::toUtf8(shipped.language));
        const Wording w = loadShipped(shipped.uiLanguage);
        const std::wstring mark = w.text(L"tamsin_verson");
        EXPECT_EQ(versionOfFirstLine(mark + L"," + w.text(L"tamsin_verson1"), w), 1);
        EXPECT_EQ(versionOfFirstLine(mark + L" " + w.text(L"tamsin_verson10") + L",2024/01/31", w), 2);
        // The version text appears before the mark here, so it is not found.
        EXPECT_EQ(versionOfFirstLine(w.text(L"tamsin_verson1") + L"," + mark, w), 0) << "version before the mark";
        EXPECT_EQ(versionOfFirstLine(L"Name,Fax number", w), 0);

        const std::pair<const wchar_t*, const wchar_t*> markers[] = {
            {L"tamsin_key_address", L"tamsin_key_address"}, {L"tamsin_key_group", L"tamsin_key_group"},
            {L"tamsin_key_shortno", L"tamsin_key_shortno"},  {L"tamsin_key_tenkey", L"ignored"},
            {L"tamsin_key_deptcode", L"ignored"}};
        for (const auto& [key, section] : markers) {
            EXPECT_EQ(sectionOfMarker(L"#" + w.text(key), w), section) << platform::toUtf8(key);
        }

        // The files are read in the code page of the catalogue's language.
        const std::string codePage = platform::codePageForLanguage(shipped.language);
        for (const auto& [key, text] : w.texts()) {
            if (key.rfind(L"tamsin_", 0) == 0) {
                EXPECT_TRUE(platform::encode(text, codePage).has_value()) << platform::toUtf8(key);
            }
        }
    }
}

}  // namespace
}  // namespace lang
