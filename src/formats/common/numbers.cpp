/*
 * Reads the numbers held in cells of the older lists and cuts cells into pieces. readNumber trims
 * white space, turns away non-ASCII text, requires a digit, parses with std::from_chars and rounds
 * into the 32-bit range; readNumberList cuts a cell at a separator and passes each non-empty piece
 * to readNumber.
 */
#include "formats/common/numbers.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace {

bool isAsciiSpace(wchar_t ch) { return ch == L' ' || (ch >= L'\t' && ch <= L'\r'); }
bool isAsciiDigit(char ch) { return ch >= '0' && ch <= '9'; }

}  // namespace

std::optional<std::int32_t> readNumber(std::wstring_view text) {
    while (!text.empty() && isAsciiSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && isAsciiSpace(text.back())) text.remove_suffix(1);

    // A number is ASCII throughout; "1x" or "12abc" is text and reads as 0.
    std::string ascii;
    ascii.reserve(text.size());
    for (const wchar_t ch : text) {
        // A NUL, a negative wchar_t or any character from U+0080 up, such as a full-width digit,
        // makes the cell text, which reads as 0.
        if (ch <= 0 || ch >= 0x80) return 0;
        ascii.push_back(static_cast<char>(ch));
    }

    std::size_t start = 0;
    bool negative = false;
    // from_chars takes no leading '+', so the sign is taken off here and put back after rounding.
    if (!ascii.empty() && (ascii[0] == '+' || ascii[0] == '-')) {
        negative = ascii[0] == '-';
        start = 1;
    }
    // A mantissa needs a digit, before or right after the point; this also keeps out the
    // "inf" and "nan" spellings the library would accept.
    const bool hasDigit = (start < ascii.size() && isAsciiDigit(ascii[start])) ||
                          (start + 1 < ascii.size() && ascii[start] == '.' && isAsciiDigit(ascii[start + 1]));
    if (!hasDigit) return 0;

    double value = 0;
    const char* first = ascii.data() + start;
    const char* last = ascii.data() + ascii.size();
    const auto [end, ec] = std::from_chars(first, last, value, std::chars_format::general);
    // Trailing characters, as in "12abc" or "1e", leave end short of last.
    if (end != last) return 0;
    if (ec == std::errc::result_out_of_range) {
        const std::string_view matched(first, static_cast<std::size_t>(end - first));
        const auto exponent = matched.find_first_of("eE");
        // An out-of-range value with a negative exponent, as in "1e-400", is too small for a
        // double and reads as 0; one such as "1e400" is too large and gives nullopt.
        const bool underflow = exponent != std::string_view::npos && exponent + 1 < matched.size() &&
                               matched[exponent + 1] == '-';
        if (underflow) return 0;
        return std::nullopt;
    }
    if (ec != std::errc()) return 0;

    // std::round takes halves away from zero, so "-2.5" gives -3, and "2147483647.5" rounds to
    // 2147483648 and is refused.
    const double rounded = std::round(negative ? -value : value);
    if (rounded < static_cast<double>(std::numeric_limits<std::int32_t>::min()) ||
        rounded > static_cast<double>(std::numeric_limits<std::int32_t>::max())) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(rounded);
}

std::vector<std::wstring_view> splitAt(std::wstring_view text, wchar_t separator) {
    std::vector<std::wstring_view> pieces;
    std::size_t begin = 0;
    while (true) {
        const auto cut = text.find(separator, begin);
        if (cut == std::wstring_view::npos) {
            pieces.push_back(text.substr(begin));
            return pieces;
        }
        pieces.push_back(text.substr(begin, cut - begin));
        begin = cut + 1;
    }
}

std::vector<std::int32_t> readNumberList(std::wstring_view text, wchar_t separator) {
    std::vector<std::int32_t> numbers;
    readNumberList(text, separator, numbers);
    return numbers;
}

void readNumberList(std::wstring_view text, wchar_t separator, std::vector<std::int32_t>& numbers) {
    numbers.clear();
    while (!text.empty()) {
        const auto cut = std::min(text.find(separator), text.size());
        const std::wstring_view piece = text.substr(0, cut);
        if (!piece.empty()) {
            if (const auto number = readNumber(piece)) numbers.push_back(*number);
        }
        // "1,,x,5e9" gives 1 and 0: the empty piece and 5e9 add nothing, and a trailing separator
        // leaves no empty piece.
        text.remove_prefix(std::min(cut + 1, text.size()));
    }
}
