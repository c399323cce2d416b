/*
 * Converts between the core's std::wstring, one wchar_t per code point, and UTF-16 units,
 * little-endian UTF-16 bytes and UTF-8. The UTF-16 paths pass lone surrogates through unchanged in
 * both directions. UTF-8 output replaces them unless asked to keep them, and UTF-8 input rejects
 * them. utf16Less sorts texts as their UTF-16 forms would, converting only when the first
 * difference involves a surrogate or a character that needs two units.
 */
#include "platform/utf16.h"

#include <algorithm>
#include <cstdint>

namespace platform {
namespace {

bool isHigh(char32_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool isLow(char32_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

}  // namespace

// One per wchar_t, plus one for each value above 0xFFFF: "a" followed by U+1F600 gives 3.
std::size_t utf16Length(const std::wstring& text) {
    std::size_t n = text.size();
    for (wchar_t ch : text) {
        if (static_cast<char32_t>(ch) > 0xFFFF) ++n;
    }
    return n;
}

std::u16string toUtf16(const std::wstring& text) {
    std::u16string units;
    units.reserve(text.size());
    for (wchar_t ch : text) {
        char32_t c = static_cast<char32_t>(ch);
        // Values beyond Unicode become a single U+FFFD unit.
        if (c > 0x10FFFF) c = 0xFFFD;
        // Example: U+1F600 less 0x10000 is 0xF600; its upper ten bits give 0xD83D, its lower ten
        // 0xDE00.
        if (c > 0xFFFF) {
            c -= 0x10000;
            units += static_cast<char16_t>(0xD800 + (c >> 10));
            units += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
        } else {
            units += static_cast<char16_t>(c);
        }
    }
    return units;
}

std::wstring fromUtf16(std::u16string_view units) {
    // The output never has more characters than the input has units, so it is sized once and cut
    // to length at the end.
    std::wstring text(units.size(), L'\0');
    std::size_t length = 0;
    for (std::size_t i = 0; i < units.size(); ++i) {
        const char32_t u = units[i];
        // A high surrogate pairs only with a low one directly after it; otherwise either half is
        // kept as its own value.
        if (isHigh(u) && i + 1 < units.size() && isLow(units[i + 1])) {
            text[length++] = static_cast<wchar_t>(0x10000 + ((u - 0xD800) << 10) + (units[i + 1] - 0xDC00));
            ++i;
        } else {
            text[length++] = static_cast<wchar_t>(u);
        }
    }
    text.resize(length);
    return text;
}

bool utf16Less(std::wstring_view a, std::wstring_view b) {
    const std::size_t common = std::min(a.size(), b.size());
    std::size_t i = 0;
    while (i < common && a[i] == b[i]) ++i;
    // One text is a prefix of the other, so the shorter sorts first.
    if (i == common) return a.size() < b.size();
    // Equal texts so far are equal units so far; two characters that are one unit each and no
    // surrogate compare as their units do.
    const auto single = [](wchar_t ch) {
        const auto code = static_cast<std::uint32_t>(ch);
        return code < 0xD800 || (code >= 0xE000 && code <= 0xFFFF);
    };
    if (single(a[i]) && single(b[i])) return static_cast<std::uint32_t>(a[i]) < static_cast<std::uint32_t>(b[i]);
    // Here code point order and unit order can differ. U+FFFD sorts before U+1F600 as a code point
    // but after it in UTF-16, whose first unit 0xD83D is smaller. So both texts are compared
    // whole.
    return toUtf16(std::wstring(a)) < toUtf16(std::wstring(b));
}

std::string toUtf16le(const std::wstring& text) {
    const std::u16string units = toUtf16(text);
    std::string bytes(units.size() * 2, '\0');
    for (std::size_t i = 0; i < units.size(); ++i) {
        // Low byte first.
        bytes[2 * i] = static_cast<char>(units[i] & 0xFF);
        bytes[2 * i + 1] = static_cast<char>(units[i] >> 8);
    }
    return bytes;
}

std::wstring fromUtf16le(const std::string& bytes) {
    // size / 2 drops a trailing odd byte.
    std::u16string units(bytes.size() / 2, u'\0');
    for (std::size_t i = 0; i < units.size(); ++i) {
        units[i] = static_cast<char16_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                         (static_cast<unsigned char>(bytes[2 * i + 1]) << 8));
    }
    return fromUtf16(units);
}

std::string toUtf8(const std::wstring& text, bool keepLoneSurrogates) {
    std::string out;
    out.reserve(text.size());
    for (wchar_t ch : text) {
        char32_t c = static_cast<char32_t>(ch);
        // A lone surrogate kept by keepLoneSurrogates takes the three-byte branch below, like any
        // other value under 0x10000.
        if (c > 0x10FFFF || (!keepLoneSurrogates && c >= 0xD800 && c <= 0xDFFF)) c = 0xFFFD;
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

std::wstring fromUtf8(const std::string& bytes, bool* ok) {
    std::wstring text;
    text.reserve(bytes.size());
    bool good = true;
    // Decoding stops at the first bad byte, and good then makes the whole result empty.
    for (std::size_t i = 0; i < bytes.size() && good;) {
        const unsigned char b = static_cast<unsigned char>(bytes[i]);
        int extra = 0;
        char32_t c = 0;
        char32_t minimum = 0;
        // Lead bytes 0x80 to 0xBF and 0xF8 upward match no branch and fail.
        if (b < 0x80) { c = b; }
        else if ((b & 0xE0) == 0xC0) { c = b & 0x1F; extra = 1; minimum = 0x80; }
        else if ((b & 0xF0) == 0xE0) { c = b & 0x0F; extra = 2; minimum = 0x800; }
        else if ((b & 0xF8) == 0xF0) { c = b & 0x07; extra = 3; minimum = 0x10000; }
        else { good = false; break; }
        // A sequence needs bytes i through i + extra; a sequence cut short by the end fails.
        if (i + extra >= bytes.size() && extra > 0) {  // incomplete sequence
            good = false;
            break;
        }
        for (int k = 1; k <= extra; ++k) {
            const unsigned char cb = static_cast<unsigned char>(bytes[i + k]);
            if ((cb & 0xC0) != 0x80) { good = false; break; }
            c = (c << 6) | (cb & 0x3F);
        }
        if (!good) break;
        // Rejects overlong forms through minimum, values past U+10FFFF and surrogates. For
        // example, 0xC0 0x80 decodes to 0, which is below 0x80.
        if (extra > 0 && (c < minimum || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))) { good = false; break; }
        text += static_cast<wchar_t>(c);
        i += extra + 1;
    }
    if (ok) *ok = good;
    if (!good) return {};
    return text;
}

}  // namespace platform
