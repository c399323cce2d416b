// Checked reading and writing of the book file's fields.
#include <gtest/gtest.h>

#include <limits>
#include <sstream>

#include "addressbook/file/builder_exception.h"
#include "addressbook/file/stream_reader.h"
#include "addressbook/file/stream_writer.h"

namespace addressbook::file {
namespace {

// Literal bytes, embedded zeros included.
template <std::size_t N>
std::string bytesOf(const char (&literal)[N]) {
    // N includes the literal's closing null, so N - 1 drops only that; the pointer-and-length
    // constructor keeps every embedded zero.
    return std::string(literal, N - 1);
}

// Returns the code of the BuilderException the action throws, or 0 when it returns normally; any
// other exception escapes and fails the test.
int codeOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const BuilderException& e) {
        return e.code();
    }
    return 0;
}

TEST(StreamReader, ReadsLittleEndianFieldsAndKeepsLoneSurrogates) {
    // Twenty-six little-endian bytes: a u32, a u16, a string as a u32 count of four UTF-16 units
    // followed by the units, then two u32 items. The pair D83D DE00 is expected back as one
    // wchar_t, while the lone 0xD800 stays a unit of its own.
    const std::string bytes = bytesOf("\x78\x56\x34\x12"
                                      "\xCD\xAB"
                                      "\x04\x00\x00\x00"
                                      "A\x00\x00\xD8\x3D\xD8\x00\xDE"  // 'A', lone high surrogate, U+1F600
                                      "\x01\x00\x00\x00\xFF\xFF\xFF\xFF");
    std::istringstream in(bytes);
    StreamReader reader(in, bytes.size());
    EXPECT_EQ(reader.readU32(), 0x12345678u);
    EXPECT_EQ(reader.readU16(), 0xABCDu);
    EXPECT_EQ(reader.readString(), (std::wstring{L'A', static_cast<wchar_t>(0xD800), static_cast<wchar_t>(0x1F600)}));
    EXPECT_EQ(reader.readU32Array(2), (std::vector<std::uint32_t>{1u, 0xFFFFFFFFu}));
    EXPECT_EQ(reader.position(), bytes.size());
}

TEST(StreamReader, EveryReadPastTheEndIsCodeFour) {
    const std::string threeBytes = bytesOf("\x01\x02\x03");
    struct Case {
        const char* name;
        std::function<void(StreamReader&)> read;
    };
    const Case cases[] = {
        {"u32", [](StreamReader& r) { r.readU32(); }},
        {"u16 after u16", [](StreamReader& r) { r.readU16(); r.readU16(); }},
        {"units", [](StreamReader& r) { r.readUnits(2); }},
        {"array", [](StreamReader& r) { r.readU32Array(1); }},
    };
    // A fresh stream and reader per case keeps one failure from leaving state for the next. Of the
    // three bytes, the second u16, two units and one array item each need more than is left.
    for (const auto& c : cases) {
        std::istringstream in(threeBytes);
        StreamReader reader(in, threeBytes.size());
        EXPECT_EQ(codeOf([&] { c.read(reader); }), 4) << c.name;
    }
}

TEST(StreamReader, HugeCountsFailBeforeAllocating) {
    // A length or count of 0xFFFFFFFF would ask for 8 or 16 GiB if it were trusted.
    const std::string bytes = bytesOf("\xFF\xFF\xFF\xFF" "abcd");
    {
        std::istringstream in(bytes);
        StreamReader reader(in, bytes.size());
        // The reader was given a size of 8, so a string count of 0xFFFFFFFF, like the array count
        // below, must fail with code 4 against that size.
        EXPECT_EQ(codeOf([&] { reader.readString(); }), 4);
    }
    {
        std::istringstream in(bytes);
        StreamReader reader(in, bytes.size());
        EXPECT_EQ(codeOf([&] { reader.readU32Array(std::numeric_limits<std::uint32_t>::max()); }), 4);
    }
}

TEST(StreamReader, AStreamShorterThanItsSizeIsCodeFour) {
    std::istringstream in(bytesOf("\x01\x00"));
    StreamReader reader(in, 100);  // the size claims more than the stream gives
    // Four bytes fit within the claimed 100, so this code 4 has to come from the stream running
    // dry after two.
    EXPECT_EQ(codeOf([&] { reader.readU32(); }), 4);
}

TEST(StreamWriter, WritesWhatTheReaderReads) {
    std::ostringstream out;
    StreamWriter writer(out);
    const std::wstring text{L'x', static_cast<wchar_t>(0xDC00), static_cast<wchar_t>(0x10437), L'\u69D8'};
    writer.writeU32(0x01020304);
    writer.writeU16(0xBEEF);
    writer.writeString(text);
    writer.writeU32Array({7u, 0x00C80000u});
    const std::string bytes = out.str();
    // 4 + 2 + 4 + 10 + 8 = 28. The four wchar_t values take five units, since 0x10437 lies above
    // 0xFFFF and needs a surrogate pair, while the lone 0xDC00 stays one unit.
    ASSERT_EQ(bytes.size(), 4u + 2 + 4 + 2 * 5 + 8);
    EXPECT_EQ(bytes.substr(0, 6), bytesOf("\x04\x03\x02\x01\xEF\xBE"));
    EXPECT_EQ(bytes.substr(6, 4), bytesOf("\x05\x00\x00\x00"));  // five UTF-16 units

    std::istringstream in(bytes);
    StreamReader reader(in, bytes.size());
    EXPECT_EQ(reader.readU32(), 0x01020304u);
    EXPECT_EQ(reader.readU16(), 0xBEEFu);
    EXPECT_EQ(reader.readString(), text);
    EXPECT_EQ(reader.readU32Array(2), (std::vector<std::uint32_t>{7u, 0x00C80000u}));
}

TEST(StreamWriter, AFailedStreamIsCodeFour) {
    std::ostringstream out;
    out.setstate(std::ios::badbit);
    StreamWriter writer(out);
    EXPECT_EQ(codeOf([&] { writer.writeU32(1); }), 4);
    EXPECT_EQ(codeOf([&] { writer.writeString(L"a"); }), 4);
    EXPECT_EQ(codeOf([&] { writer.writeU32Array({1}); }), 4);
}

}  // namespace
}  // namespace addressbook::file
