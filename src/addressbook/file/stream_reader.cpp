#include "addressbook/file/stream_reader.h"

#include "addressbook/file/builder_exception.h"
#include "platform/utf16.h"

namespace addressbook::file {

namespace {
constexpr int kDamaged = 4;
}

void StreamReader::require(std::uint64_t bytes) const {
    if (bytes > size_ - position_) throw BuilderException(kDamaged);
}

void StreamReader::readRaw(char* out, std::uint64_t bytes) {
    require(bytes);
    in_.read(out, static_cast<std::streamsize>(bytes));
    if (!in_ || static_cast<std::uint64_t>(in_.gcount()) != bytes) throw BuilderException(kDamaged);
    position_ += bytes;
}

std::uint32_t StreamReader::readU32() {
    unsigned char b[4];
    readRaw(reinterpret_cast<char*>(b), sizeof b);
    return static_cast<std::uint32_t>(b[0]) | static_cast<std::uint32_t>(b[1]) << 8 |
           static_cast<std::uint32_t>(b[2]) << 16 | static_cast<std::uint32_t>(b[3]) << 24;
}

std::uint16_t StreamReader::readU16() {
    unsigned char b[2];
    readRaw(reinterpret_cast<char*>(b), sizeof b);
    return static_cast<std::uint16_t>(b[0] | b[1] << 8);
}

std::u16string StreamReader::readUnits(std::uint32_t count) {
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
    const std::uint32_t length = readU32();
    return platform::fromUtf16(readUnits(length));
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
