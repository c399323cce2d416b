#include "app/about_dlg.h"

#include "lang/lang.h"
#include "support/ui_test_support.h"

#include <gtest/gtest.h>

#include <QListWidget>
#include <QPushButton>
#include <QResource>
#include <QTimer>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace {

using uitest::ResourceSet;
using uitest::shippedLang;

// Sets the user-interface language for one scope.
class UiLanguage {
public:
    // Overwrites any earlier value; the destructor removes the variable rather than restoring it,
    // so these scopes should not nest.
    explicit UiLanguage(const char* id) { setenv("ZAB_UI_LANGID", id, 1); }
    ~UiLanguage() { unsetenv("ZAB_UI_LANGID"); }
};

// The banner line drawn above and below the library's name.
const std::wstring kSeparator(32, L'-');

TEST(AboutBox, ListsVersionCopyrightAndTheJsonLicenceInOrder) {
    for (bool japanese : {false, true}) {
        SCOPED_TRACE(japanese ? "Japanese set" : "other set");
        ResourceSet set(japanese);
        ASSERT_TRUE(set.registered());
        const auto lang = shippedLang(japanese);
        UiLanguage english("0x0409");

        CAboutDlg dialog(lang.get());
        ASSERT_TRUE(dialog.hasLayout());
        EXPECT_TRUE(dialog.OnInitDialog());
        EXPECT_EQ(dialog.windowTitle().toStdWString(), lang->text(L"dialog_about"));
        auto* ok = dialog.findChild<QPushButton*>(QStringLiteral("okButton"));
        ASSERT_TRUE(ok);
        EXPECT_EQ(ok->text().toStdWString(), lang->text(L"ok"));

        const auto lines = dialog.lines();
        // Seven fixed lines and at least one line of the notice.
        ASSERT_GE(lines.size(), 8u);
        // The L"" prefix joins the narrow version macro into a wide literal.
        EXPECT_EQ(lines[0], lang->text(L"about_version") + L" " ZAB_FILE_VERSION);
        EXPECT_EQ(lines[1], L"" ZAB_LEGAL_COPYRIGHT);
        EXPECT_EQ(lines[2], L"");
        EXPECT_EQ(lines[3], L"");
        EXPECT_EQ(lines[4], kSeparator);
        EXPECT_EQ(lines[5], L"picojson");
        EXPECT_EQ(lines[6], kSeparator);
        const auto notice = app::picojsonNoticeLines();
        // Everything after the second banner must be exactly the notice, line for line.
        EXPECT_EQ(std::vector<std::wstring>(lines.begin() + 7, lines.end()), notice);
    }
}

TEST(AboutBox, CopyrightLineFollowsTheUserInterfaceLanguage) {
    ResourceSet set(false);
    const auto lang = shippedLang(false);
    const struct {
        const char* id;
        bool chinese;
    } cases[] = {
        {"0x0804", true},    // 2052, Simplified Chinese
        {"0x0409", false},
        {"0x0411", false},
        {"0x0404", false},   // Traditional Chinese keeps the block's line
        {"0x1004", false},   // Chinese (Singapore)
    };
    for (const auto& c : cases) {
        UiLanguage language(c.id);
        CAboutDlg dialog(lang.get());
        dialog.OnInitDialog();
        const auto lines = dialog.lines();
        ASSERT_GE(lines.size(), 2u) << c.id;
        EXPECT_EQ(lines[1], c.chinese ? std::wstring(app::kChineseCopyright) : std::wstring(L"" ZAB_LEGAL_COPYRIGHT))
            << c.id;
    }
}

TEST(AboutBox, WithoutCatalogueTheVersionLineStartsWithABlank) {
    ResourceSet set(false);
    UiLanguage english("0x0409");
    // With no catalogue the window title is empty and the version label text is empty, which
    // leaves only the space before the version.
    CAboutDlg dialog(nullptr);
    EXPECT_TRUE(dialog.OnInitDialog());
    EXPECT_EQ(dialog.windowTitle(), QString());
    ASSERT_FALSE(dialog.lines().empty());
    EXPECT_EQ(dialog.lines()[0], L" " ZAB_FILE_VERSION);
}

TEST(AboutBox, OkClosesTheBoxAndAMissingLayoutEndsItAtOnce) {
    {
        ResourceSet set(false);
        const auto lang = shippedLang(false);
        CAboutDlg dialog(lang.get());
        // A zero timeout fires once exec's event loop runs, so the click reaches a dialog that is
        // already shown and exec returns Accepted.
        QTimer::singleShot(0, &dialog, [&dialog] { dialog.findChild<QPushButton*>(QStringLiteral("okButton"))->click(); });
        EXPECT_EQ(dialog.exec(), QDialog::Accepted);
        EXPECT_FALSE(dialog.lines().empty());  // filled before it was shown
    }
    // No ResourceSet is alive here, so exec returns Rejected with no click needed to end it.
    CAboutDlg withoutLayout(nullptr);  // no resource set registered
    EXPECT_FALSE(withoutLayout.hasLayout());
    EXPECT_EQ(withoutLayout.exec(), QDialog::Rejected);
}

// The notice is the comment at the top of the installed header, without its margin.
TEST(AboutBox, JsonLicenceIsTheNoticeTheLibraryShips) {
    // Each non-empty line must appear in the header as " * " plus the line plus a newline, and the
    // line is narrowed char by char for the search.
    const auto notice = app::picojsonNoticeLines();
    ASSERT_FALSE(notice.empty());
    // ZAB_PICOJSON_HEADER is a path supplied by the build.
    std::ifstream header(ZAB_PICOJSON_HEADER);
    std::stringstream content;
    content << header.rdbuf();
    const std::string headerText = content.str();

    EXPECT_EQ(notice.front().rfind(L"Copyright", 0), 0u);
    EXPECT_NE(notice.back().find(L"DAMAGE."), std::wstring::npos);
    // Paragraphs are counted from one, adding one at each empty line.
    int paragraphs = 1;
    for (std::size_t i = 0; i < notice.size(); ++i) {
        const std::wstring& line = notice[i];
        if (line.empty()) {
            ++paragraphs;
            // This also rejects an empty first line, since i must be above zero.
            EXPECT_TRUE(i > 0 && !notice[i - 1].empty()) << "two empty lines in a row at " << i;
            continue;
        }
        EXPECT_NE(line.front(), L'*') << i;  // the comment's margin is gone, a clause's indent stays
        EXPECT_NE(headerText.find(" * " + std::string(line.begin(), line.end()) + "\n"), std::string::npos) << i;
    }
    // Copyright lines, the conditions' opening, two clauses, the disclaimer.
    EXPECT_GE(paragraphs, 5);
}

}  // namespace
