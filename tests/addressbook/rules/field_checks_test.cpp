/*
 * Tests the field checks one rule at a time. Each grammar predicate (fax number, IP fax address,
 * mail, device number, phonetic reading) is driven through tables of accepted and refused texts,
 * including length limits. The Check that ruleFor builds for each key is checked for its verdict:
 * Ok, Required, Invalid, DependencyMissing or NotAllowed. tableWith supplies the company, line
 * type and protocol that the dependent checks read. The code-page limits run only under CP932 or
 * CP1252. A last test feeds very long and malformed texts to every check under a five-second
 * limit.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "addressbook/field_checks.h"
#include "addressbook/field_codes.h"
#include "addressbook/property.h"
#include "code_page_cases.h"

namespace {

using namespace addressbook;
using rules_test::CodePage;
using rules_test::currentCodePage;

// Builds unit repeated times; zero times gives an empty text.
std::wstring repeat(const std::wstring& unit, std::size_t times) {
    std::wstring out;
    for (std::size_t i = 0; i < times; ++i) out += unit;
    return out;
}

// A table holding the keys the dependent checks read; keys with an empty text are left absent.
std::shared_ptr<Property> tableWith(const std::wstring& company, const std::wstring& lineType,
                                    const std::wstring& protocol) {
    // The rule declares keys 2, 101 and 301. An empty argument leaves its key absent, which is how
    // the tests model a missing dependency.
    auto rule = Property::Rule::create()->define(2, nullptr)->define(101, nullptr)->define(301, nullptr);
    auto table = rule->newProperty();
    if (!company.empty()) table->store(2, company);
    if (!lineType.empty()) table->store(101, lineType);
    if (!protocol.empty()) table->store(301, protocol);
    return table;
}

struct PredicateCase {
    std::wstring text;
    bool expected;
};

TEST(FaxNumber, GrammarUnderEachLineType) {
    struct Case {
        std::wstring text;
        std::wstring lineType;
        bool expected;
    };
    // d125 builds texts at the 127- and 128-unit boundary once dial options are added.
    const std::wstring d125 = repeat(L"1", 125);
    const Case cases[] = {
        {L"03-1234-5678", L"g3", true},
        {L"-0312", L"g3", false},
        {L"T*#0312", L"g3", true},
        {L"t-1", L"g3", true},
        {L"0312 5678", L"g3", false},  // a space is no option letter
        {L"\uFF10\uFF13", L"g3", false},
        {L"0312P12", L"g3", true},
        {L"0312p1 2*#", L"g3", true},
        {L"0312W12", L"g3", false},
        {L"0312P12W34", L"g3", true},
        {L"0312W34P12", L"g3", false},
        {L"0312S1I2", L"g3", true},
        {L"0312I2", L"g3", false},
        {L"0312I2S1", L"g3", false},
        {L"0312P", L"g3", false},
        {L"0312P1P2", L"g3", false},
        {L"0312Pa", L"g3", false},
        {L"0312X1", L"g3", false},
        {L"0312P" + repeat(L"1", 20), L"g3", true},
        {L"0312P" + repeat(L"1", 21), L"g3", false},
        {L"0312U123", L"g3", false},
        {L"0312/34", L"g3_2", false},
        {L"0312P12", L"g4", false},
        {L"0312U12/34", L"g4", true},
        {L"0312/34U12", L"g4", false},
        {L"0312u1-2", L"g4", true},
        {L"0312U12/34", L"ig3", true},
        {L"0312P12U1", L"ig3", true},
        {L"0312/" + repeat(L"1", 20), L"ig3", false},
        {repeat(L"1", 128), L"g3", true},
        {repeat(L"1", 129), L"g3", false},
        {d125 + L"P12", L"g3", false},        // 128 units: no dial options any more
        {d125.substr(1) + L"P12", L"g3", true},  // 127 units
        {d125 + L"U12", L"ig3", true},
        {std::wstring(L"0312\0", 5), L"g3", false},
        {L"0312\xD800", L"g3", false},
        {L"", L"g3", false},
    };
    for (const auto& c : cases) EXPECT_EQ(isFaxNumber(c.text, c.lineType), c.expected) << c.text << " / " << c.lineType;
}

TEST(FaxNumber, CheckNeedsLineTypeOnlyForNonEmptyNumbers) {
    const Check fax = ruleFor(100, false, false);
    EXPECT_EQ(fax(L"", nullptr), verdict::Ok);
    EXPECT_EQ(fax(L"", tableWith(L"", L"", L"").get()), verdict::Ok);
    // A number that is not empty is refused without a line type, whatever its shape: the bad
    // number "-0312" also gets DependencyMissing and not Invalid.
    EXPECT_EQ(fax(L"0312", nullptr), verdict::DependencyMissing);
    EXPECT_EQ(fax(L"0312", tableWith(L"", L"", L"").get()), verdict::DependencyMissing);
    EXPECT_EQ(fax(L"-0312", tableWith(L"", L"", L"").get()), verdict::DependencyMissing);
    EXPECT_EQ(fax(L"0312", tableWith(L"", L"g3", L"").get()), verdict::Ok);
    // Under g4 the P option is refused, so a line type that is present turns a Japanese option
    // into Invalid.
    EXPECT_EQ(fax(L"0312P1", tableWith(L"", L"g4", L"").get()), verdict::Invalid);
}

TEST(IpFaxAddress, Grammar) {
    const PredicateCase cases[] = {
        {L"192.168.0.10", true},
        {L"fax.example.com^P12", true},
        {L"sip:fax@example.com;transport=tcp", true},
        {L"host^P1W2", true},
        {L"[::1]", true},
        {L"[2001:db8::1]:5060", true},
        {L"::ffff:10.0.0.1", false},
        {L"[::ffff:10.0.0.1]", false},
        {L"0:0:0:0:0:FFFF:1.2.3.4", false},
        {L"user@[::ffff:10.0.0.1]:5060", false},
        {L"host^", false},
        {L"host^^P1", false},
        {L"host^P", false},
        {L"host^W2", false},
        {L"host^U1", false},
        {L"host^/1", false},
        {L"host name", false},
        {L"h\u00f6st", false},
        {L"", false},
        {repeat(L"a", 128), true},
        {repeat(L"a", 129), false},
    };
    // IPv4-mapped IPv6 forms are refused bracketed, bare or inside a mail-like address. After ^
    // only P and W options pass, and the text is limited to 128 units.
    for (const auto& c : cases) EXPECT_EQ(isIpFaxAddress(c.text), c.expected) << c.text;

    const Check ipFax = ruleFor(300, false, false);
    EXPECT_EQ(ipFax(L"", nullptr), verdict::Ok);
    EXPECT_EQ(ipFax(L"host", tableWith(L"", L"", L"").get()), verdict::DependencyMissing);
    // The address needs protocol 301; with h323 an option U after ^ is refused as Invalid.
    EXPECT_EQ(ipFax(L"host", tableWith(L"", L"", L"sip").get()), verdict::Ok);
    EXPECT_EQ(ipFax(L"host^U1", tableWith(L"", L"", L"h323").get()), verdict::Invalid);
}

TEST(MailAddress, Grammar) {
    const PredicateCase cases[] = {
        {L"taro.yamada@mail.example.jp", true},
        {L"taro@[192.168.0.1]", true},
        {L"postmaster", true},
        {L"!#$%&'*+-/=?^_`{|}~@x", true},
        {L"a@[b@c]", true},  // a second at sign only inside a literal
        {L"a..b@example.com", false},
        {L".a@example.com", false},
        {L"a.@example.com", false},
        {L"a@example.com.", false},
        {L"@example.com", false},
        {L"taro@", false},
        {L"a@b@c", false},
        {L"a@[x y]", false},
        {L"a@[x\\y]", false},
        {L"a@[x,y]", false},
        {L"a b@c", false},
        {L"tar\u014d@example.com", false},
        {L"", false},
        {repeat(L"a", 126) + L"@b", true},
        {repeat(L"a", 127) + L"@b", false},
    };
    // The whole text, local part and domain, is limited to 128 units: 126 a plus "@b" passes, one
    // more fails. Dots may not lead, trail or repeat.
    for (const auto& c : cases) EXPECT_EQ(isMailAddress(c.text), c.expected) << c.text;

    const Check mail = ruleFor(200, false, false);
    EXPECT_EQ(mail(L"", nullptr), verdict::Ok);
    // An empty mail is Ok; a non-empty mail needs no table.
    EXPECT_EQ(mail(L"a..b", nullptr), verdict::Invalid);
}

TEST(DeviceNumber, RangeAndDigits) {
    const PredicateCase cases[] = {
        {L"1", true},   {L"50000", true}, {L"00007", true},  {L"0", false},  {L"00000", false}, {L"50001", false},
        {L"99999", false}, {L"123456", false}, {L"12a", false}, {L" 1", false}, {L"-1", false},  {L"", false},
        {L"\uFF11", false},
    };
    // Only ASCII digits from 1 to 50000 pass, leading zeros included, with at most five
    // characters.
    for (const auto& c : cases) EXPECT_EQ(isDeviceNumber(c.text), c.expected) << c.text;
    EXPECT_EQ(ruleFor(400, false, false)(L"", nullptr), verdict::Ok);
    // The device rule accepts an empty text but refuses 0.
    EXPECT_EQ(ruleFor(400, false, false)(L"0", nullptr), verdict::Invalid);
}

TEST(Phonetic, HiraganaAsciiAndWhiteSpace) {
    const PredicateCase cases[] = {
        {L"\u3084\u307e\u3060 \u305f\u308d\u3046", true},  // two hiragana words and a space
        {L"yamada-1", true},
        {L"", true},
        {L"\u3041\u3094\u309E", true},  // first and last hiragana of the range
        {L"\u30FC", true},              // prolonged sound mark
        {L"a\tb\r\n", true},
        {L"\u3000", true},  // the ideographic space is white space
        {L"\u3040", false},
        {L"\u309F", false},
        {L"\u30E4\u30DE\u30C0", false},  // katakana
        {L"\u5C71\u7530", false},        // kanji
        {L"\uFF71", false},              // half-width katakana
        {L"\u00A0", false},
        {L"\v\f", true},
        {L"\u3042\u3000a", true},   // plain characters mixed with other white space
        {L"\u3042\u30E4", false},   // a reading in hiragana with one katakana
        {L"a\x7F", false},           // DEL is no printable ASCII
    };
    // Hiragana U+3041 to U+3096, U+309D, U+309E and the prolonged sound mark pass, as do printable
    // ASCII and white space including U+3000. Katakana, kanji, U+00A0 and DEL fail.
    for (const auto& c : cases) EXPECT_EQ(isPhonetic(c.text), c.expected) << c.text;
}

TEST(CompanyPhonetic, NeedsCompanyFirst) {
    const Check companyReading = ruleFor(3, false, false);
    // With no table the reading is NotAllowed even when empty; with a table and no company only
    // the empty reading is Ok.
    EXPECT_EQ(companyReading(L"abc", nullptr), verdict::NotAllowed);
    EXPECT_EQ(companyReading(L"", nullptr), verdict::NotAllowed);
    EXPECT_EQ(companyReading(L"abc", tableWith(L"", L"", L"").get()), verdict::NotAllowed);
    EXPECT_EQ(companyReading(L"", tableWith(L"", L"", L"").get()), verdict::Ok);
    EXPECT_EQ(companyReading(L"abc", tableWith(L"ACME", L"", L"").get()), verdict::Ok);
    EXPECT_EQ(companyReading(L"\u30AB", tableWith(L"ACME", L"", L"").get()), verdict::Invalid);
    // With a company present the reading must still be phonetic and fit the 64-byte limit, so 65 a
    // are Invalid.
    EXPECT_EQ(companyReading(repeat(L"a", 65), tableWith(L"ACME", L"", L"").get()), verdict::Invalid);
}

TEST(CodeLists, ByRuleNumberAndMode) {
    struct Case {
        int rule;
        bool nonJapanese;
        bool international;
        std::wstring value;
        Verdict expected;
    };
    std::vector<Case> cases = {
        {5, false, false, L"\u3055\u3093", verdict::Invalid},
        {5, false, false, L"\u69D8 ", verdict::Invalid},
        {5, true, false, L"\u3055\u3093", verdict::Ok},
        {5, true, false, L"anything at all", verdict::Ok},
        {101, false, false, L"", verdict::Invalid},
        {101, false, false, L"G3", verdict::Invalid},
        {101, true, true, L"g4", verdict::Invalid},
        {101, false, true, L"ig3", verdict::Invalid},
        {201, false, false, L"ON", verdict::Invalid},
        {401, true, true, L"", verdict::Invalid},
        {301, false, false, L"SIP", verdict::Invalid},
        {301, false, false, L"", verdict::Invalid},
    };
    // Every listed code is expected to pass. The Japanese honorific list is used only in Japanese
    // mode; in the other mode rule 5 accepts any text.
    for (auto code : codes::kHonorifics) cases.push_back({5, false, false, std::wstring(code), verdict::Ok});
    // The line type list follows the international flag, not the language mode: g4 fails and ig3
    // passes only when the flag is set.
    for (auto code : codes::kDomesticLineTypes) cases.push_back({101, true, false, std::wstring(code), verdict::Ok});
    for (auto code : codes::kInternationalLineTypes)
        cases.push_back({101, false, true, std::wstring(code), verdict::Ok});
    for (auto code : codes::kFlags) {
        cases.push_back({201, false, false, std::wstring(code), verdict::Ok});
        cases.push_back({401, true, false, std::wstring(code), verdict::Ok});
    }
    for (auto code : codes::kProtocols) cases.push_back({301, false, true, std::wstring(code), verdict::Ok});
    // Rules no check knows still get a Check that answers NotAllowed.
    for (int unknown : {-1, 6, 99, 102, 500, 1002, 65535}) cases.push_back({unknown, false, false, L"x", verdict::NotAllowed});

    for (const auto& c : cases) {
        const Check check = ruleFor(c.rule, c.nonJapanese, c.international);
        // ruleFor never returns null for any of these rule numbers.
        ASSERT_NE(check, nullptr);
        EXPECT_EQ(check(c.value, nullptr), c.expected)
            << "rule " << c.rule << " nonJapanese " << c.nonJapanese << " international " << c.international
            << " value " << c.value;
    }
}

// Names and free texts are limited to 64 bytes in the active code page, and text it cannot map is
// refused. Under CP932, 32 hiragana take 64 bytes and pass, while 63 a plus one hiragana take 65
// and fail.
TEST(AnsiLimits, NamesAndTextsInTheCodePage) {
    SKIP_UNLESS_KNOWN_CODE_PAGE();
    struct Case {
        std::wstring text;
        Verdict japanese;  // under CP932
        Verdict western;   // under CP1252
    };
    const Case cases[] = {
        {L"", verdict::Required, verdict::Required},
        {repeat(L"a", 64), verdict::Ok, verdict::Ok},
        {repeat(L"a", 65), verdict::Invalid, verdict::Invalid},
        {repeat(L"\u3042", 32), verdict::Ok, verdict::Invalid},
        {repeat(L"\u3042", 33), verdict::Invalid, verdict::Invalid},
        {repeat(L"a", 63) + L"\u3042", verdict::Invalid, verdict::Invalid},
        {repeat(L"\uFF71", 64), verdict::Ok, verdict::Invalid},  // half-width katakana: one byte in CP932
        {L"caf\u00e9", verdict::Invalid, verdict::Ok},
        {L"\u20AC", verdict::Invalid, verdict::Ok},
        {L"\u5C71\u7530", verdict::Ok, verdict::Invalid},
        {L"a\xD800", verdict::Invalid, verdict::Invalid},
        {L"\U0001F600", verdict::Invalid, verdict::Invalid},
        // Look-alikes CP932 would store as another character: its wave dash, yen sign (a backslash
        // there) and dash are U+FF5E, U+005C and U+2015.
        {L"\u301C", verdict::Invalid, verdict::Invalid},
        {L"\uFF5E", verdict::Ok, verdict::Invalid},
        {L"\u00A5", verdict::Invalid, verdict::Ok},
        {L"a\u2014b", verdict::Invalid, verdict::Ok},
    };
    // The code page is read once; SKIP_UNLESS_KNOWN_CODE_PAGE has already left any other code page
    // out.
    const bool japanese = currentCodePage() == CodePage::Japanese;
    // Rules 0, 1000 and 9999 share the limit and refuse an empty text with Required.
    for (int rule : {0, 1000, 9999}) {
        for (const auto& c : cases) {
            EXPECT_EQ(ruleFor(rule, false, false)(c.text, nullptr), japanese ? c.japanese : c.western)
                << "rule " << rule << " text " << c.text;
        }
    }
    // The optional texts share the limit but accept the empty text.
    for (int rule : {2, 4}) {
        for (const auto& c : cases) {
            const Verdict expected = c.text.empty() ? verdict::Ok : (japanese ? c.japanese : c.western);
            EXPECT_EQ(ruleFor(rule, true, true)(c.text, nullptr), expected) << "rule " << rule << " text " << c.text;
        }
    }
}

// Before its phonetic check a reading must also fit the 64-byte limit: 32 hiragana pass only where
// CP932 gives them two bytes each, and katakana still fails.
TEST(AnsiLimits, PhoneticReadingsFitTheCodePageFirst) {
    SKIP_UNLESS_KNOWN_CODE_PAGE();
    const bool japanese = currentCodePage() == CodePage::Japanese;
    const Check reading = ruleFor(1, false, false);
    EXPECT_EQ(reading(repeat(L"a", 64), nullptr), verdict::Ok);
    EXPECT_EQ(reading(repeat(L"a", 65), nullptr), verdict::Invalid);
    EXPECT_EQ(reading(repeat(L"\u3042", 32), nullptr), japanese ? verdict::Ok : verdict::Invalid);
    EXPECT_EQ(reading(L"\u30AB", nullptr), verdict::Invalid);
    // Rule 1001 accepts an empty text.
    EXPECT_EQ(ruleFor(1001, false, false)(L"", nullptr), verdict::Ok);
}

// Every check answers quickly on hostile input: very long texts, NULs, lone surrogates, characters
// outside the code page, and shapes that invite backtracking.
TEST(HostileInput, EveryCheckAnswersQuickly) {
    // Texts of 100000 units are built to trip checks that are slow or deeply recursive.
    const std::size_t n = 100000;
    const std::vector<std::wstring> texts = {
        repeat(L"9", n),
        repeat(L"a", n),
        repeat(L"\u3042", n),
        repeat(L"a.", n / 2) + L"@" + repeat(L"b.", n / 2),
        L"[" + repeat(L"::ffff:", n / 7) + L"]",
        L"0312" + repeat(L"P1", n / 2),
        L"host^" + repeat(L"P1W", n / 3),
        repeat(std::wstring(L"\0", 1), n),
        repeat(L"\xD800", n),
        repeat(L"\U0001F600", n),
        repeat(L"\u3042 ", n / 2) + L"\u30AB",
    };
    const int rules[] = {0, 1, 2, 3, 4, 5, 100, 101, 200, 201, 300, 301, 400, 401, 1000, 1001, 9999};
    // The table holds company, line type and protocol, so dependent checks get as far as the
    // grammar instead of stopping at DependencyMissing.
    const auto table = tableWith(L"ACME", L"ig3", L"sip");

    const auto start = std::chrono::steady_clock::now();
    for (const auto& text : texts) {
        for (int rule : rules) {
            for (bool nonJapanese : {false, true}) {
                const Verdict v = ruleFor(rule, nonJapanese, false)(text, table.get());
                // Rule 5 in nonJapanese mode accepts any text. Every other rule refuses every
                // hostile text in both modes.
                if (rule == 5 && nonJapanese) EXPECT_EQ(v, verdict::Ok);
                else EXPECT_NE(v, verdict::Ok) << "rule " << rule << " text of " << text.size();
            }
        }
        EXPECT_FALSE(isFaxNumber(text, L"ig3"));
        EXPECT_FALSE(isIpFaxAddress(text));
        EXPECT_FALSE(isMailAddress(text));
        EXPECT_FALSE(isDeviceNumber(text));
        EXPECT_FALSE(fitsAnsi64(text));
        // The result is ignored; the call must only return.
        isPhonetic(text);  // long phonetic texts may pass; they must not exhaust the stack
    }
    // 50000 hiragana-and-space pairs are a valid reading, so length alone is no reason to refuse.
    EXPECT_TRUE(isPhonetic(repeat(L"\u3042 ", n / 2)));
    const auto elapsed = std::chrono::steady_clock::now() - start;
    // One limit covers all texts, all rules and both modes.
    EXPECT_LT(elapsed, std::chrono::seconds(5));
}

}  // namespace
