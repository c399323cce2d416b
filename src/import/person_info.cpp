#include "import/person_info.h"

namespace {
constexpr std::uint16_t kPropertyKeys[PersonInfo::kFieldCount] = {
    0, 1, 2, 3, 4, 5, 100, 101, 200, 201, 300, 301, 400, 401,
};
}

std::wstring PersonInfo::field(int n) const {
    if (n < 0 || n >= kFieldCount) return {};
    return fields_[n];
}

bool PersonInfo::setField(int n, std::wstring text) {
    if (n >= 0 && n < kFieldCount) fields_[n] = std::move(text);
    return true;
}

std::vector<GroupInfo*> PersonInfo::groups(MembershipKind kind) const { return groupList(kind); }

const std::vector<GroupInfo*>& PersonInfo::groupList(MembershipKind kind) const {
    return groups_[membershipSlot(kind)].items();
}

bool PersonInfo::linkGroup(MembershipKind kind, GroupInfo* group) { return groups_[membershipSlot(kind)].add(group); }

std::uint16_t PersonInfo::propertyKey(int n) { return kPropertyKeys[n]; }
