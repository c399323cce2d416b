#include "clean/duplicates.h"

#include <algorithm>
#include <numeric>
#include <unordered_map>

#include "addressbook/book.h"
#include "addressbook/person.h"
#include "lang/text_fold.h"

namespace clean {
namespace {

constexpr std::uint16_t kNameKey = 0;
constexpr std::uint16_t kFaxKey = 100;
constexpr std::uint16_t kMailKey = 200;

class DisjointSets {
public:
    explicit DisjointSets(std::size_t count) : parent_(count) { std::iota(parent_.begin(), parent_.end(), 0); }

    std::size_t root(std::size_t at) {
        while (parent_[at] != at) {
            parent_[at] = parent_[parent_[at]];  // halving keeps the paths short
            at = parent_[at];
        }
        return at;
    }

    // The smaller index becomes the root, so a root is its set's first position.
    void join(std::size_t a, std::size_t b) {
        a = root(a);
        b = root(b);
        if (a == b) return;
        if (b < a) std::swap(a, b);
        parent_[b] = a;
    }

private:
    std::vector<std::size_t> parent_;
};

}  // namespace

const char* linkName(Link link) {
    switch (link) {
    case Link::Fax:
        return "fax";
    case Link::Mail:
        return "mail";
    case Link::Name:
        break;
    }
    return "name";
}

std::wstring faxKey(const std::wstring& fax) {
    std::wstring digits;
    for (wchar_t ch : fax) {
        if (ch >= L'0' && ch <= L'9') digits.push_back(ch);
        else if (ch >= 0xFF10 && ch <= 0xFF19) digits.push_back(static_cast<wchar_t>(ch - 0xFF10 + L'0'));
    }
    return digits;
}

std::wstring mailKey(const std::wstring& mail) { return lang::foldCase(mail); }

std::wstring nameKey(const std::wstring& name) { return lang::foldName(name); }

std::vector<DuplicateSet> findDuplicates(const std::vector<const addressbook::Person*>& persons) {
    const std::size_t count = persons.size();
    DisjointSets sets(count);
    // Per link kind, the first position that had each key; a later one joins it. A key held by
    // two or more destinations marks that link kind as present in their (final) set.
    std::vector<std::size_t> linkedFirsts[3];
    for (int kind = 0; kind < 3; ++kind) {
        std::unordered_map<std::wstring, std::pair<std::size_t, bool>> first;  // key -> (position, shared)
        first.reserve(count);
        for (std::size_t i = 0; i < count; ++i) {
            if (!persons[i]) continue;
            const std::wstring key = kind == 0   ? faxKey(persons[i]->get(kFaxKey))
                                     : kind == 1 ? mailKey(persons[i]->get(kMailKey))
                                                 : nameKey(persons[i]->get(kNameKey));
            if (key.empty()) continue;
            auto [found, added] = first.try_emplace(key, i, false);
            if (added) continue;
            sets.join(found->second.first, i);
            if (!found->second.second) {
                found->second.second = true;
                linkedFirsts[kind].push_back(found->second.first);
            }
        }
    }

    // Strongest link per set root, then the sets in the order of their roots (their first positions).
    std::vector<int> strongest(count, -1);
    for (int kind = 2; kind >= 0; --kind) {
        for (std::size_t at : linkedFirsts[kind]) strongest[sets.root(at)] = kind;
    }
    std::vector<std::size_t> slot(count, count);
    std::vector<DuplicateSet> result;
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t root = sets.root(i);
        if (strongest[root] < 0) continue;  // alone
        if (slot[root] == count) {
            slot[root] = result.size();
            result.push_back({{}, static_cast<Link>(strongest[root])});
        }
        result[slot[root]].persons.push_back(i);
    }
    return result;
}

std::vector<DuplicateSet> findDuplicates(const addressbook::Book& book) {
    std::vector<const addressbook::Person*> persons;
    for (const addressbook::Person* person : book.persons()) persons.push_back(person);
    return findDuplicates(persons);
}

}  // namespace clean
