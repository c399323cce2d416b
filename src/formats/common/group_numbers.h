#pragma once
// Numbered groups of the older lists: a destination names the numbers of its groups, and a group
// may name the numbers of the groups above it. Memberships can only be made once the whole file
// is read, so the numbers are remembered and resolved at the end.
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <unordered_map>
#include <vector>

#include "formats/common/group_info.h"
#include "formats/common/membership_kind.h"
#include "formats/parser.h"
#include "formats/common/person_info.h"

// The kind a destination joins its groups as: IP fax when it has an IP-fax address, else fax
// when it has a fax number, else mail when it has an e-mail address; none without any of them.
std::optional<MembershipKind> membershipKindOf(const PersonInfo& person);

class NumberedGroups : public DeferredLinks {
public:
    // Registers group under number with the numbers of its parent groups; the first registration
    // of a number stays.
    void registerGroup(std::int32_t number, GroupInfo* group, std::vector<std::int32_t> parents = {});

    // Remembers the numbers a destination named.
    void rememberMember(PersonInfo* person, const std::vector<std::int32_t>& numbers);

    // Every destination joins as this kind, whatever addresses it has (instead of
    // membershipKindOf).
    void setKind(MembershipKind kind) { fixedKind_ = kind; }

    // Links every remembered destination, in both directions, with the groups it named and every
    // group above those, each once, in that order. Numbers without a group are ignored; cycles
    // among groups end because each group is visited once per destination.
    void linkAll();

    // Nested groups can make every destination a member of every group. When more destinations or
    // groups take part than an import can hold, only the links between the records the merge
    // imports are ever used: those are left to parser's merge. Otherwise everything is linked now.
    static void linkOrDefer(std::unique_ptr<NumberedGroups> numbered, Parser& parser);

    void link(const std::unordered_set<const PersonInfo*>& persons,
              const std::unordered_set<const GroupInfo*>& groups) override;

private:
    struct Node {
        GroupInfo* group;
        std::uint32_t groupId;  // dense number of the group: two numbers may name one group
        std::vector<std::int32_t> parentNumbers;
        std::vector<std::uint32_t> parents;  // nodes of the registered parent numbers, in order
    };
    // A list may name groups on hundreds of thousands of lines: the numbers of all of them share
    // one vector.
    struct Pending {
        PersonInfo* person;
        std::uint32_t begin;  // its numbers are pendingNumbers_[begin, end)
        std::uint32_t end;
    };

    // Turns numbers into nodes once all registrations are known.
    void resolveNumbers();
    std::vector<std::uint32_t> nodesOf(std::span<const std::int32_t> numbers) const;
    // groups: null for every group, else only those linked.
    void linkOne(PersonInfo& person, const std::vector<std::uint32_t>& start,
                 const std::unordered_set<const GroupInfo*>* groups);
    void linkPending(const std::unordered_set<const PersonInfo*>* persons,
                     const std::unordered_set<const GroupInfo*>* groups);

    std::unordered_map<std::int32_t, std::uint32_t> nodeOfNumber_;
    std::unordered_map<const GroupInfo*, std::uint32_t> groupIds_;
    std::vector<Node> nodes_;
    std::vector<Pending> pending_;
    std::vector<std::int32_t> pendingNumbers_;
    std::optional<MembershipKind> fixedKind_;
    std::vector<std::uint32_t> visitedBy_;  // by group id: the walk that last reached it
    std::uint32_t walk_ = 0;
};
