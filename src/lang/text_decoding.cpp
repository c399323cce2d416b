/*
 * Turns catalogue bytes into UTF-16 and then resolves backslash escapes in it. utf8ToUtf16 sorts
 * each lead byte into a sequence length, its payload bits and the smallest value that length may
 * carry, then shifts in six bits per continuation byte. resolveEscapes copies units until a
 * backslash and decodes the escape that follows it.
 */
#include "lang/text_decoding.h"

namespace lang {
namespace {

bool isContinuation(unsigned char b) { return (b & 0xC0) == 0x80; }

int hexValue(char16_t c) {
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    return -1;
}

bool isOctal(char16_t c) { return c >= u'0' && c <= u'7'; }

char16_t simpleEscape(char16_t c) {
    switch (c) {
        case u'a': return 7;
        case u'b': return 8;
        case u'f': return 12;
        case u'n': return 10;
        case u'r': return 13;
        case u't': return 9;
        case u'v': return 11;
        default: return c;  // \" \' \? \\ and every unknown escape give the character itself
    }
}

}  // namespace

std::optional<std::u16string> utf8ToUtf16(std::string_view bytes) {
    std::u16string out;
    out.reserve(bytes.size());
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        std::size_t length;
        char32_t value;
        char32_t smallest;
        if (lead < 0x80) {
            out += static_cast<char16_t>(lead);
            ++i;
            continue;
        } else if ((lead & 0xE0) == 0xC0) {
            length = 2, value = lead & 0x1F, smallest = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            // Example: E3 81 82 takes this branch with value 0x03; the two continuations add 0x01
            // and 0x02, giving 0x3042.
            length = 3, value = lead & 0x0F, smallest = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4, value = lead & 0x07, smallest = 0x10000;
        } else {
            return std::nullopt;  // a stray continuation byte or 0xF8..0xFF
        }
        // Fewer bytes left than the lead announces means a sequence cut off at the end.
        if (bytes.size() - i < length) return std::nullopt;
        for (std::size_t k = 1; k < length; ++k) {
            const auto b = static_cast<unsigned char>(bytes[i + k]);
            if (!isContinuation(b)) return std::nullopt;
            value = (value << 6) | (b & 0x3F);
        }
        // The floor rejects overlong forms, such as C0 80 for U+0000, whose value 0 is below 0x80.
        if (value < smallest || value > 0x10FFFF) return std::nullopt;
        if (value >= 0x10000) {
            // Example: U+1F600 becomes 0xF600 after the subtraction, giving D83D and DE00.
            value -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (value >> 10));
            out += static_cast<char16_t>(0xDC00 + (value & 0x3FF));
        } else {
            out += static_cast<char16_t>(value);
        }
        i += length;
    }
    return out;
}

std::u16string resolveEscapes(std::u16string_view text) {
    std::u16string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] != u'\\') {
            out += text[i++];
            continue;
        }
        ++i;
        if (i == text.size()) break;  // a trailing backslash yields nothing
        const char16_t kind = text[i];
        if (kind == u'x' || kind == u'X') {
            ++i;
            unsigned value = 0;
            int digits = 0;
            // Stops after three digits, so \x414 gives 0x41 followed by a literal 4.
            for (; digits < 3 && i < text.size() && hexValue(text[i]) >= 0; ++digits, ++i) {
                value = value * 16 + static_cast<unsigned>(hexValue(text[i]));
            }
            if (digits > 0) out += static_cast<char16_t>(value);
        } else if (isOctal(kind)) {
            unsigned value = 0;
            // The loop starts at kind itself, the first digit; three octal digits reach at most
            // 0777, which fits one unit, and \0 yields a zero unit.
            for (int digits = 0; digits < 3 && i < text.size() && isOctal(text[i]); ++digits, ++i) {
                value = value * 8 + static_cast<unsigned>(text[i] - u'0');
            }
            out += static_cast<char16_t>(value);
        } else {
            out += simpleEscape(kind);
            ++i;
        }
    }
    return out;
}

}  // namespace lang
