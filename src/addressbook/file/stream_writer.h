#pragma once
// Writing the book file's little-endian fields. Every write is followed by a check of the stream;
// a failed stream throws BuilderException(4).
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace addressbook::file {

class StreamWriter {
public:
    explicit StreamWriter(std::ostream& out) : out_(out) {}

    void writeRaw(const char* bytes, std::size_t count);
    void writeU32(std::uint32_t value);
    void writeU16(std::uint16_t value);
    // Length in UTF-16 units, then the units as UTF-16LE; lone surrogates are kept.
    void writeString(const std::wstring& text);
    void writeUnits(const std::u16string& units);
    void writeU32Array(const std::vector<std::uint32_t>& values);

private:
    std::ostream& out_;
};

}  // namespace addressbook::file
