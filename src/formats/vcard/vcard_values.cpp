/*
 * Turns raw value bytes into text, and text back into escaped text. decodeValue undoes
 * quoted-printable, then hands the bytes to decodeBytes, which tries the declared charset, then
 * UTF-8, then the fallback code page, and finally maps each byte to the code point of the same
 * number. unescapeText and splitValue work on the decoded text, and escapeText is the writer's
 * reverse of unescapeText for 4.0.
 */
#include "formats/vcard/vcard_values.h"

#include "platform/codepage.h"
#include "platform/utf16.h"

namespace vcard {

namespace {

// The value of a hexadecimal digit in either case, or -1, which decodeQuotedPrintable uses to
// reject a sequence.
int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

bool isUtf8Name(std::string_view charset) {
    return equalsNoCase(charset, "UTF-8") || equalsNoCase(charset, "UTF8");
}

}  // namespace

std::string decodeQuotedPrintable(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // Example: "=C3=A9" gives the two bytes 0xC3 0xA9, while "=G1" fails the hex test and is
        // copied as three characters.
        if (bytes[i] == '=' && i + 2 < bytes.size() && hexValue(bytes[i + 1]) >= 0 && hexValue(bytes[i + 2]) >= 0) {
            out.push_back(static_cast<char>(hexValue(bytes[i + 1]) * 16 + hexValue(bytes[i + 2])));
            i += 2;
        } else {
            out.push_back(bytes[i]);
        }
    }
    return out;
}

std::wstring decodeValue(const VCardLine& line, const std::string& fallbackCodePage) {
    return decodeBytes(line.quotedPrintable() ? decodeQuotedPrintable(line.value) : line.value, line.param("CHARSET"),
                       fallbackCodePage);
}

std::wstring decodeBytes(std::string bytes, std::string_view charset, const std::string& fallbackCodePage) {
    // The mark is removed before any charset is tried, so it never reaches the text.
    if (bytes.starts_with("\xEF\xBB\xBF")) bytes.erase(0, 3);
    // A UTF-8 name skips this step so that invalid UTF-8 still falls through to the fallback code
    // page; a charset the platform cannot decode falls through too.
    if (!charset.empty() && !isUtf8Name(charset)) {
        if (auto text = platform::decode(bytes, std::string(charset))) return *text;
    }
    bool ok = false;
    std::wstring text = platform::fromUtf8(bytes, &ok);
    if (ok) return text;
    if (auto decoded = platform::decode(bytes, fallbackCodePage)) return *decoded;
    std::wstring latin1;
    latin1.reserve(bytes.size());
    // Every byte maps to the code point of equal value, so this last step cannot fail.
    for (unsigned char c : bytes) latin1.push_back(static_cast<wchar_t>(c));
    return latin1;
}

std::wstring unescapeText(std::wstring_view text, VCardVersion version) {
    std::wstring out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const wchar_t c = text[i];
        if (c != L'\\' || i + 1 == text.size()) {
            out.push_back(c);
            continue;
        }
        const wchar_t next = text[i + 1];
        if (next == L'\\' || next == L',' || next == L';') {
            out.push_back(next);
            ++i;
        } else if ((next == L'n' || next == L'N') && version != VCardVersion::v21) {
            out.push_back(L'\n');
            ++i;
        } else {
            out.push_back(c);
        }
    }
    return out;
}

std::vector<std::wstring> splitValue(std::wstring_view text, std::wstring_view separators, VCardVersion version) {
    std::vector<std::wstring> parts;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The character after a backslash is skipped, so an escaped separator never splits:
        // "Doe;John\;Jr" split at ";" gives "Doe" and "John;Jr".
        if (text[i] == L'\\') {
            ++i;
        } else if (separators.find(text[i]) != std::wstring_view::npos) {
            parts.push_back(unescapeText(text.substr(start, i - start), version));
            start = i + 1;
        }
    }
    parts.push_back(unescapeText(text.substr(start), version));
    return parts;
}

std::wstring escapeText(std::wstring_view text) {
    std::wstring out;
    out.reserve(text.size());
    for (wchar_t c : text) {
        switch (c) {
        case L'\\': out += L"\\\\"; break;
        case L',': out += L"\\,"; break;
        case L';': out += L"\\;"; break;
        case L'\n': out += L"\\n"; break;
        // Carriage returns are dropped, so a CR LF break becomes a single "\n".
        case L'\r': break;
        default: out.push_back(c);
        }
    }
    return out;
}

}  // namespace vcard
