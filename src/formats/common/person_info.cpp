/*
 * Keeps the 14 field texts of a destination packed in one byte buffer and forwards its group links
 * to groups_. setFields sizes all texts with wideFields and copies them with layOut into a block
 * of the given arena or a new owned buffer. setField changes one field in place, moving the bytes
 * of the later fields and shifting their offsets, and field widens a stored field back into a
 * wstring.
 */
#include "formats/common/person_info.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "formats/common/group_info.h"
#include "formats/common/text_arena.h"

namespace {
// Entry n is the key of field n; propertyKey reads it without a bounds check, so its n must be in
// 0..13.
constexpr std::uint16_t kPropertyKeys[PersonInfo::kFieldCount] = {
    0, 1, 2, 3, 4, 5, 100, 101, 200, 201, 300, 301, 400, 401,
};
}

namespace {

// Every character below U+0100. No early exit: the loop over short fields vectorises.
bool isNarrow(std::wstring_view text) {
    std::uint32_t bits = 0;
    // A character fits in a byte only when no bit from 0x100 up is set, so one OR answers for
    // every character; a negative wchar_t converts to a large value and counts as wide.
    for (const wchar_t ch : text) bits |= static_cast<std::uint32_t>(ch);
    return bits < 0x100;
}

}  // namespace

std::wstring PersonInfo::field(int n) const {
    if (n < 0 || n >= kFieldCount) return {};
    const char* begin = bytes_ + starts_[n];
    const std::size_t size = starts_[n + 1] - starts_[n];
    if (size == 0) return {};
    // Each byte is widened through unsigned char, so 0xE9 comes back as U+00E9 rather than a
    // negative value.
    if (!(wide_ & (1u << n))) return std::wstring(reinterpret_cast<const unsigned char*>(begin),
                                                  reinterpret_cast<const unsigned char*>(begin) + size);
    std::wstring text(size / sizeof(wchar_t), L'\0');
    // Fields start at any byte offset, so wide characters are copied out with memcpy rather than
    // read through a wchar_t pointer.
    std::memcpy(text.data(), begin, size);
    return text;
}

bool PersonInfo::fieldIsEmpty(int n) const {
    return n < 0 || n >= kFieldCount || starts_[n] == starts_[n + 1];
}

bool PersonInfo::setField(int n, std::wstring_view text) {
    if (n < 0 || n >= kFieldCount) return true;
    const bool narrow = isNarrow(text);
    const std::size_t size = narrow ? text.size() : text.size() * sizeof(wchar_t);
    const std::size_t oldSize = starts_[n + 1] - starts_[n];
    const std::size_t after = starts_[kFieldCount] - starts_[n + 1];
    const std::uint64_t total = std::uint64_t{starts_[kFieldCount]} - oldSize + size;
    // Offsets are 32-bit, so a record may hold at most UINT32_MAX bytes in all.
    if (total > UINT32_MAX) throw std::length_error("PersonInfo: fields too long");
    // A buffer in an arena is never written: the first setField copies the whole record into an
    // owned buffer. On an empty record, a 3-byte text gets a capacity of 32.
    if (!owned_ || total > ownedCapacity_) {
        // Records filled field by field grow their own buffer geometrically, as a string would.
        const auto capacity = static_cast<std::uint32_t>(
            std::min<std::uint64_t>(UINT32_MAX, std::max<std::uint64_t>({total, 2 * std::uint64_t{ownedCapacity_}, 32})));
        auto room = std::make_unique_for_overwrite<char[]>(capacity);
        if (starts_[kFieldCount] > 0) std::memcpy(room.get(), bytes_, starts_[kFieldCount]);
        owned_ = std::move(room);
        ownedCapacity_ = capacity;
        bytes_ = owned_.get();
    }
    char* field = owned_.get() + starts_[n];
    // The later fields move before the text is written: growing field 0 from "ab" to "abcd" moves
    // them 2 bytes right and adds 2 to starts_[1..14]. The shift is signed because a field may
    // shrink.
    if (after > 0) std::memmove(field + size, field + oldSize, after);
    if (narrow) std::transform(text.begin(), text.end(), field, [](wchar_t ch) { return static_cast<char>(ch); });
    else if (size > 0) std::memcpy(field, text.data(), size);
    const std::int64_t shift = static_cast<std::int64_t>(size) - static_cast<std::int64_t>(oldSize);
    for (int later = n + 1; later <= kFieldCount; ++later) starts_[later] = static_cast<std::uint32_t>(starts_[later] + shift);
    wide_ = narrow ? wide_ & ~(1u << n) : wide_ | (1u << n);
    return true;
}

std::uint16_t PersonInfo::wideFields(const std::array<std::wstring_view, kFieldCount>& texts, std::size_t& size) {
    std::uint16_t wide = 0;
    size = 0;
    for (int n = 0; n < kFieldCount; ++n) {
        if (isNarrow(texts[n])) {
            size += texts[n].size();
        } else {
            wide |= static_cast<std::uint16_t>(1u << n);
            size += texts[n].size() * sizeof(wchar_t);
        }
    }
    return wide;
}

void PersonInfo::layOut(const std::array<std::wstring_view, kFieldCount>& texts, std::uint16_t wide, char* room) {
    char* out = room;
    for (int n = 0; n < kFieldCount; ++n) {
        starts_[n] = static_cast<std::uint32_t>(out - room);
        const std::wstring_view text = texts[n];
        if (wide & (1u << n)) {
            std::memcpy(out, text.data(), text.size() * sizeof(wchar_t));
            out += text.size() * sizeof(wchar_t);
        } else {
            out = std::transform(text.begin(), text.end(), out, [](wchar_t ch) { return static_cast<char>(ch); });
        }
    }
    starts_[kFieldCount] = static_cast<std::uint32_t>(out - room);
    wide_ = wide;
    bytes_ = room;
}

void PersonInfo::setFields(const std::array<std::wstring_view, kFieldCount>& texts, TextArena* arena) {
    std::size_t total = 0;
    const std::uint16_t wide = wideFields(texts, total);
    if (total > UINT32_MAX) throw std::length_error("PersonInfo: fields too long");
    if (arena) {
        layOut(texts, wide, arena->allocate(total));
        // As in the owned branch, the old buffer goes only after layOut; a capacity of 0 makes the
        // next setField allocate an owned buffer.
        owned_.reset();
        ownedCapacity_ = 0;
    } else {
        // The texts may be this record's own: the old buffer goes only once they are copied.
        auto room = std::make_unique_for_overwrite<char[]>(total);
        layOut(texts, wide, room.get());
        owned_ = std::move(room);
        ownedCapacity_ = static_cast<std::uint32_t>(total);
    }
}

void PersonInfo::reserveGroups(std::size_t count) { groups_.reserve(count); }

std::vector<GroupInfo*> PersonInfo::groups(MembershipKind kind) const { return groups_.items(kind); }

bool PersonInfo::linkGroup(MembershipKind kind, GroupInfo* group) { return groups_.add(kind, group); }

void PersonInfo::appendGroup(MembershipKind kind, GroupInfo* group) { groups_.appendNew(kind, group); }

std::uint16_t PersonInfo::propertyKey(int n) { return kPropertyKeys[n]; }
