#pragma once
// The editor's version information: a block generated at build time from the project version and
// placed in the executable's ELF section ".zab_version", read back from the file on disk.
//
// Block layout (little-endian): the magic "ZABVER1" and a NUL, then one root node. A node is
//   u32 size of the whole node (header, key, value and children), u32 value size in bytes,
//   u16 type (0 binary, 1 text), u16 key length in UTF-16 units, the key (UTF-16LE), the value,
//   then its child nodes up to the node's size.
// A text value is UTF-16LE without a terminator. Values are found by a path of keys such as
// "\StringFileInfo\040904b0\FileVersion"; keys match without regard to ASCII case, so a table
// named "040904B0" answers the lower-case translation too.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace app {

class FileVersion {
public:
    // Reads the version block of the file at path; null when the file has none, it cannot be read,
    // or the block has no usable translation table.
    static std::shared_ptr<FileVersion> create(const std::wstring& path);
    // The same rules over a block already in memory.
    static std::shared_ptr<FileVersion> fromBlock(const std::wstring& path, std::vector<std::uint8_t> block);

    // The string value name of the string table for translation(); empty when absent or empty.
    std::wstring query(const std::wstring& name) const;
    std::wstring fileVersion() const { return query(L"FileVersion"); }
    std::wstring legalCopyright() const { return query(L"LegalCopyright"); }

    const std::wstring& path() const { return path_; }
    const std::vector<std::uint8_t>& block() const { return block_; }
    // First language/code-page pair as 8 lower-case hexadecimal digits, language first.
    const std::wstring& translation() const { return translation_; }

private:
    FileVersion() = default;

    std::wstring path_;
    std::vector<std::uint8_t> block_;
    std::wstring translation_;
};

// The running executable's full path.
std::wstring executablePath();

namespace version_block {

inline constexpr std::string_view kSectionName = ".zab_version";
inline constexpr std::array<std::uint8_t, 8> kMagic = {'Z', 'A', 'B', 'V', 'E', 'R', '1', 0};
// Larger sections are not read: no version block comes near this.
inline constexpr std::size_t kMaxBlockSize = 64 * 1024;

enum NodeType : std::uint16_t { Binary = 0, Text = 1 };

struct Value {
    NodeType type;
    std::span<const std::uint8_t> bytes;
};

// The value at path ("\" separated keys below the root); nullopt when absent or malformed.
std::optional<Value> find(std::span<const std::uint8_t> block, std::u16string_view path);

// Building blocks, usable at compile time so that the executable carries the finished bytes.
struct Node {
    std::u16string key;
    NodeType type = Binary;
    std::vector<std::uint8_t> value;
    std::vector<Node> children;
};

constexpr void putU16(std::vector<std::uint8_t>& out, std::uint16_t v) {
    out.push_back(static_cast<std::uint8_t>(v & 0xff));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}

constexpr void putU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<std::uint8_t>((v >> shift) & 0xff));
}

constexpr Node textNode(std::u16string_view key, std::u16string_view text) {
    Node node{std::u16string(key), Text, {}, {}};
    for (char16_t unit : text) putU16(node.value, unit);
    return node;
}

constexpr Node binaryNode(std::u16string_view key, std::vector<std::uint8_t> value) {
    return Node{std::u16string(key), Binary, std::move(value), {}};
}

constexpr Node parentNode(std::u16string_view key, std::vector<Node> children) {
    return Node{std::u16string(key), Binary, {}, std::move(children)};
}

constexpr std::size_t encodedSize(const Node& node) {
    std::size_t size = 12 + 2 * node.key.size() + node.value.size();
    for (const Node& child : node.children) size += encodedSize(child);
    return size;
}

constexpr void encodeNode(const Node& node, std::vector<std::uint8_t>& out) {
    putU32(out, static_cast<std::uint32_t>(encodedSize(node)));
    putU32(out, static_cast<std::uint32_t>(node.value.size()));
    putU16(out, node.type);
    putU16(out, static_cast<std::uint16_t>(node.key.size()));
    for (char16_t unit : node.key) putU16(out, unit);
    out.insert(out.end(), node.value.begin(), node.value.end());
    for (const Node& child : node.children) encodeNode(child, out);
}

constexpr std::vector<std::uint8_t> encode(const Node& root) {
    std::vector<std::uint8_t> out(kMagic.begin(), kMagic.end());
    encodeNode(root, out);
    return out;
}

// "%04x%04x" of a language and a code page.
constexpr std::u16string translationKey(std::uint16_t language, std::uint16_t codePage) {
    constexpr char16_t digits[] = u"0123456789abcdef";
    std::u16string key;
    for (std::uint16_t v : {language, codePage})
        for (int shift = 12; shift >= 0; shift -= 4) key.push_back(digits[(v >> shift) & 0xf]);
    return key;
}

// The usual shape: one string table for (language, code page) and the translation list naming it.
constexpr Node standardBlock(std::uint16_t language, std::uint16_t codePage,
                             std::vector<std::pair<std::u16string_view, std::u16string_view>> strings) {
    std::vector<Node> table;
    for (const auto& [key, text] : strings) table.push_back(textNode(key, text));
    std::vector<std::uint8_t> translation;
    putU16(translation, language);
    putU16(translation, codePage);
    std::vector<Node> tables;
    tables.push_back(parentNode(translationKey(language, codePage), std::move(table)));
    std::vector<Node> vars;
    vars.push_back(binaryNode(u"Translation", std::move(translation)));
    std::vector<Node> top;
    top.push_back(parentNode(u"StringFileInfo", std::move(tables)));
    top.push_back(parentNode(u"VarFileInfo", std::move(vars)));
    return parentNode(u"VERSION_INFO", std::move(top));
}

}  // namespace version_block
}  // namespace app
