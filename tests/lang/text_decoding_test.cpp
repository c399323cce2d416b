/*
 * Tests two text helpers. utf8ToUtf16 returns the UTF-16 form of valid UTF-8 and no value at all
 * for any broken sequence. resolveEscapes replaces backslash escapes in UTF-16 text. Each table
 * pairs an input with the exact output expected.
 */
#include "lang/text_decoding.h"

#include <gtest/gtest.h>

namespace lang {
namespace {

struct Utf8Case {
    const char* name;
    std::string bytes;
    // std::nullopt means the input must be refused as a whole.
    std::optional<std::u16string> expected;
};

TEST(Utf8ToUtf16, DecodesValidAndRefusesBrokenSequences) {
    const Utf8Case cases[] = {
        {"empty", "", u""},
        {"ascii", "Fax 1", u"Fax 1"},
        {"two bytes", "\xC3\xA9", u"\u00E9"},
        {"three bytes", "\xE6\xA7\x98", u"\u69D8"},
        {"four bytes become a pair", "\xF0\x9F\x98\x80", u"\xD83D\xDE00"},
        {"highest scalar", "\xF4\x8F\xBF\xBF", u"\xDBFF\xDFFF"},
        {"three-byte surrogate kept as one unit", "\xED\xA0\x80", std::u16string(1, char16_t(0xD800))},
        {"overlong two bytes", "a\xC0\x80", std::nullopt},
        {"overlong two bytes C1", "\xC1\xBF", std::nullopt},
        {"overlong three bytes", "\xE0\x80\xAF", std::nullopt},
        {"overlong four bytes", "\xF0\x8F\xBF\xBF", std::nullopt},
        {"above U+10FFFF", "\xF4\x90\x80\x80", std::nullopt},
        {"lead byte F8", "\xF8\x88\x80\x80\x80", std::nullopt},
        {"stray continuation", "ab\x80", std::nullopt},
        {"truncated at end", "ok\xE3\x81", std::nullopt},
        {"continuation missing mid-text", "\xE3\x41\x81z", std::nullopt},
        {"byte FF", "\xFF", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(utf8ToUtf16(c.bytes), c.expected) << c.name;
    }
}

struct EscapeCase {
    std::u16string text;
    std::u16string expected;
};

// Hexadecimal and octal escapes each take at most three digits, and an unknown escape keeps its
// character. For example, "\0008" gives 0 then '8', "\18" gives 1 then '8' because 8 is not an
// octal digit, and a trailing lone backslash is dropped.
TEST(ResolveEscapes, FollowsTheEscapeTable) {
    const EscapeCase cases[] = {
        {u"C:\\temp", u"C:\temp"},
        {u"\\x41", u"A"},
        {u"\\101", u"A"},
        {u"\\x4a\\X4A", u"JJ"},
        {u"\\x414", std::u16string(1, char16_t(0x414))},
        {u"\\x4142", u"\u04142"},  // at most three hexadecimal digits
        {u"\\xfFf", std::u16string(1, char16_t(0xFFF))},
        {u"a\\xg", u"ag"},         // \x without a digit: both dropped
        {u"a\\x", u"a"},
        {u"\\777\\0008", std::u16string{char16_t(0x1FF), char16_t(0), u'8'}},
        {u"\\18", u"\u00018"},
        {u"\\8\\9", u"89"},
        {u"\\\"\\'\\?\\\\", u"\"'?\\"},
        {u"\\a\\b\\f\\n\\r\\t\\v", u"\a\b\f\n\r\t\v"},
        {u"\\q\\%", u"q%"},
        {u"end\\", u"end"},
        {u"\\\\n", u"\\n"},        // an escaped backslash does not start another escape
        {u"\xD83D\xDE00\\t", u"\xD83D\xDE00\t"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(resolveEscapes(c.text), c.expected);
    }
}

}  // namespace
}  // namespace lang
