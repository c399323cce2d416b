/*
 * Reads the book's little-endian integers, UTF-16 texts and arrays from an istream, counting the
 * bytes consumed in position_. Each read goes through require, which compares its byte count with
 * size_ minus position_, and then readRaw, which pulls the bytes straight from the stream buffer.
 * Both throw BuilderException with kDamaged on a shortfall.
 */
#include "addressbook/file/stream_reader.h"

#include <bit>

#include "addressbook/file/builder_exception.h"
#include "platform/utf16.h"

namespace addressbook::file {

namespace {
constexpr int kDamaged = 4;
}

// position_ never passes size_, since readRaw adds only what require allowed, so the subtraction
// cannot wrap.
void StreamReader::require(std::uint64_t bytes) const {
    if (bytes > size_ - position_) throw BuilderException(kDamaged);
}

void StreamReader::readRaw(char* out, std::uint64_t bytes) {
    require(bytes);
    // Straight from the stream's buffer: a book is read in thousands of small pieces.
    std::streambuf* buffer = in_.rdbuf();
    if (!in_ || buffer == nullptr ||
        static_cast<std::uint64_t>(buffer->sgetn(out, static_cast<std::streamsize>(bytes))) != bytes) {
        throw BuilderException(kDamaged);
    }
    // Advanced only after a full read, so a failed read leaves position_ where it was.
    position_ += bytes;
}

std::uint32_t StreamReader::readU32() {
    unsigned char b[4];
    readRaw(reinterpret_cast<char*>(b), sizeof b);
    // Lowest byte first: the bytes 01 02 00 00 give 0x201, which is 513.
    return static_cast<std::uint32_t>(b[0]) | static_cast<std::uint32_t>(b[1]) << 8 |
           static_cast<std::uint32_t>(b[2]) << 16 | static_cast<std::uint32_t>(b[3]) << 24;
}

std::uint16_t StreamReader::readU16() {
    unsigned char b[2];
    readRaw(reinterpret_cast<char*>(b), sizeof b);
    return static_cast<std::uint16_t>(b[0] | b[1] << 8);
}

std::u16string StreamReader::readUnits(std::uint32_t count) {
    // Computed in 64 bits: a count of 0xFFFFFFFF needs 8589934590 bytes, which would wrap in 32
    // bits, and require rejects it before the string is allocated.
    const std::uint64_t bytes = std::uint64_t{count} * 2;
    require(bytes);
    std::string raw(bytes, '\0');
    readRaw(raw.data(), bytes);
    std::u16string units(count, u'\0');
    for (std::uint32_t i = 0; i < count; ++i) {
        units[i] = static_cast<char16_t>(static_cast<unsigned char>(raw[2 * i]) |
                                         static_cast<unsigned char>(raw[2 * i + 1]) << 8);
    }
    return units;
}

std::wstring StreamReader::readString() {
    // A book holds thousands of short texts: their units go through a buffer kept for the next
    // text, so only the text itself is allocated.
    const std::uint32_t length = readU32();
    require(std::uint64_t{length} * 2);
    units_.resize(length);
    readRaw(reinterpret_cast<char*>(units_.data()), std::uint64_t{length} * 2);
    // units_ took the file's bytes as they lie, which on a big-endian host leaves each unit with
    // its bytes swapped: the file bytes 41 00 read as 0x4100 and become 0x0041.
    if constexpr (std::endian::native != std::endian::little) {
        for (char16_t& unit : units_) unit = static_cast<char16_t>(unit << 8 | unit >> 8);
    }
    return platform::fromUtf16(units_);
}

std::vector<std::uint32_t> StreamReader::readU32Array(std::uint32_t count) {
    const std::uint64_t bytes = std::uint64_t{count} * 4;
    require(bytes);
    std::string raw(bytes, '\0');
    readRaw(raw.data(), bytes);
    std::vector<std::uint32_t> values(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        const auto* b = reinterpret_cast<const unsigned char*>(raw.data() + 4 * i);
        values[i] = static_cast<std::uint32_t>(b[0]) | static_cast<std::uint32_t>(b[1]) << 8 |
                    static_cast<std::uint32_t>(b[2]) << 16 | static_cast<std::uint32_t>(b[3]) << 24;
    }
    return values;
}

}  // namespace addressbook::file
