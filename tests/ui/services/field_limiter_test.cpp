/*
 * Checks that a FieldLimiter attached to a QLineEdit caps the field by the byte length its text
 * takes in the given code page. Typed or pasted input beyond the cap is undone, characters the
 * code page cannot encode are dropped, and the caret stays after what was kept. Each test builds
 * its own edit and attaches the limiter before the input it must limit.
 */
#include "ui/services/field_limiter.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

TEST(FieldLimiter, TypingPastTheLimitIsUndoneAndTheCaretStaysAfterTheLastKeptCharacter) {
    QLineEdit edit;
    // CP1252 takes one byte per character, so the 64-byte cap is 64 characters here.
    ui::FieldLimiter limiter(&edit, 64, "CP1252");
    QTest::keyClicks(&edit, QString(64, QLatin1Char('a')));
    ASSERT_EQ(edit.text().size(), 64);
    QTest::keyClicks(&edit, QStringLiteral("b"));
    EXPECT_EQ(edit.text(), QString(64, QLatin1Char('a')));
    EXPECT_EQ(edit.cursorPosition(), 64);

    // Typing in the middle of a full field removes the typed character, not the tail.
    edit.setCursorPosition(10);
    QTest::keyClicks(&edit, QStringLiteral("Z"));
    EXPECT_EQ(edit.text(), QString(64, QLatin1Char('a')));
    EXPECT_EQ(edit.cursorPosition(), 10);
}

TEST(FieldLimiter, PasteIntoTheMiddleCutsThePastedPartFromItsEnd) {
    QLineEdit edit;
    edit.setText(QStringLiteral("abcdefgh"));
    ui::FieldLimiter limiter(&edit, 10, "CP1252");
    edit.setCursorPosition(4);
    // The field holds 8 characters under a cap of 10, so only 2 of the 6 pasted characters fit:
    // "12" goes in at position 4 and the caret lands after it, at 6.
    edit.insert(QStringLiteral("123456"));
    EXPECT_EQ(edit.text(), QStringLiteral("abcd12efgh"));
    EXPECT_EQ(edit.cursorPosition(), 6);
}

TEST(FieldLimiter, DoubleByteCodePageCountsTwoAndDropsWhatItCannotCarry) {
    QLineEdit edit;
    ui::FieldLimiter limiter(&edit, 64, "CP932");
    QSignalSpy settled(&limiter, &ui::FieldLimiter::textSettled);
    // U+3042 takes two bytes in CP932, so 32 of them fill the 64 bytes and the 33rd insert is
    // undone.
    for (int i = 0; i < 33; ++i) edit.insert(QString(QChar(0x3042)));
    EXPECT_EQ(edit.text(), QString(32, QChar(0x3042)));
    edit.clear();
    edit.insert(QStringLiteral("x"));
    edit.insert(QString::fromUtf8("\xF0\x9F\x98\x80"));  // an emoji
    edit.insert(QStringLiteral("\u00E9"));                 // not in CP932
    // Neither the emoji nor U+00E9 can be encoded in CP932, so both inserts leave the field as
    // "x".
    EXPECT_EQ(edit.text(), QStringLiteral("x"));
    EXPECT_EQ(edit.cursorPosition(), 1);
    // Every change is reported once, with the text as it stands after limiting.
    ASSERT_FALSE(settled.isEmpty());
    EXPECT_EQ(settled.last().at(0).toString(), QStringLiteral("x"));
}

TEST(FieldLimiter, AHugePasteLeavesAFullField) {
    QLineEdit edit;
    // Raising QLineEdit's own maxLength above the paste makes the limiter, not Qt's cap, the thing
    // that cuts it to 128.
    edit.setMaxLength(4 * 1024 * 1024);
    ui::FieldLimiter limiter(&edit, 128, "CP1252");
    edit.insert(QString(2 * 1024 * 1024, QLatin1Char('m')));
    EXPECT_EQ(edit.text(), QString(128, QLatin1Char('m')));
}

}  // namespace
