/*
 * Exercises MessageRoutine, which looks up a message kind by number, takes its text and title from
 * a Lang catalogue, shows it through a message sink with the kind's button style, and returns the
 * answer. ScriptedMessages records every shown message and hands back the queued answers in order.
 * Unknown kinds, a missing catalogue and a null Lang show nothing and return 0.
 */
#include "ui/services/message_kinds.h"

#include "support/ui_test_support.h"

#include <gtest/gtest.h>

namespace {

using ui::MessageStyle;

TEST(MessageRoutine, ShowsTextTitleAndButtonsOfTheKindAndReturnsTheAnswer) {
    auto lang = uitest::shippedLang(false);
    uitest::ScriptedMessages messages;
    const ui::MessageRoutine routine(lang.get(), messages, nullptr);

    messages.answers = {ui::IdYes, ui::IdCancel, ui::IdNo};
    // Kind 13 puts its text argument into the message in double quotes, as the check on shown[0]
    // expects.
    EXPECT_EQ(routine.show(13, L"Taro"), ui::IdYes);
    EXPECT_EQ(routine.show(19), ui::IdCancel);
    EXPECT_EQ(routine.show(20), ui::IdNo);
    // Kind 2 is a Warning-style message; after the three queued answers are used, it still returns
    // IdOk.
    EXPECT_EQ(routine.show(2), ui::IdOk);
    ASSERT_EQ(messages.shown.size(), 4u);
    EXPECT_EQ(messages.shown[0].style, MessageStyle::YesNo);
    EXPECT_TRUE(messages.shown[0].text.contains(QStringLiteral("\"Taro\"")));
    EXPECT_EQ(messages.shown[0].title.toStdWString(), lang->text(L"dialog_warning"));
    EXPECT_EQ(messages.shown[1].style, MessageStyle::YesNoCancel);
    EXPECT_EQ(messages.shown[2].style, MessageStyle::YesNo);
    EXPECT_EQ(messages.shown[3].style, MessageStyle::Warning);
    EXPECT_EQ(messages.shown[3].title.toStdWString(), lang->text(L"dialog_error"));
    EXPECT_EQ(messages.shown[3].text.toStdWString(), lang->text(L"warning_no_name"));
}

TEST(MessageRoutine, FormattedKinds) {
    auto lang = uitest::shippedLang(true);
    uitest::ScriptedMessages messages;
    const ui::MessageRoutine routine(lang.get(), messages, nullptr);
    // Kind 12 fills its number itself: the text carries 2000 where the catalogue has %d.
    EXPECT_NE(routine.text(12).find(L"2000"), std::wstring::npos);
    EXPECT_EQ(routine.text(12).find(L"%d"), std::wstring::npos);
    EXPECT_NE(routine.text(15, L"/tmp/x.zab").find(L"/tmp/x.zab"), std::wstring::npos);
    // An empty argument still replaces the %s.
    EXPECT_EQ(routine.text(25, L"").find(L"%s"), std::wstring::npos);
}

TEST(MessageRoutine, ShowsNothingForUnknownKindsOrEmptyTexts) {
    auto lang = uitest::shippedLang(false);
    uitest::ScriptedMessages messages;
    // The valid kinds run from 1 to 26, so 0, a negative number and anything above 26 return 0.
    for (int kind : {0, -1, 27, 1000}) {
        EXPECT_EQ(ui::MessageRoutine(lang.get(), messages, nullptr).show(kind, L"x"), 0) << kind;
    }
    // A Lang pointed at a folder that does not exist has no texts, so every kind returns 0, as it
    // does for a null Lang.
    const Lang noCatalogue(L"/nonexistent-wording-folder/");
    for (int kind = 1; kind <= 26; ++kind) {
        EXPECT_EQ(ui::MessageRoutine(&noCatalogue, messages, nullptr).show(kind, L"x"), 0) << kind;
        EXPECT_EQ(ui::MessageRoutine(nullptr, messages, nullptr).show(kind, L"x"), 0) << kind;
    }
    EXPECT_TRUE(messages.shown.empty());
}

TEST(MessageRoutine, EveryKindHasAShippedText) {
    for (bool japanese : {false, true}) {
        auto lang = uitest::shippedLang(japanese);
        uitest::ScriptedMessages messages;
        const ui::MessageRoutine routine(lang.get(), messages, nullptr);
        for (int kind = 1; kind <= 26; ++kind) {
            // messageKind is dereferenced, so each number from 1 to 26 must have an entry.
            EXPECT_FALSE(lang->text(ui::messageKind(kind)->messageKey).empty()) << kind;
            EXPECT_GT(routine.show(kind, L"arg"), 0) << kind;
        }
    }
}

}  // namespace
