// Fax numbers as contacts carry them become what the fax grammar dials.
#include <gtest/gtest.h>

#include "formats/common/fax_number_normalize.h"

namespace {

// Each row gives the input, the style, the expected text and whether an extension was dropped.
// With the Japan style, +81 becomes a leading 0 and other country codes get 010. With the other
// style, numbers starting with + get 00 before the country code. A "(0)" after the country code is
// dropped. The number keeps its own hyphens when they are its only separators, while mixed
// brackets, dots and spaces are removed.
TEST(FaxNumberNormalize, Table) {
    const FaxNumberStyle japan = defaultFaxNumberStyle(true);
    const FaxNumberStyle other = defaultFaxNumberStyle(false);
    // With this style, "+1 555 123 4567" gives 001 before the country code 1.
    const FaxNumberStyle custom{L"81", L"001"};
    const struct {
        const wchar_t* text;
        const FaxNumberStyle& style;
        const wchar_t* expected;
        bool extensionDropped;
    } cases[] = {
        {L"03-1234-5678", japan, L"03-1234-5678", false},
        {L" (03) 1234.5678 ", japan, L"0312345678", false},
        {L"03/1234/5678", other, L"0312345678", false},
        {L"[03]\u30001234\u00a05678", japan, L"0312345678", false},
        {L"+81-3-1234-5678", japan, L"03-1234-5678", false},
        {L"+81 (0)3 1234 5678", japan, L"0312345678", false},
        {L"+81-(0)3-1234-5678", japan, L"03-1234-5678", false},
        {L"tel:+81-3-1234-5678", japan, L"03-1234-5678", false},
        {L"TEL:+81312345678", japan, L"0312345678", false},
        {L"+49 30 1234567", japan, L"01049301234567", false},
        {L"+81-3-1234-5678", other, L"0081-3-1234-5678", false},
        {L"+1 (555) 123-4567", other, L"001555123-4567", false},
        {L"+1 555 123 4567", custom, L"00115551234567", false},
        {L"tel:+1-555-123-4567;ext=12", other, L"001-555-123-4567", true},
        {L"+1 555 1234 ext. 7", other, L"0015551234", true},
        {L"+1 555 1234 x7", other, L"0015551234", true},
        {L"555-1234#22", other, L"555-1234", true},
        {L"555-1234,,22", other, L"555-1234", true},
        {L"", other, L"", false},
        {L"0312P12", japan, L"0312P12", false},
        {L"03-1234-5678 ext. 12", japan, L"03-1234-5678", true},
        {L"03-1234-5678 ext.", japan, L"03-1234-5678", false},
        {L"tel:+81-3-1234-5678;phone-context=+81", japan, L"03-1234-5678", false},
        {L"tel:+81-3-1234-5678;phone-context=+81;EXT=3", japan, L"03-1234-5678", true},
    };
    for (const auto& c : cases) {
        // The flag starts opposite to the expected value, so the check below passes only if
        // normalizeFaxNumber writes it on every call, including when nothing is dropped.
        bool dropped = !c.extensionDropped;
        // The input is printed to name the failing row.
        EXPECT_EQ(normalizeFaxNumber(c.text, c.style, &dropped), c.expected) << testing::PrintToString(std::wstring(c.text));
        EXPECT_EQ(dropped, c.extensionDropped) << testing::PrintToString(std::wstring(c.text));
    }
}

}  // namespace
