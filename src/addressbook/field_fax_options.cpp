/*
 * Splits a fax option part into option letters and their values. parse walks the text, uses
 * indexOf to find each letter, and checks the value running up to the next letter against that
 * letter's pattern. It records values by index and letters in order of appearance, which position
 * and orderRulesHold then consult.
 */
#include "addressbook/field_fax_options.h"

#include <algorithm>

#include "addressbook/field_regex.h"

namespace addressbook {

namespace {

// The value patterns, by option index; P, W, S and I share one expression.
const Regex* valuePattern(int index) {
    // Dial options take 1 to 20 digits, * or #, spaces allowed; user data takes 1 to 110 with
    // hyphens; a sub-address takes 1 to 19 without either.
    static const Regex dialDigits(LR"(^[0-9*# ]{1,20}$)");
    static const Regex userData(LR"(^[0-9*#\-]{1,110}$)");
    static const Regex subAddress(LR"(^[0-9*#]{1,19}$)");
    switch (index) {
    case FaxOptions::P:
    case FaxOptions::W:
    case FaxOptions::S:
    case FaxOptions::I:
        return &dialDigits;
    case FaxOptions::U:
        return &userData;
    case FaxOptions::Slash:
        return &subAddress;
    default:
        return nullptr;
    }
}

}  // namespace

int FaxOptions::indexOf(wchar_t letter) {
    switch (letter) {
    case L'P': case L'p': return P;
    case L'W': case L'w': return W;
    case L'S': case L's': return S;
    case L'I': case L'i': return I;
    case L'U': case L'u': return U;
    case L'/': return Slash;
    default: return Unknown;
    }
}

void FaxOptions::clear() {
    values.clear();
    order.clear();
}

bool FaxOptions::parse(const std::wstring& part) {
    clear();
    std::size_t pos = 0;
    while (pos < part.size()) {
        const int index = indexOf(part[pos]);
        std::size_t end = pos + 1;
        while (end < part.size() && indexOf(part[end]) == Unknown) ++end;
        const std::wstring value = part.substr(pos + 1, end - pos - 1);
        const Regex* pattern = valuePattern(index);
        // A leading non-letter has no pattern and fails the parse, as does a letter repeated in
        // either case, as in "P1p2".
        if (!pattern || has(index) || !pattern->matches(value)) {
            clear();
            return false;
        }
        values.emplace(index, value);
        order.push_back(index);
        pos = end;
    }
    return true;
}

std::size_t FaxOptions::position(int index) const {
    return static_cast<std::size_t>(std::find(order.begin(), order.end(), index) - order.begin());
}

bool FaxOptions::orderRulesHold() const {
    if (has(W) && !(has(P) && position(P) < position(W))) return false;
    if (has(I) && !(has(S) && position(S) < position(I))) return false;
    return true;
}

}  // namespace addressbook
