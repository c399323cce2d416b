#pragma once
// Numbered groups of the older lists: a destination names the numbers of its groups, and a group
// may name the numbers of the groups above it. Memberships can only be made once the whole file
// is read, so the numbers are remembered and resolved at the end.
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include "import/group_info.h"
#include "import/membership_kind.h"
#include "import/person_info.h"

// The kind a destination joins its groups as: IP fax when it has an IP-fax address, else fax
// when it has a fax number, else mail when it has an e-mail address; none without any of them.
std::optional<MembershipKind> membershipKindOf(const PersonInfo& person);

class NumberedGroups {
public:
    // Registers group under number with the numbers of its parent groups; the first registration
    // of a number stays.
    void registerGroup(std::int32_t number, GroupInfo* group, std::vector<std::int32_t> parents = {});

    // Remembers the numbers a destination named.
    void rememberMember(PersonInfo* person, std::vector<std::int32_t> numbers);

    // Links every remembered destination, in both directions, with the groups it named and every
    // group above those, each once, as the kind membershipKindOf gives. Numbers without a group
    // are ignored; cycles among groups end because each group is visited once per destination.
    void linkMembers();
    // The same with one kind for every destination, whatever addresses it has.
    void linkMembersAs(MembershipKind kind);

private:
    struct Registered {
        GroupInfo* group;
        std::vector<std::int32_t> parents;
    };
    struct Pending {
        PersonInfo* person;
        std::vector<std::int32_t> numbers;
    };

    void linkOne(PersonInfo& person, MembershipKind kind, const std::vector<std::int32_t>& numbers);

    std::unordered_map<std::int32_t, Registered> groups_;
    std::vector<Pending> pending_;
};
