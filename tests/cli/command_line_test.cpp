// zabtool's argument splitting, the marker file rule and JSON texts.
#include <gtest/gtest.h>

#include "support/test_files.h"
#include "cli/command_line.h"
#include "cli/json_writer.h"
#include "cli/startup.h"

namespace cli {
namespace {

TEST(CommandLine, OptionsComeBeforeTheCommand) {
    // Options are read until the first non-option word, which becomes the command.
    // "--lines=domestic" shows the option=value form and sets internationalLines to false.
    const auto line = parseCommandLine({"--language", "japanese", "--lines=domestic", "--codepage", "CP932", "add",
                                        "b.zab", "--language", "0=x"});
    EXPECT_EQ(line.options.language, L"japanese");
    EXPECT_EQ(line.options.internationalLines, false);
    EXPECT_EQ(line.options.codePage, "CP932");
    EXPECT_EQ(line.command, "add");
    // Everything after the command belongs to it, option-like texts included.
    EXPECT_EQ(line.args, (std::vector<std::string>{"b.zab", "--language", "0=x"}));

    // "--" ends the options, and options never given stay unset, so the combined check is false.
    const auto defaults = parseCommandLine({"--", "dump", "b.zab"});
    EXPECT_FALSE(defaults.options.language || defaults.options.internationalLines || defaults.options.codePage);
    EXPECT_EQ(defaults.command, "dump");
    // "--help" is taken as the command itself, not rejected as an unknown option.
    EXPECT_EQ(parseCommandLine({"--lines", "international", "--help", "ignored"}).command, "--help");
}

TEST(CommandLine, MalformedLinesAreUsageErrors) {
    // Each of these throws UsageError: no command, an option without its value, a lines value that
    // is neither domestic nor international, an empty value, an unknown short option, and "--"
    // with nothing after it.
    const std::vector<std::vector<std::string>> cases = {
        {}, {"--lines"}, {"--lines", "both", "dump"}, {"--language=", "dump"}, {"-x", "dump"}, {"--"},
    };
    for (const auto& args : cases) EXPECT_THROW(parseCommandLine(args), UsageError) << args.size();
}

TEST(MarkerFile, OnlyDomOnTheFirstLineSelectsTheDomesticLines) {
    struct Case {
        const char* content;  // null: no marker file
        bool international;
    };
    const Case cases[] = {
        {nullptr, true}, {"", true}, {"DOM", false}, {"xxDOMyy\r\nINT", false}, {"INT\nDOM", true}, {"dom", true},
    };
    for (const auto& c : cases) {
        filetest::TempFolder folder;
        if (c.content) filetest::writeFile(folder.path("destination"), c.content);
        EXPECT_EQ(internationalLinesFromMarker(folder.path("destination")), c.international)
            << (c.content ? c.content : "(none)");
    }
}

TEST(JsonString, EscapesWhatJsonNeedsAndKeepsLoneSurrogates) {
    EXPECT_EQ(jsonString(std::wstring(L"a\"b\\c\n\t\x01")), "\"a\\\"b\\\\c\\n\\t\\u0001\"");
    // Non-ASCII is written as raw UTF-8, and a code point above 0xFFFF held in one wchar_t becomes
    // four bytes.
    EXPECT_EQ(jsonString(std::wstring{L'\u00FC', static_cast<wchar_t>(0x1F600)}), "\"\xC3\xBC\xF0\x9F\x98\x80\"");
    EXPECT_EQ(jsonString(std::wstring{static_cast<wchar_t>(0xDBFF), L'x', static_cast<wchar_t>(0xDC00)}),
              "\"\\udbff" "x\\udc00\"");
}

}  // namespace
}  // namespace cli
