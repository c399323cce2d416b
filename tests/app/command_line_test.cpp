/*
 * Tests parseCommandLine, which fills CMyCommandLineInfo from a list of arguments, and the app
 * helpers that read the result: driverLaunched, parentWindowId and bookToOpen. Table-driven cases,
 * each labelled through SCOPED_TRACE, cover switch spelling, which value a switch claims, repeated
 * and missing values, and a book path passed on its own. ParseParam is also called directly to
 * follow pendingOption, and parentWindowId's reading of hexadecimal text is checked separately.
 */
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "app/startup_values.h"

namespace {

// One parse case: the arguments, the hwnd and target that must be recorded, whether this counts as
// a driver launch, and the number parentWindowId reads from hwnd.
struct CommandLineCase {
    const char* what;
    std::vector<std::wstring> parameters;
    std::wstring hwnd;
    std::wstring target;
    bool driverLaunched;
    std::uint64_t parent;
};

TEST(CommandLine, GrammarAndStartupValues) {
    // A switch is "hwnd" or "target" in exact case, behind a single "/" or "-". It keeps the first
    // value after it, and an empty argument is passed over. In these cases driverLaunched is true
    // exactly where both hwnd and target are set.
    const std::vector<CommandLineCase> cases = {
        {"both switches", {L"/hwnd", L"1A2B", L"/target", L"C:\\Books\\a.zab"},
         L"1A2B", L"C:\\Books\\a.zab", true, 0x1A2B},
        {"target alone", {L"/target", L"C:\\Books\\a.zab"}, L"", L"C:\\Books\\a.zab", false, 0},
        {"hwnd alone", {L"/hwnd", L"1A2B"}, L"1A2B", L"", false, 0x1A2B},
        {"switch names are case-sensitive", {L"/HWND", L"1A2B", L"/Target", L"a.zab"}, L"", L"",
         false, 0},
        {"first value kept", {L"/hwnd", L"1", L"2"}, L"1", L"", false, 1},
        {"unknown switch keeps hwnd pending", {L"/hwnd", L"/x", L"1A2B"}, L"1A2B", L"", false,
         0x1A2B},
        {"value before any switch ignored", {L"stray", L"/hwnd", L"5"}, L"5", L"", false, 5},
        {"dash switches, target first", {L"-target", L"b.zab", L"-hwnd", L"0x1f"}, L"0x1f",
         L"b.zab", true, 0x1f},
        {"repeated switch does not replace", {L"/hwnd", L"1", L"/target", L"a", L"/hwnd", L"2"},
         L"1", L"a", true, 1},
        {"only one switch character is stripped", {L"--hwnd", L"1", L"//target", L"a"}, L"", L"",
         false, 0},
        {"switch without value", {L"/target", L"a.zab", L"/hwnd"}, L"", L"a.zab", false, 0},
        {"switch where a value was expected", {L"/target", L"/hwnd", L"7"}, L"7", L"", false, 7},
        {"lone switch characters", {L"/", L"-", L"/hwnd", L"", L"3"}, L"3", L"", false, 3},
        {"absolute Linux path is a value", {L"/hwnd", L"2a", L"/target", L"/home/u/b.zab"}, L"2a",
         L"/home/u/b.zab", true, 0x2a},
        {"nothing", {}, L"", L"", false, 0},
    };
    // A fresh info per case, since parsing keeps the first value of each switch.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CMyCommandLineInfo info;
        parseCommandLine(info, c.parameters);
        EXPECT_EQ(info.hwnd, c.hwnd);
        EXPECT_EQ(info.target, c.target);
        EXPECT_EQ(app::driverLaunched(info), c.driverLaunched);
        EXPECT_EQ(app::parentWindowId(info.hwnd), c.parent);
    }
}

// fileName is the bare argument recorded when no switch is waiting for a value; book is what
// bookToOpen returns with /home/u as the folder.
struct BookAloneCase {
    const char* what;
    std::vector<std::wstring> parameters;
    std::wstring fileName;
    std::wstring book;  // opened at start, from the folder /home/u
};

// A file manager passes the book's path alone; the driver's switches keep their meaning.
TEST(CommandLine, BookGivenAlone) {
    // bookToOpen resolves fileName against the folder and normalises it: "../u/./x/../a.zab" from
    // /home/u goes /home, /home/u, /home/u/x, /home/u, giving /home/u/a.zab. A target is returned
    // as given and wins over fileName. Once a switch has been seen, later values never become
    // fileName.
    const std::vector<BookAloneCase> cases = {
        {"relative path", {L"a.zab"}, L"a.zab", L"/home/u/a.zab"},
        {"absolute path with a space", {L"/srv/my books/b.zab"}, L"/srv/my books/b.zab",
         L"/srv/my books/b.zab"},
        {"one spelling per file", {L"../u/./x/../a.zab"}, L"../u/./x/../a.zab", L"/home/u/a.zab"},
        {"first path kept", {L"a.zab", L"b.zab"}, L"a.zab", L"/home/u/a.zab"},
        {"target wins over a path alone", {L"a.zab", L"/target", L"/b/t.zab"}, L"a.zab",
         L"/b/t.zab"},
        {"target kept as given", {L"-target", L"t.zab"}, L"", L"t.zab"},
        {"a value after a switch belongs to it", {L"/hwnd", L"1A2B", L"a.zab"}, L"", L""},
        {"a value after target is not a path alone", {L"/target", L"/b/t.zab", L"/x/a.zab"}, L"",
         L"/b/t.zab"},
        {"unknown switch leaves nothing pending", {L"-x", L"a.zab"}, L"a.zab", L"/home/u/a.zab"},
        {"nothing", {}, L"", L""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CMyCommandLineInfo info;
        parseCommandLine(info, c.parameters);
        EXPECT_EQ(info.fileName, c.fileName);
        EXPECT_EQ(app::bookToOpen(info, L"/home/u"), c.book);
        // A path given alone never counts as a driver launch.
        EXPECT_FALSE(app::driverLaunched(info));
    }
    CMyCommandLineInfo rootFolder;
    parseCommandLine(rootFolder, {L"a.zab"});
    // From the root folder the join gives a single slash: "/a.zab".
    EXPECT_EQ(app::bookToOpen(rootFolder, L"/"), L"/a.zab");
    // Started by the driver with a stray value first: still the driver's book and window.
    CMyCommandLineInfo driver;
    // The value before any switch does not stop the launch: both switches are set, and target is
    // the book.
    parseCommandLine(driver, {L"stray", L"/hwnd", L"5", L"/target", L"/b/t.zab"});
    EXPECT_TRUE(app::driverLaunched(driver));
    EXPECT_EQ(app::bookToOpen(driver, L"/home/u"), L"/b/t.zab");
}

TEST(CommandLine, PendingOptionFollowsLastRecognisedSwitch) {
    CMyCommandLineInfo info;
    // A recognised "target" sets pendingOption to 2 and "hwnd" sets it to 1; an unknown switch or
    // a value leaves it as it is.
    EXPECT_EQ(info.pendingOption, 0);
    info.ParseParam(L"target", true, false);
    EXPECT_EQ(info.pendingOption, 2);
    info.ParseParam(L"other", true, false);
    EXPECT_EQ(info.pendingOption, 2);
    info.ParseParam(L"a.zab", false, false);
    EXPECT_EQ(info.pendingOption, 2);  // not reset by a value
    info.ParseParam(L"hwnd", true, true);
    EXPECT_EQ(info.pendingOption, 1);
}

struct HandleCase {
    std::wstring text;
    std::uint64_t expected;
};

// Leading spaces and an optional 0x are accepted, and reading stops at the first character that is
// not hexadecimal. Text with no digits gives 0. Short text is read as 32 bits, so "-1" wraps to
// 0xFFFFFFFF, while a value too large for 64 bits saturates.
TEST(ParentWindowId, ReadsHexadecimalWithWidthByLength) {
    const std::vector<HandleCase> cases = {
        {L"1A2B", 0x1A2B},
        {L"1a2b", 0x1A2B},
        {L"0x1A2B", 0x1A2B},
        {L"0X1a2b", 0x1A2B},
        {L"  1A2B", 0x1A2B},
        {L"000000001A2B", 0x1A2B},            // 12 characters: 64-bit
        {L"FFFFFFFF", 0xFFFFFFFFull},         // 8 characters: 32-bit, widened with zeros
        {L"123456789", 0x123456789ull},       // 9 characters: 64-bit
        {L"  FFFFFFFF", 0xFFFFFFFFull},
        {L"-1", 0xFFFFFFFFull},               // 32-bit wrap, not sign-extended
        {L"1FFFFFFFFFFFFFFFF", 0xFFFFFFFFFFFFFFFFull},  // out of range saturates
        {L"12G4", 0x12},                      // stops at the first non-digit
        {L"0x", 0},
        {L"zz", 0},
        {L"", 0},
        {L"0", 0},
    };
    for (const auto& c : cases) {
        // Narrowing each wide character to char is enough for these ASCII inputs.
        SCOPED_TRACE(std::string(c.text.begin(), c.text.end()));
        EXPECT_EQ(app::parentWindowId(c.text), c.expected);
    }
}

}  // namespace
