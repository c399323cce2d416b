#pragma once
// One imported or exported destination in neutral form: 14 property texts and the groups it
// belongs to, one list per membership kind.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "import/link_list.h"
#include "import/membership_kind.h"

class GroupInfo;

class PersonInfo {
public:
    static constexpr int kFieldCount = 14;

    // Number of the source record this came from; labels error records only.
    std::int32_t index = 0;

    // Field n, or the empty text for n outside 0..13.
    std::wstring field(int n) const;
    // Ignores n outside 0..13; always reports success.
    bool setField(int n, std::wstring text);

    std::vector<GroupInfo*> groups(MembershipKind kind) const;
    const std::vector<GroupInfo*>& groupList(MembershipKind kind) const;
    // False when the group is already in the kind's list.
    bool linkGroup(MembershipKind kind, GroupInfo* group);

    // The model property key field n carries.
    static std::uint16_t propertyKey(int n);

private:
    std::array<std::wstring, kFieldCount> fields_;
    std::array<LinkList<GroupInfo>, 3> groups_;
};
