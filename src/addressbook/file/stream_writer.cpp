/*
 * Encodes integers, UTF-16 texts and arrays into byte strings, lowest byte first, and sends each
 * through writeRaw. writeRaw throws BuilderException with kDamaged once the ostream has failed.
 */
#include "addressbook/file/stream_writer.h"

#include <limits>

#include "addressbook/file/builder_exception.h"
#include "platform/utf16.h"

namespace addressbook::file {

namespace {
constexpr int kDamaged = 4;

void putU32(std::string& out, std::uint32_t value) {
    // 0x01020304 is appended as 04 03 02 01.
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<char>(value >> shift & 0xFF));
}
}  // namespace

void StreamWriter::writeRaw(const char* bytes, std::size_t count) {
    // The check comes after the write, so a stream that had failed earlier also makes this call
    // throw.
    out_.write(bytes, static_cast<std::streamsize>(count));
    if (!out_) throw BuilderException(kDamaged);
}

void StreamWriter::writeU32(std::uint32_t value) {
    std::string bytes;
    putU32(bytes, value);
    writeRaw(bytes.data(), bytes.size());
}

void StreamWriter::writeU16(std::uint16_t value) {
    const char bytes[2] = {static_cast<char>(value & 0xFF), static_cast<char>(value >> 8)};
    writeRaw(bytes, sizeof bytes);
}

void StreamWriter::writeUnits(const std::u16string& units) {
    // A length that does not fit the field would make the file unreadable.
    if (units.size() > std::numeric_limits<std::uint32_t>::max()) throw BuilderException(kDamaged);
    // The prefix counts UTF-16 units, not bytes: three units are followed by six bytes.
    writeU32(static_cast<std::uint32_t>(units.size()));
    std::string bytes;
    bytes.reserve(units.size() * 2);
    for (char16_t unit : units) {
        bytes.push_back(static_cast<char>(unit & 0xFF));
        bytes.push_back(static_cast<char>(unit >> 8));
    }
    writeRaw(bytes.data(), bytes.size());
}

void StreamWriter::writeString(const std::wstring& text) { writeUnits(platform::toUtf16(text)); }

// Writes no count: the caller records it, since StreamReader::readU32Array is told its count
// rather than reading one.
void StreamWriter::writeU32Array(const std::vector<std::uint32_t>& values) {
    std::string bytes;
    bytes.reserve(values.size() * 4);
    for (std::uint32_t value : values) putU32(bytes, value);
    writeRaw(bytes.data(), bytes.size());
}

}  // namespace addressbook::file
