#pragma once
// Builds book files byte by byte, so that tests can state exactly what a file holds, damaged files
// included. Texts are UTF-16 so that lone surrogates can be written as they are.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "addressbook/create_book.h"
#include "addressbook/impl/book.h"

namespace filetest {

// The code page every book file test runs under (chosen once per process, before first use).
inline const int kCodePageChosen = ::setenv("ZAB_ANSI_CODEPAGE", "CP932", 1);

inline const std::u16string kSignature = u"{5C0E7A21-3F94-4B6D-9E18-A27C4D90B3F6}";

class BookBytes {
public:
    BookBytes& u32(std::uint32_t value) {
        for (int shift = 0; shift < 32; shift += 8) bytes_.push_back(static_cast<char>(value >> shift & 0xFF));
        return *this;
    }
    BookBytes& u16(std::uint16_t value) {
        bytes_.push_back(static_cast<char>(value & 0xFF));
        bytes_.push_back(static_cast<char>(value >> 8));
        return *this;
    }
    BookBytes& text(const std::u16string& units) {
        u32(static_cast<std::uint32_t>(units.size()));
        for (char16_t unit : units) u16(unit);
        return *this;
    }
    BookBytes& header(const std::u16string& name, std::uint32_t version = 0) {
        return text(kSignature).u32(version).text(name);
    }
    using Properties = std::vector<std::pair<std::uint16_t, std::u16string>>;
    BookBytes& properties(const Properties& entries) {
        u32(static_cast<std::uint32_t>(entries.size()));
        for (const auto& [key, value] : entries) u16(key).text(value);
        return *this;
    }
    // A binding or member reference: low half key or type, high half id.
    BookBytes& references(const std::vector<std::pair<std::uint16_t, std::uint16_t>>& refs) {
        u32(static_cast<std::uint32_t>(refs.size()));
        for (const auto& [low, id] : refs) u16(low).u16(id);
        return *this;
    }
    BookBytes& raw(const std::string& bytes) {
        bytes_ += bytes;
        return *this;
    }
    const std::string& str() const { return bytes_; }
    std::size_t size() const { return bytes_.size(); }

private:
    std::string bytes_;
};

// The four settings every stored destination carries, in key order after the texts.
inline BookBytes::Properties personEntry(std::u16string name, BookBytes::Properties addresses) {
    BookBytes::Properties entries{{0, std::move(name)}, {101, u"g3"}, {201, u"off"}, {301, u"h323"}, {401, u"off"}};
    entries.insert(entries.end(), addresses.begin(), addresses.end());
    return entries;
}

inline std::shared_ptr<addressbook::impl::Book> makeBook(const std::wstring& path, bool nonJapanese = false) {
    return std::dynamic_pointer_cast<addressbook::impl::Book>(addressbook::createBook(nonJapanese, false, path));
}

}  // namespace filetest
