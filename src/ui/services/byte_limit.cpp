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
    std::size_t removedUnits = 0;

    std::wstring filtered;
    filtered.reserve(current.size());
    std::vector<unsigned char> sizes;
    sizes.reserve(current.size());
    std::size_t total = 0;
    for (wchar_t ch : current) {
        const std::size_t bytes = ansiCharBytes(ch, codePage);
        if (bytes == 0) {
            removedUnits += utf16Units(ch);
            continue;
        }
        filtered += ch;
        sizes.push_back(static_cast<unsigned char>(bytes));
        total += bytes;
    }

    if (total > limitBytes) {
        std::size_t shared = 0;
        while (shared < filtered.size() && shared < previous.size() &&
               filtered[filtered.size() - 1 - shared] == previous[previous.size() - 1 - shared]) {
            ++shared;
        }
        // Remove backwards from the end of the new part; everything after it is kept as it was.
        std::size_t end = filtered.size() - shared;
        std::size_t begin = end;
        while (total > limitBytes && begin > 0) {
            std::size_t take = 1;
            if (filtered[begin - 1] == L'\n' && begin >= 2 && filtered[begin - 2] == L'\r') take = 2;
            for (std::size_t k = 0; k < take; ++k) {
                --begin;
                total -= sizes[begin];
                removedUnits += utf16Units(filtered[begin]);
            }
        }
        filtered.erase(begin, end - begin);
    }

    LimitedText result;
    result.changed = removedUnits > 0;
    result.caret = caret > removedUnits ? caret - removedUnits : 0;
    result.caret = std::min(result.caret, platform::utf16Length(filtered));
    result.text = std::move(filtered);
    return result;
}

}  // namespace ui
