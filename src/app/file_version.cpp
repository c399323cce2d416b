/*
 * Reads the editor's version information from its own executable. readElfSection finds a named
 * section in a 64-bit little-endian ELF file. trimmedBlock checks the block's magic prefix and
 * cuts the block to its root node, and version_block::find walks backslash-separated paths through
 * the nested nodes. fromBlock keeps a block only when \VarFileInfo\Translation yields a
 * translation key, and query looks up string values under \StringFileInfo\<key>. Every read is
 * bounded by the file or span size, and a mismatch yields nullopt, nullptr or an empty string.
 */
#include "app/file_version.h"

#include "platform/file_descriptor.h"
#include "platform/utf16.h"

#include <elf.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <system_error>

namespace app {
namespace {

// ---- ELF section reading ----------------------------------------------------------------------

// Reads exactly size bytes at offset within a file of fileSize bytes.
bool readAt(int fd, std::uint64_t fileSize, std::uint64_t offset, void* out, std::size_t size) {
    // Written as two comparisons so that offset plus size cannot overflow. pread may return fewer
    // bytes than asked, so the loop continues from where it stopped; a return of 0 (end of file)
    // or an error fails the read.
    if (offset > fileSize || size > fileSize - offset) return false;
    auto* dest = static_cast<char*>(out);
    while (size > 0) {
        const ssize_t n = ::pread(fd, dest, size, static_cast<off_t>(offset));
        if (n <= 0) return false;
        dest += n;
        offset += static_cast<std::uint64_t>(n);
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// The contents of the named section of a 64-bit little-endian ELF file; nullopt for anything else.
std::optional<std::vector<std::uint8_t>> readElfSection(const std::string& path, std::string_view name) {
    platform::FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) return std::nullopt;
    struct stat st {};
    // Only regular files are accepted, so the size from fstat bounds every later read.
    if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    const auto fileSize = static_cast<std::uint64_t>(st.st_size);

    Elf64_Ehdr header{};
    if (!readAt(fd.get(), fileSize, 0, &header, sizeof header)) return std::nullopt;
    // Also requires section headers of exactly Elf64_Shdr's size, because the table is read as an
    // array of that struct.
    if (std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 || header.e_ident[EI_CLASS] != ELFCLASS64 ||
        header.e_ident[EI_DATA] != ELFDATA2LSB || header.e_shentsize != sizeof(Elf64_Shdr))
        return std::nullopt;

    Elf64_Shdr first{};
    if (header.e_shoff == 0 || !readAt(fd.get(), fileSize, header.e_shoff, &first, sizeof first)) return std::nullopt;
    // Files with very many sections keep the true counts in the first section header.
    const std::uint64_t count = header.e_shnum != 0 ? header.e_shnum : first.sh_size;
    const std::uint64_t namesIndex = header.e_shstrndx != SHN_XINDEX ? header.e_shstrndx : first.sh_link;
    // Caps the allocation by the file size: a 1 MiB file allows at most 16384 headers of 64 bytes.
    // The names index must also lie inside the table.
    if (count == 0 || namesIndex >= count || count > fileSize / sizeof(Elf64_Shdr)) return std::nullopt;

    std::vector<Elf64_Shdr> sections(count);
    if (!readAt(fd.get(), fileSize, header.e_shoff, sections.data(), count * sizeof(Elf64_Shdr))) return std::nullopt;

    const Elf64_Shdr& namesSection = sections[namesIndex];
    if (namesSection.sh_type == SHT_NOBITS || namesSection.sh_size > fileSize) return std::nullopt;
    std::string names(namesSection.sh_size, '\0');
    if (!readAt(fd.get(), fileSize, namesSection.sh_offset, names.data(), names.size())) return std::nullopt;

    for (const Elf64_Shdr& section : sections) {
        if (section.sh_name >= names.size()) continue;
        const char* sectionName = names.c_str() + section.sh_name;
        // strnlen is bounded by the rest of the names table, so a last name without a terminator
        // ends at the table's end. The first section with the wanted name decides: if it has no
        // file bytes or exceeds kMaxBlockSize, the search ends with nullopt.
        if (name != std::string_view(sectionName, ::strnlen(sectionName, names.size() - section.sh_name))) continue;
        if (section.sh_type == SHT_NOBITS || section.sh_size > version_block::kMaxBlockSize) return std::nullopt;
        std::vector<std::uint8_t> bytes(section.sh_size);
        if (!readAt(fd.get(), fileSize, section.sh_offset, bytes.data(), bytes.size())) return std::nullopt;
        return bytes;
    }
    return std::nullopt;
}

// ---- block parsing ----------------------------------------------------------------------------

std::uint16_t u16At(std::span<const std::uint8_t> bytes, std::size_t at) {
    // Little-endian on any host: the bytes 0x34, 0x12 give 0x1234.
    return static_cast<std::uint16_t>(bytes[at] | (bytes[at + 1] << 8));
}

std::uint32_t u32At(std::span<const std::uint8_t> bytes, std::size_t at) {
    return static_cast<std::uint32_t>(u16At(bytes, at)) | (static_cast<std::uint32_t>(u16At(bytes, at + 2)) << 16);
}

constexpr std::size_t kNodeHeader = 12;

struct ParsedNode {
    std::span<const std::uint8_t> whole;  // the node's bytes, children included
    std::span<const std::uint8_t> key;    // UTF-16LE
    std::span<const std::uint8_t> value;
    std::span<const std::uint8_t> children;
    version_block::NodeType type;
};

// The node at the start of bytes, or nullopt when its sizes do not fit.
std::optional<ParsedNode> parseNode(std::span<const std::uint8_t> bytes) {
    // The header holds the total size (u32), the value size in bytes (u32), the type (u16) and the
    // key length in UTF-16 units (u16). For example, size 40, a key of 5 units and a value size of
    // 8 put the key at bytes 12-21, the value at 22-29 and the children at 30-39.
    if (bytes.size() < kNodeHeader) return std::nullopt;
    const std::size_t size = u32At(bytes, 0);
    const std::size_t valueSize = u32At(bytes, 4);
    const std::uint16_t type = u16At(bytes, 8);
    const std::size_t keyBytes = 2 * static_cast<std::size_t>(u16At(bytes, 10));
    if (size > bytes.size() || size < kNodeHeader || type > version_block::Text) return std::nullopt;
    if (keyBytes > size - kNodeHeader || valueSize > size - kNodeHeader - keyBytes) return std::nullopt;
    const auto whole = bytes.first(size);
    return ParsedNode{whole, whole.subspan(kNodeHeader, keyBytes), whole.subspan(kNodeHeader + keyBytes, valueSize),
                      whole.subspan(kNodeHeader + keyBytes + valueSize), static_cast<version_block::NodeType>(type)};
}

char16_t asciiLower(char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c; }

bool keyEquals(std::span<const std::uint8_t> key, std::u16string_view wanted) {
    // Only ASCII letters are folded, and keys of different length in code units never match.
    if (key.size() != 2 * wanted.size()) return false;
    for (std::size_t i = 0; i < wanted.size(); ++i)
        if (asciiLower(u16At(key, 2 * i)) != asciiLower(wanted[i])) return false;
    return true;
}

// Siblings are walked in order, each step skipping one node's size. The first match wins, and a
// malformed sibling ends the search.
std::optional<ParsedNode> findChild(const ParsedNode& parent, std::u16string_view key) {
    auto rest = parent.children;
    while (!rest.empty()) {
        const auto child = parseNode(rest);
        if (!child) return std::nullopt;
        if (keyEquals(child->key, key)) return child;
        rest = rest.subspan(child->whole.size());
    }
    return std::nullopt;
}

// The block without whatever padding follows its root node.
std::optional<std::vector<std::uint8_t>> trimmedBlock(const std::vector<std::uint8_t>& bytes) {
    const std::span<const std::uint8_t> all(bytes);
    if (all.size() < version_block::kMagic.size() ||
        !std::equal(version_block::kMagic.begin(), version_block::kMagic.end(), all.begin()))
        return std::nullopt;
    const auto root = parseNode(all.subspan(version_block::kMagic.size()));
    if (!root) return std::nullopt;
    // For example, a root node of size 300 keeps the magic prefix plus 300 bytes and drops any
    // padding after them.
    return std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + version_block::kMagic.size() + root->whole.size());
}

std::wstring textOf(std::span<const std::uint8_t> bytes) {
    return platform::fromUtf16le(std::string(bytes.begin(), bytes.end()));
}

}  // namespace

namespace version_block {

std::optional<Value> find(std::span<const std::uint8_t> block, std::u16string_view path) {
    if (block.size() < kMagic.size() || !std::equal(kMagic.begin(), kMagic.end(), block.begin())) return std::nullopt;
    auto node = parseNode(block.subspan(kMagic.size()));
    // Empty keys are skipped, so a leading backslash or doubled separators are allowed and an
    // empty path returns the root. \VarFileInfo\Translation visits VarFileInfo, then its child
    // Translation.
    while (node && !path.empty()) {
        const std::size_t separator = path.find(u'\\');
        const std::u16string_view key = path.substr(0, separator);
        path = separator == std::u16string_view::npos ? std::u16string_view() : path.substr(separator + 1);
        if (!key.empty()) node = findChild(*node, key);
    }
    if (!node) return std::nullopt;
    return Value{node->type, node->value};
}

}  // namespace version_block

std::shared_ptr<FileVersion> FileVersion::create(const std::wstring& path) {
    auto section = readElfSection(platform::toUtf8(path), version_block::kSectionName);
    if (!section) return nullptr;
    return fromBlock(path, std::move(*section));
}

std::shared_ptr<FileVersion> FileVersion::fromBlock(const std::wstring& path, std::vector<std::uint8_t> block) {
    auto trimmed = trimmedBlock(block);
    if (!trimmed) return nullptr;
    const auto translation = version_block::find(*trimmed, u"\\VarFileInfo\\Translation");
    // The value must hold at least two 16-bit numbers, which become translationKey's two
    // arguments. A key of any length other than 8 characters is refused.
    if (!translation || translation->bytes.size() < 4) return nullptr;
    const std::u16string key = version_block::translationKey(u16At(translation->bytes, 0), u16At(translation->bytes, 2));
    if (key.size() != 8) return nullptr;

    std::shared_ptr<FileVersion> version(new FileVersion());
    version->path_ = path;
    version->block_ = std::move(*trimmed);
    version->translation_.assign(key.begin(), key.end());
    return version;
}

std::wstring FileVersion::query(const std::wstring& name) const {
    // An empty name would leave a trailing separator, whose empty key is skipped, so the
    // translation node itself would be returned.
    if (name.empty()) return {};
    const std::u16string path = platform::toUtf16(L"\\StringFileInfo\\" + translation_ + L"\\" + name);
    const auto value = version_block::find(block_, path);
    // A missing value and an empty one both give an empty string.
    if (!value || value->bytes.empty()) return {};
    return textOf(value->bytes);
}

std::wstring executablePath() {
    std::error_code error;
    const auto path = std::filesystem::read_symlink("/proc/self/exe", error);
    // On failure the link path itself is returned, and opening it still reaches the running
    // executable on Linux.
    if (error) return L"/proc/self/exe";
    return platform::fromUtf8(path.string());
}

}  // namespace app
