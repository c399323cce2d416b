/*
 * Tests app::acceptCodePageSetting. An empty setting is accepted with no message. An unknown
 * setting is refused with one error message, whose title and text come from the wording catalogue
 * with the setting filled in, in quotes. When no catalogue can be loaded, the refusal still shows
 * a message naming the setting.
 */
#include "app/code_page_check.h"

#include <gtest/gtest.h>

#include "support/ui_test_support.h"
#include "app/startup_values.h"
#include "lang/lang.h"
#include "ui/services/text_format.h"

namespace {

TEST(CodePageSetting, AnUnknownCodePageIsNamedInAMessageAndRefused) {
    const Lang lang(app::wordingFolder(QString::fromUtf8(ZAB_BIN_DIR).toStdWString()));
    ASSERT_TRUE(lang.hasCatalogue());
    uitest::ScriptedMessages messages;
    EXPECT_TRUE(app::acceptCodePageSetting("", lang, messages));
    EXPECT_TRUE(messages.shown.empty());

    EXPECT_FALSE(app::acceptCodePageSetting("bogus", lang, messages));
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].title.toStdWString(), lang.text(L"dialog_error"));
    EXPECT_EQ(messages.shown[0].text.toStdWString(), ui::formatWithText(lang.text(L"warning_codepage_unknown"), L"bogus"));
    EXPECT_NE(messages.shown[0].text.indexOf(QStringLiteral("\"bogus\"")), -1);

    // Without a catalogue the editor still says why it ends.
    const Lang none(L"/nonexistent/wording/");
    // messages keeps its earlier entries, so this refusal is the second message shown.
    EXPECT_FALSE(app::acceptCodePageSetting("bogus", none, messages));
    ASSERT_EQ(messages.shown.size(), 2u);
    EXPECT_NE(messages.shown[1].text.indexOf(QStringLiteral("bogus")), -1);
}

}  // namespace
