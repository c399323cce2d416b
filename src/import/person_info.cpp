/*
 * Stores the 14 field texts packed in one byte string. starts_ holds 15 offsets, with field n
 * spanning starts_[n] to starts_[n+1], and bit n of wide_ tells whether that span holds raw
 * wchar_t units or one byte per character. A field whose characters all lie below 0x100 is kept
 * narrow, so such text takes one byte per character. Group memberships are held in one LinkList
 * per membership kind.
 */
#include "import/person_info.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace {
// The model property key of each field, in field order.
constexpr std::uint16_t kPropertyKeys[PersonInfo::kFieldCount] = {
    0, 1, 2, 3, 4, 5, 100, 101, 200, 201, 300, 301, 400, 401,
};
}

std::wstring PersonInfo::field(int n) const {
    if (n < 0 || n >= kFieldCount) return {};
    const char* begin = bytes_.data() + starts_[n];
    const std::size_t size = starts_[n + 1] - starts_[n];
    // Bytes widen through unsigned char, so that e.g. byte 0xE9 gives U+00E9 and not a negative
    // value.
    if (!(wide_ & (1u << n))) return std::wstring(reinterpret_cast<const unsigned char*>(begin),
                                                  reinterpret_cast<const unsigned char*>(begin) + size);
    std::wstring text(size / sizeof(wchar_t), L'\0');
    std::memcpy(text.data(), begin, size);
    return text;
}

bool PersonInfo::fieldIsEmpty(int n) const {
    return n < 0 || n >= kFieldCount || starts_[n] == starts_[n + 1];
}

bool PersonInfo::setField(int n, std::wstring_view text) {
    if (n < 0 || n >= kFieldCount) return true;
    // The ch >= 0 test keeps a signed wchar_t from passing as narrow.
    const bool narrow = std::all_of(text.begin(), text.end(), [](wchar_t ch) { return ch >= 0 && ch < 0x100; });
    const std::size_t size = narrow ? text.size() : text.size() * sizeof(wchar_t);
    const std::size_t oldSize = starts_[n + 1] - starts_[n];
    // Offsets are 32-bit, so the packed total may not pass UINT32_MAX.
    if (static_cast<std::uint64_t>(bytes_.size()) - oldSize + size > UINT32_MAX)
        throw std::length_error("PersonInfo: fields too long");
    bytes_.replace(starts_[n], oldSize, size, '\0');
    char* out = bytes_.data() + starts_[n];
    if (narrow) std::transform(text.begin(), text.end(), out, [](wchar_t ch) { return static_cast<char>(ch); });
    else if (size > 0) std::memcpy(out, text.data(), size);
    const std::int64_t shift = static_cast<std::int64_t>(size) - static_cast<std::int64_t>(oldSize);
    // Later offsets, including the end, move by the size change; e.g. with a 4-byte wchar_t,
    // replacing narrow "ab" by two wide characters grows the span from 2 to 8 bytes and shifts
    // each later start by 6.
    for (int later = n + 1; later <= kFieldCount; ++later) starts_[later] = static_cast<std::uint32_t>(starts_[later] + shift);
    wide_ = narrow ? wide_ & ~(1u << n) : wide_ | (1u << n);
    return true;
}

void PersonInfo::setFields(const std::array<std::wstring_view, kFieldCount>& texts) {
    // Sizes every field first so the byte string is resized once, then writes the fields in order;
    // wide_ is rebuilt from scratch.
    std::size_t total = 0;
    wide_ = 0;
    for (int n = 0; n < kFieldCount; ++n) {
        if (!std::all_of(texts[n].begin(), texts[n].end(), [](wchar_t ch) { return ch >= 0 && ch < 0x100; }))
            wide_ |= static_cast<std::uint16_t>(1u << n);
        total += (wide_ & (1u << n)) ? texts[n].size() * sizeof(wchar_t) : texts[n].size();
    }
    if (total > UINT32_MAX) throw std::length_error("PersonInfo: fields too long");
    bytes_.resize(total);
    char* out = bytes_.data();
    for (int n = 0; n < kFieldCount; ++n) {
        starts_[n] = static_cast<std::uint32_t>(out - bytes_.data());
        if (wide_ & (1u << n)) {
            if (!texts[n].empty()) std::memcpy(out, texts[n].data(), texts[n].size() * sizeof(wchar_t));
            out += texts[n].size() * sizeof(wchar_t);
        } else {
            out = std::transform(texts[n].begin(), texts[n].end(), out, [](wchar_t ch) { return static_cast<char>(ch); });
        }
    }
    starts_[kFieldCount] = static_cast<std::uint32_t>(total);
}

void PersonInfo::reserveGroups(MembershipKind kind, std::size_t count) { groups_[membershipSlot(kind)].reserve(count); }

std::vector<GroupInfo*> PersonInfo::groups(MembershipKind kind) const { return groupList(kind); }

const std::vector<GroupInfo*>& PersonInfo::groupList(MembershipKind kind) const {
    return groups_[membershipSlot(kind)].items();
}

bool PersonInfo::linkGroup(MembershipKind kind, GroupInfo* group) { return groups_[membershipSlot(kind)].add(group); }

void PersonInfo::appendGroup(MembershipKind kind, GroupInfo* group) { groups_[membershipSlot(kind)].appendNew(group); }

std::uint16_t PersonInfo::propertyKey(int n) { return kPropertyKeys[n]; }
