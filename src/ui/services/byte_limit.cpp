#include "ui/services/byte_limit.h"

#include "platform/codepage.h"
#include "platform/utf16.h"

#include <algorithm>
#include <map>
#include <unordered_map>
#include <vector>

namespace ui {
namespace {

std::size_t utf16Units(wchar_t ch) { return static_cast<char32_t>(ch) > 0xFFFF ? 2 : 1; }

// Per code page, the byte size of each character already seen: typing and pasting look the
// same characters up again and again.
std::unordered_map<wchar_t, unsigned char>& sizeCache(const std::string& codePage) {
    thread_local std::map<std::string, std::unordered_map<wchar_t, unsigned char>> caches;
    return caches[codePage];
}

}  // namespace

std::size_t ansiCharBytes(wchar_t ch, const std::string& codePage) {
    if (ch == L'\a') return 0;
    auto& cache = sizeCache(codePage);
    if (auto it = cache.find(ch); it != cache.end()) return it->second;
    const std::wstring one(1, ch);
    std::size_t bytes = 0;
    if (auto encoded = platform::encode(one, codePage)) {
        // A character that comes back as another one is a best-fit mapping: not carried.
        auto decoded = platform::decode(*encoded, codePage);
        if (decoded && *decoded == one) bytes = encoded->size();
    }
    cache.emplace(ch, static_cast<unsigned char>(bytes));
    return bytes;
}

LimitedText limitText(const std::wstring& previous, const std::wstring& current, std::size_t caret,
                      std::size_t limitBytes, const std::string& codePage) {
    // The part just typed, pasted or dropped lies between what the two texts share at their end and
    // at their start. Only that part is filtered and cut: text the program put into the field (a
    // stored name the code page cannot hold, say) stays exactly as it was.
    const std::size_t shorter = std::min(previous.size(), current.size());
    std::size_t shared = 0;
    while (shared < shorter && current[current.size() - 1 - shared] == previous[previous.size() - 1 - shared]) {
        ++shared;
    }
    std::size_t head = 0;
    while (head < shorter - shared && current[head] == previous[head]) ++head;
    const std::size_t addedEnd = current.size() - shared;

    std::size_t total = 0;
    for (std::size_t i = 0; i < head; ++i) total += ansiCharBytes(current[i], codePage);
    for (std::size_t i = addedEnd; i < current.size(); ++i) total += ansiCharBytes(current[i], codePage);

    LimitedText result;
    std::wstring added;
    std::vector<unsigned char> sizes;
    added.reserve(addedEnd - head);
    sizes.reserve(addedEnd - head);
    for (std::size_t i = head; i < addedEnd; ++i) {
        const wchar_t ch = current[i];
        const std::size_t bytes = ansiCharBytes(ch, codePage);
        if (bytes == 0) {
            result.filteredUnits += utf16Units(ch);
            continue;
        }
        added += ch;
        sizes.push_back(static_cast<unsigned char>(bytes));
        total += bytes;
    }

    // Cut the new part from its end, so the old head and tail of the text survive.
    std::size_t removedUnits = result.filteredUnits;
    std::size_t keep = added.size();
    while (total > limitBytes && keep > 0) {
        const std::size_t take = (added[keep - 1] == L'\n' && keep >= 2 && added[keep - 2] == L'\r') ? 2 : 1;
        for (std::size_t k = 0; k < take; ++k) {
            --keep;
            total -= sizes[keep];
            removedUnits += utf16Units(added[keep]);
        }
    }
    added.resize(keep);

    result.changed = removedUnits > 0;
    if (!result.changed) {
        result.text = current;
        result.caret = caret;
        return result;
    }
    result.text.reserve(head + added.size() + shared);
    result.text.append(current, 0, head).append(added).append(current, addedEnd, std::wstring::npos);
    result.caret = caret > removedUnits ? caret - removedUnits : 0;
    result.caret = std::min(result.caret, platform::utf16Length(result.text));
    return result;
}

}  // namespace ui
