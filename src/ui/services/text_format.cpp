/*
 * A small printf-style formatter for catalogue messages, taking its arguments as a list of strings
 * and integers. format walks the text once: it copies literal characters, turns "%%" into one
 * percent sign, and for each conversion reads flags, width, precision and size letters, then takes
 * the next argument whether or not it fits. The three public helpers only pack one or two
 * arguments for it.
 */
#include "ui/services/text_format.h"

#include <algorithm>
#include <cwctype>
#include <variant>
#include <vector>

namespace ui {
namespace {

using Argument = std::variant<std::wstring, long long>;

struct Conversion {
    bool leftAlign = false;
    bool zeroPad = false;
    std::size_t width = 0;
    // npos means no precision, so substr keeps the whole string.
    std::size_t precision = std::wstring::npos;
};

// Numbers beyond this width are nonsense in a message; capping keeps a hostile format small.
constexpr std::size_t kMaxWidth = 1024;

std::size_t readNumber(const std::wstring& format, std::size_t& i) {
    std::size_t value = 0;
    while (i < format.size() && std::iswdigit(format[i])) {
        // Clamping at every digit keeps the value at most kMaxWidth and stops a long run of digits
        // from overflowing.
        value = std::min<std::size_t>(value * 10 + (format[i] - L'0'), kMaxWidth);
        ++i;
    }
    return value;
}

std::wstring pad(std::wstring text, const Conversion& c, bool numeric) {
    if (text.size() >= c.width) return text;
    const std::size_t fill = c.width - text.size();
    if (c.leftAlign) return text + std::wstring(fill, L' ');
    // Zero padding applies only to numbers and goes after a minus sign: "-42" at width 6 gives
    // "-00042"; leftAlign wins over it.
    if (c.zeroPad && numeric) {
        const std::size_t signLength = (!text.empty() && text[0] == L'-') ? 1 : 0;
        return text.insert(signLength, std::wstring(fill, L'0'));
    }
    return std::wstring(fill, L' ') + text;
}

// Each conversion takes the next argument; one of the wrong kind, or beyond the last, produces
// nothing.
std::wstring format(const std::wstring& format, const std::vector<Argument>& arguments) {
    std::wstring out;
    std::size_t next = 0;
    std::size_t i = 0;
    while (i < format.size()) {
        const wchar_t ch = format[i++];
        if (ch != L'%') {
            out += ch;
            continue;
        }
        if (i < format.size() && format[i] == L'%') {
            out += L'%';
            ++i;
            continue;
        }
        const std::size_t start = i - 1;
        Conversion c;
        // '#' is accepted and ignored; '-' and '0' set their flags.
        for (; i < format.size() && (format[i] == L'-' || format[i] == L'0' || format[i] == L'#'); ++i) {
            if (format[i] == L'-') c.leftAlign = true;
            if (format[i] == L'0') c.zeroPad = true;
        }
        c.width = readNumber(format, i);
        if (i < format.size() && format[i] == L'.') {
            ++i;
            c.precision = readNumber(format, i);
        }
        while (i < format.size() && (format[i] == L'l' || format[i] == L'h' || format[i] == L'w')) ++i;
        if (i >= format.size()) {  // a dangling '%': shown as written
            out.append(format, start, std::wstring::npos);
            break;
        }
        const wchar_t type = format[i++];
        switch (type) {
        case L's':
        case L'S':
            if (next < arguments.size() && std::holds_alternative<std::wstring>(arguments[next])) {
                // Precision cuts the string before padding: "%-6.3s" with "abcdef" gives "abc   ".
                out += pad(std::get<std::wstring>(arguments[next]).substr(0, c.precision), c, false);
            }
            // next moves on even for a missing or wrong-kind argument, so later conversions keep
            // their positions.
            ++next;
            break;
        case L'd':
        case L'i':
        case L'u':
            if (next < arguments.size() && std::holds_alternative<long long>(arguments[next])) {
                out += pad(std::to_wstring(std::get<long long>(arguments[next])), c, true);
            }
            ++next;
            break;
        default:  // not a conversion this system uses: keep the text
            // The whole unknown sequence, such as "%5x", is copied as written and takes no
            // argument.
            out.append(format, start, i - start);
            break;
        }
    }
    return out;
}

}  // namespace

std::wstring formatWithText(const std::wstring& fmt, const std::wstring& argument) {
    return format(fmt, {Argument(argument)});
}

std::wstring formatWithNumber(const std::wstring& fmt, long long number) {
    return format(fmt, {Argument(number)});
}

std::wstring formatWithNumbers(const std::wstring& fmt, long long first, long long second) {
    return format(fmt, {Argument(first), Argument(second)});
}

}  // namespace ui
