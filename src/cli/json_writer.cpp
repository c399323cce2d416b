#include "cli/json_writer.h"

#include <cstdio>

namespace cli {

namespace {

void appendEscape(std::string& out, unsigned unit) {
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "\\u%04x", unit & 0xFFFFu);
    out += buffer;
}

// Expects code points up to U+10FFFF. For example, U+00E9 falls in the two-byte branch and comes
// out as 0xC3 0xA9.
void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | c >> 6);
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | c >> 12);
        out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | c >> 18);
        out += static_cast<char>(0x80 | (c >> 12 & 0x3F));
        out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

}  // namespace

std::string jsonString(const std::wstring& text) {
    std::string out = "\"";
    for (wchar_t ch : text) {
        const auto c = static_cast<char32_t>(ch);
        switch (c) {
            case U'"': out += "\\\""; break;
            case U'\\': out += "\\\\"; break;
            case U'\b': out += "\\b"; break;
            case U'\f': out += "\\f"; break;
            case U'\n': out += "\\n"; break;
            case U'\r': out += "\\r"; break;
            case U'\t': out += "\\t"; break;
            default:
                // A surrogate unit on its own cannot be encoded as UTF-8, so it is kept as an
                // escape instead of being dropped.
                if (c < 0x20 || (c >= 0xD800 && c <= 0xDFFF)) {
                    appendEscape(out, c);
                } else if (c > 0x10FFFF) {
                    appendEscape(out, 0xFFFD);  // not a character at all; cannot come from a file
                } else {
                    appendUtf8(out, c);
                }
        }
    }
    out += '"';
    return out;
}

// Each byte widens to one character unchanged, with no UTF-8 decoding, so only plain ASCII comes
// out as written.
std::string jsonString(const std::string& asciiText) { return jsonString(std::wstring(asciiText.begin(), asciiText.end())); }

}  // namespace cli
