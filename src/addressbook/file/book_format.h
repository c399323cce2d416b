#pragma once
// Constants of the book file layout shared by the reader and the writer.
#include <array>
#include <cstdint>
#include <string_view>

namespace addressbook::file {

// Every book file starts with this text as a length-prefixed UTF-16LE string.
inline constexpr std::u16string_view kSignature = u"{5C0E7A21-3F94-4B6D-9E18-A27C4D90B3F6}";
inline constexpr std::uint32_t kVersion = 0;

// Property keys that stand for a destination's addresses; in ascending order.
inline constexpr std::array<std::uint16_t, 4> kAddressKeys = {100, 200, 300, 400};

inline constexpr bool isAddressKey(std::uint32_t key) {
    return key == 100 || key == 200 || key == 300 || key == 400;
}

// A binding or member reference: low 16 bits a key or destination type, high 16 bits an id.
inline constexpr std::uint32_t packReference(std::uint16_t low, std::uint16_t id) {
    return static_cast<std::uint32_t>(id) << 16 | low;
}
inline constexpr std::uint16_t referenceLow(std::uint32_t ref) { return static_cast<std::uint16_t>(ref & 0xFFFFu); }
inline constexpr std::uint16_t referenceId(std::uint32_t ref) { return static_cast<std::uint16_t>(ref >> 16); }

}  // namespace addressbook::file
