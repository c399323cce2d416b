#pragma once
// Checked reading of the book file's little-endian fields. Counts in a file are not trusted: every
// read first checks that the bytes it needs are still there, so a count larger than the rest of the
// file fails with code 4 before anything is allocated for it.
#include <cstdint>
#include <istream>
#include <string>
#include <vector>

namespace addressbook::file {

class StreamReader {
public:
    // size: the number of bytes the stream holds from its present position on.
    StreamReader(std::istream& in, std::uint64_t size) : in_(in), size_(size) {}

    std::uint32_t readU32();
    std::uint16_t readU16();
    // A length-prefixed UTF-16LE text; lone surrogates are kept.
    std::wstring readString();
    std::vector<std::uint32_t> readU32Array(std::uint32_t count);
    std::u16string readUnits(std::uint32_t count);

    std::uint64_t position() const { return position_; }
    std::uint64_t size() const { return size_; }

private:
    // Throws BuilderException(4) unless bytes more bytes remain.
    void require(std::uint64_t bytes) const;
    void readRaw(char* out, std::uint64_t bytes);

    std::istream& in_;
    std::uint64_t size_;
    std::uint64_t position_ = 0;
    std::u16string units_;
};

}  // namespace addressbook::file
