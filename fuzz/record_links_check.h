#pragma once
// Shared by the reader targets: every membership a parse leaves joins held records, and is known
// from both sides. A broken link would let the merge follow a pointer to a record it does not own.
#include <algorithm>
#include <cstdlib>
#include <unordered_set>

#include "formats/parser.h"

inline void checkHeldLinks(const Parser& parser) {
    const auto persons = parser.persons();
    const auto groups = parser.groups();
    const std::unordered_set<const PersonInfo*> heldPersons(persons.begin(), persons.end());
    const std::unordered_set<const GroupInfo*> heldGroups(groups.begin(), groups.end());
    for (MembershipKind kind : kMembershipKinds) {
        for (const PersonInfo* person : persons) {
            for (const GroupInfo* group : person->groupList(kind)) {
                if (!heldGroups.count(group)) std::abort();
                const auto& members = group->memberList(kind);
                if (std::find(members.begin(), members.end(), person) == members.end()) std::abort();
            }
        }
        for (const GroupInfo* group : groups) {
            for (const PersonInfo* person : group->memberList(kind)) {
                if (!heldPersons.count(person)) std::abort();
            }
        }
    }
}
