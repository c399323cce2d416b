/*
 * Holds a file's numbered groups, each with the numbers of the groups above it, and the
 * destinations waiting to join groups by number. Linking runs after registration: each waiting
 * destination joins its listed groups and, through the parent numbers, every group above them.
 * linkMembers picks the kind for each destination from its fields, while linkMembersAs uses one
 * kind for all.
 */
#include "import/wrenlet_group_numbers.h"

#include <unordered_set>
#include <utility>

std::optional<MembershipKind> membershipKindOf(const PersonInfo& person) {
    // The IP fax destination decides first, then fax, then mail; a destination with none of these
    // links nothing in linkMembers.
    if (!person.field(10).empty()) return MembershipKind::ipfax;
    if (!person.field(6).empty()) return MembershipKind::fax;
    if (!person.field(8).empty()) return MembershipKind::mail;
    return std::nullopt;
}

void NumberedGroups::registerGroup(std::int32_t number, GroupInfo* group, std::vector<std::int32_t> parents) {
    if (!group) return;
    // The first group registered under a number keeps it, and a null group registers nothing.
    groups_.try_emplace(number, Registered{group, std::move(parents)});
}

void NumberedGroups::rememberMember(PersonInfo* person, std::vector<std::int32_t> numbers) {
    if (person && !numbers.empty()) pending_.push_back(Pending{person, std::move(numbers)});
}

void NumberedGroups::linkMembers() {
    for (const Pending& entry : pending_) {
        if (const auto kind = membershipKindOf(*entry.person)) linkOne(*entry.person, *kind, entry.numbers);
    }
}

void NumberedGroups::linkMembersAs(MembershipKind kind) {
    for (const Pending& entry : pending_) linkOne(*entry.person, kind, entry.numbers);
}

void NumberedGroups::linkOne(PersonInfo& person, MembershipKind kind, const std::vector<std::int32_t>& numbers) {
    // Depth first, in the order the numbers are listed, with an explicit stack: a chain of groups
    // in a file can be far deeper than the call stack allows.
    struct Frame {
        const std::vector<std::int32_t>* numbers;
        std::size_t next;
    };
    std::vector<Frame> stack{{&numbers, 0}};
    std::unordered_set<const GroupInfo*> visited;
    while (!stack.empty()) {
        // frame is used only before push_back, which may reallocate the stack.
        Frame& frame = stack.back();
        if (frame.next == frame.numbers->size()) {
            stack.pop_back();
            continue;
        }
        const std::int32_t number = (*frame.numbers)[frame.next++];
        const auto found = groups_.find(number);
        // Numbers with no registered group are skipped.
        if (found == groups_.end()) continue;
        GroupInfo* group = found->second.group;
        // Each group links once per destination, which also ends cycles; e.g. numbers [5], group 5
        // with parents 2 and 3, and group 2 with parent 3 link 5, then 2, then 3.
        if (!visited.insert(group).second) continue;
        linkBoth(kind, person, *group);
        if (!found->second.parents.empty()) stack.push_back(Frame{&found->second.parents, 0});
    }
}
