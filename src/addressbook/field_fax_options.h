#pragma once
// The option part of a fax number or IP-fax address: letters P, W, S, I, U and "/" (either case),
// each followed by its value up to the next option letter.
#include <map>
#include <string>
#include <vector>

namespace addressbook {

struct FaxOptions {
    enum Index { P = 0, W = 1, S = 2, I = 3, U = 4, Slash = 5, Unknown = 6 };

    std::map<int, std::wstring> values;  // option index -> value text
    std::vector<int> order;              // option indexes as they appeared

    // Index of an option letter; Unknown for any other character.
    static int indexOf(wchar_t letter);

    // Parses the whole option part. False (and empty) on an unknown letter, a value its pattern
    // refuses (an empty value included) or an option given twice.
    bool parse(const std::wstring& part);
    void clear();

    bool has(int index) const { return values.count(index) != 0; }
    // Position of index in order; order.size() when absent.
    std::size_t position(int index) const;
    // W needs P before it; I needs S before it.
    bool orderRulesHold() const;
};

}  // namespace addressbook
