/*
 * Checks that FileVersion reads a version block from bytes and from a file. It finds the string
 * table named by the first translation and looks keys up in it without regard to ASCII case.
 * Blocks are built with version_block's encode, parentNode, textNode and binaryNode, and elfWith
 * puts a block into a minimal 64-bit ELF section so that create can find it by section name.
 * Malformed blocks and files give null.
 */
#include "app/file_version.h"

#include <elf.h>
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

using namespace app::version_block;
using Bytes = std::vector<std::uint8_t>;

Bytes sampleBlock() {
    // The translation pair 0x0409, 0x04b0 is what fromBlock formats as "040904b0" below.
    return encode(standardBlock(0x0409, 0x04b0,
                                {{u"FileVersion", u"2.3.0.0"},
                                 {u"LegalCopyright", u"Copyright (C) Example"},
                                 {u"Empty", u""},
                                 {u"Comments", u"\u65e5\u672c\u8a9e"}}));
}

Bytes translationOf(std::initializer_list<std::uint16_t> words) {
    Bytes out;
    // Each word is appended with putU16, forming the binary value of a Translation node.
    for (auto w : words) putU16(out, w);
    return out;
}

// A minimal 64-bit ELF file: the null section, the section-name table and, when given, a section
// of that name holding data.
Bytes elfWith(const std::string& sectionName, const Bytes& data) {
    // The table starts with a NUL so that offset 0 is the empty name, and sh_name 1 then points at
    // ".shstrtab".
    std::string names(1, '\0');
    names += ".shstrtab";
    names += '\0';
    // Offset of the optional section's name: "\0.shstrtab\0" is 11 bytes, so nameAt is 11, and
    // adding ".zab_version\0" makes the table 24 bytes.
    const auto nameAt = static_cast<Elf64_Word>(names.size());
    if (!sectionName.empty()) names += sectionName + '\0';

    const std::size_t namesOffset = sizeof(Elf64_Ehdr);
    const std::size_t dataOffset = namesOffset + names.size();
    // Rounds up to a multiple of 8 for the section headers: with the 64-byte ELF header, 24 bytes
    // of names and a 40-byte block, 128 stays 128, while 131 would become 136.
    const std::size_t headersOffset = (dataOffset + data.size() + 7) & ~std::size_t(7);
    // Index 0 is the null section that ELF requires; it stays all zero.
    std::vector<Elf64_Shdr> sections(sectionName.empty() ? 2 : 3);
    std::memset(sections.data(), 0, sections.size() * sizeof(Elf64_Shdr));
    sections[1].sh_name = 1;
    sections[1].sh_type = SHT_STRTAB;
    sections[1].sh_offset = namesOffset;
    sections[1].sh_size = names.size();
    if (!sectionName.empty()) {
        sections[2].sh_name = nameAt;
        sections[2].sh_type = SHT_PROGBITS;
        sections[2].sh_offset = dataOffset;
        sections[2].sh_size = data.size();
    }

    Elf64_Ehdr header{};
    std::memcpy(header.e_ident, ELFMAG, SELFMAG);
    header.e_ident[EI_CLASS] = ELFCLASS64;
    header.e_ident[EI_DATA] = ELFDATA2LSB;
    header.e_ident[EI_VERSION] = EV_CURRENT;
    header.e_type = ET_EXEC;
    header.e_machine = EM_X86_64;
    header.e_version = EV_CURRENT;
    header.e_ehsize = sizeof(Elf64_Ehdr);
    header.e_shoff = headersOffset;
    header.e_shentsize = sizeof(Elf64_Shdr);
    header.e_shnum = static_cast<Elf64_Half>(sections.size());
    // Section names are looked up in section 1, the table written at namesOffset.
    header.e_shstrndx = 1;

    // The file ends right after the section headers; zero fill covers the gap left by the
    // rounding.
    Bytes file(headersOffset + sections.size() * sizeof(Elf64_Shdr), 0);
    std::memcpy(file.data(), &header, sizeof header);
    std::memcpy(file.data() + namesOffset, names.data(), names.size());
    // Skips the copy for empty data, where data() need not point anywhere.
    if (!data.empty()) std::memcpy(file.data() + dataOffset, data.data(), data.size());
    std::memcpy(file.data() + headersOffset, sections.data(), sections.size() * sizeof(Elf64_Shdr));
    return file;
}

std::wstring writeFile(const QTemporaryDir& dir, const char* name, const Bytes& bytes) {
    const std::string path = dir.path().toStdString() + "/" + name;
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // the path is returned.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    // The wide path is made byte by byte from the narrow one.
    return std::wstring(path.begin(), path.end());
}

TEST(FileVersionQuery, ReadsTheStringTableOfTheTranslation) {
    // The path is only stored: path() gives it back unchanged.
    const auto version = app::FileVersion::fromBlock(L"/x/editor", sampleBlock());
    ASSERT_TRUE(version);
    EXPECT_EQ(version->translation(), L"040904b0");
    EXPECT_EQ(version->path(), L"/x/editor");

    const struct {
        std::wstring name;
        std::wstring expected;
    } cases[] = {
        {L"FileVersion", L"2.3.0.0"},
        {L"LegalCopyright", L"Copyright (C) Example"},
        {L"Comments", L"\u65e5\u672c\u8a9e"},
        {L"fileversion", L"2.3.0.0"},  // keys match regardless of ASCII case
        {L"Empty", L""},                // present but of length 0
        {L"ProductName", L""},          // absent
        {L"", L""},
        {L"FileVersion\\More", L""},  // below a leaf
    };
    // Names are narrowed char by char only to label a failing case.
    for (const auto& c : cases) EXPECT_EQ(version->query(c.name), c.expected) << std::string(c.name.begin(), c.name.end());
    EXPECT_EQ(version->fileVersion(), L"2.3.0.0");
    EXPECT_EQ(version->legalCopyright(), L"Copyright (C) Example");
}

TEST(FileVersionQuery, TheFirstTranslationChoosesTheTable) {
    // Two tables; the translation list names the Japanese one first. The table key is written in
    // upper case, as some tools do.
    const Node root = parentNode(
        u"VERSION_INFO",
        {parentNode(u"StringFileInfo", {parentNode(u"040904b0", {textNode(u"FileVersion", u"1.0-en")}),
                                        parentNode(u"041103A4", {textNode(u"FileVersion", u"1.0-ja")})}),
         parentNode(u"VarFileInfo", {binaryNode(u"Translation", translationOf({0x0411, 0x03a4, 0x0409, 0x04b0}))})});
    const auto version = app::FileVersion::fromBlock(L"f", encode(root));
    ASSERT_TRUE(version);
    // The first pair of the list picks the table, and it is formatted in lower case while the
    // table key is upper case, so the key match ignores case here too.
    EXPECT_EQ(version->translation(), L"041103a4");
    EXPECT_EQ(version->fileVersion(), L"1.0-ja");
}

TEST(FileVersionQuery, TrailingPaddingIsNotPartOfTheBlock) {
    Bytes padded = sampleBlock();
    const std::size_t size = padded.size();
    // Forty zero bytes after the block.
    padded.resize(size + 40, 0);
    const auto version = app::FileVersion::fromBlock(L"f", padded);
    ASSERT_TRUE(version);
    // block() keeps only the length the block declares, not the buffer's.
    EXPECT_EQ(version->block().size(), size);
    EXPECT_EQ(version->fileVersion(), L"2.3.0.0");
}

TEST(FileVersionQuery, BlocksWithoutAUsableTranslationGiveNull) {
    const Node strings = parentNode(u"StringFileInfo", {parentNode(u"040904b0", {textNode(u"FileVersion", u"1")})});
    Bytes badMagic = sampleBlock();
    badMagic[0] = 'X';
    Bytes truncated = sampleBlock();
    truncated.resize(truncated.size() - 3);
    Bytes oversizedChild = sampleBlock();
    // fromBlock must refuse the child instead of reading past its parent.
    oversizedChild[8 + 12 + 2 * 12 + 2] = 0xff;  // the size of the root's first child

    const struct {
        const char* what;
        Bytes block;
    } cases[] = {
        {"empty", {}},
        {"magic only", Bytes(kMagic.begin(), kMagic.end())},
        {"wrong magic", badMagic},
        {"no translation table", encode(parentNode(u"VERSION_INFO", {strings}))},
        {"translation list too short",
         encode(parentNode(u"VERSION_INFO",
                           {strings, parentNode(u"VarFileInfo", {binaryNode(u"Translation", translationOf({0x0409}))})}))},
        {"truncated", truncated},
        {"child larger than its parent", oversizedChild},
    };
    // Each case must give null rather than a partial result.
    for (const auto& c : cases) EXPECT_FALSE(app::FileVersion::fromBlock(L"f", c.block)) << c.what;
}

TEST(FileVersionFile, ReadsTheSectionOfAnElfFile) {
    QTemporaryDir dir;
    // create finds the block by the section name ".zab_version".
    const auto withBlock = writeFile(dir, "with-block", elfWith(".zab_version", sampleBlock()));
    const auto version = app::FileVersion::create(withBlock);
    ASSERT_TRUE(version);
    EXPECT_EQ(version->path(), withBlock);
    EXPECT_EQ(version->fileVersion(), L"2.3.0.0");

    Bytes truncatedElf = elfWith(".zab_version", sampleBlock());
    // The section headers sit at the end of the file, so the last ten bytes cut into them.
    truncatedElf.resize(truncatedElf.size() - 10);
    const struct {
        const char* what;
        std::wstring path;
    } failures[] = {
        {"missing file", writeFile(dir, "unused", {}) + L".absent"},
        {"empty file", writeFile(dir, "empty", {})},
        {"not an ELF file", writeFile(dir, "text", Bytes(200, 'a'))},
        {"no such section", writeFile(dir, "other-section", elfWith(".data_other", sampleBlock()))},
        {"no sections beyond names", writeFile(dir, "bare", elfWith("", {}))},
        {"section headers cut off", writeFile(dir, "truncated", truncatedElf)},
        {"section holds no block", writeFile(dir, "junk", elfWith(".zab_version", Bytes(64, 0x5a)))},
        {"a folder", std::wstring(dir.path().toStdWString())},
    };
    // A missing file, a folder and a section without a valid block all give null alike.
    for (const auto& f : failures) EXPECT_FALSE(app::FileVersion::create(f.path)) << f.what;
}

TEST(FileVersionFile, TheBuiltExecutableCarriesTheProjectVersion) {
    const auto version = app::FileVersion::create(app::executablePath());
    ASSERT_TRUE(version);
    EXPECT_EQ(version->translation(), L"040904b0");
    EXPECT_EQ(version->fileVersion(), L"" ZAB_FILE_VERSION);
    EXPECT_EQ(version->legalCopyright(), L"" ZAB_LEGAL_COPYRIGHT);
}

TEST(FileVersionFile, TheEditorCarriesTheProjectVersion) {
    const std::string editor = ZAB_BIN_DIR "/AddressBookEditor";
    // The check is skipped rather than failed when the editor binary is absent.
    if (!std::ifstream(editor)) GTEST_SKIP() << "the editor is not built";
    const auto version = app::FileVersion::create(std::wstring(editor.begin(), editor.end()));
    ASSERT_TRUE(version);
    EXPECT_EQ(version->fileVersion(), L"" ZAB_FILE_VERSION);
}

}  // namespace
