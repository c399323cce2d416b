#pragma once
// One imported or exported destination in neutral form: 14 property texts and the groups it
// belongs to, one list per membership kind.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "formats/common/kinded_links.h"
#include "formats/common/membership_kind.h"

class TextArena;

class GroupInfo;

class PersonInfo {
public:
    static constexpr int kFieldCount = 14;

    // Number of the source record this came from; labels error records only.
    std::int32_t index = 0;

    // Field n, or the empty text for n outside 0..13.
    std::wstring field(int n) const;
    bool fieldIsEmpty(int n) const;
    // Ignores n outside 0..13; always reports success.
    bool setField(int n, std::wstring_view text);
    // Replaces all fields at once, field n by texts[n]. With an arena the texts are kept there, and
    // the record must not outlive it.
    void setFields(const std::array<std::wstring_view, kFieldCount>& texts, TextArena* arena = nullptr);
    // Makes room for count more groups of any kind.
    void reserveGroups(std::size_t count);

    // The groups of the kind, in the order they were linked.
    std::vector<GroupInfo*> groups(MembershipKind kind) const;
    std::vector<GroupInfo*> groupList(MembershipKind kind) const { return groups(kind); }
    // False when the group is already in the kind's list.
    bool linkGroup(MembershipKind kind, GroupInfo* group);
    // Appends a group the caller knows is not in the kind's list yet.
    void appendGroup(MembershipKind kind, GroupInfo* group);

    // The model property key field n carries.
    static std::uint16_t propertyKey(int n);

private:
    // The bits of the fields that need whole wchar_t values, and the bytes all fields take.
    static std::uint16_t wideFields(const std::array<std::wstring_view, kFieldCount>& texts, std::size_t& size);
    // Lays the texts out in room, which holds the size wideFields gave.
    void layOut(const std::array<std::wstring_view, kFieldCount>& texts, std::uint16_t wide, char* room);

    // A list may hold hundreds of thousands of records, so the fields share one buffer: field n
    // is bytes_[starts_[n], starts_[n + 1]), one byte per character when every character of it is
    // below U+0100, otherwise whole wchar_t values (wide_ bit n). The buffer is owned_, or lies in
    // the arena of the parser that read the record.
    std::array<std::uint32_t, kFieldCount + 1> starts_{};
    std::uint16_t wide_ = 0;
    std::uint32_t ownedCapacity_ = 0;  // bytes owned_ holds
    const char* bytes_ = nullptr;
    std::unique_ptr<char[]> owned_;
    KindedLinks<GroupInfo> groups_;
};

// The texts of a destination being read, kept from line to line so that their storage is reused.
struct PersonTexts {
    std::array<std::wstring, PersonInfo::kFieldCount> values;

    void clear() {
        for (std::wstring& value : values) value.clear();
    }
    std::array<std::wstring_view, PersonInfo::kFieldCount> views() const {
        std::array<std::wstring_view, PersonInfo::kFieldCount> texts;
        for (int n = 0; n < PersonInfo::kFieldCount; ++n) texts[n] = values[n];
        return texts;
    }
};
