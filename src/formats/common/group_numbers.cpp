/*
 * Collects numbered group registrations and the group numbers each destination names while a file
 * is read, then turns them into memberships. Numbers map to nodes, and groups get dense ids so
 * visitedBy_ can be a plain vector. Each destination is linked by a depth-first walk from its
 * named groups up through their parents, with visited groups stamped with the walk's number.
 * Linking happens at once through linkAll, or later when the parser calls link with the persons
 * and groups the merge imports.
 */
#include "formats/common/group_numbers.h"

#include <cstdint>
#include <stdexcept>
#include <utility>

#include "formats/import_result.h"

std::optional<MembershipKind> membershipKindOf(const PersonInfo& person) {
    // Checked in this order, so the first non-empty field of the three decides the kind.
    if (!person.fieldIsEmpty(10)) return MembershipKind::ipfax;
    if (!person.fieldIsEmpty(6)) return MembershipKind::fax;
    if (!person.fieldIsEmpty(8)) return MembershipKind::mail;
    return std::nullopt;
}

void NumberedGroups::registerGroup(std::int32_t number, GroupInfo* group, std::vector<std::int32_t> parents) {
    if (!group) return;
    // The node index is nodes_.size() before the push below. A number seen before keeps its first
    // node.
    const auto [it, added] = nodeOfNumber_.try_emplace(number, static_cast<std::uint32_t>(nodes_.size()));
    if (!added) return;
    // A group registered under two numbers gets one id, so a walk that reaches it through either
    // number links it once.
    const auto [id, newGroup] = groupIds_.try_emplace(group, static_cast<std::uint32_t>(groupIds_.size()));
    nodes_.push_back(Node{group, id->second, std::move(parents), {}});
}

void NumberedGroups::rememberMember(PersonInfo* person, const std::vector<std::int32_t>& numbers) {
    if (!person || numbers.empty()) return;
    // begin and end are stored as 32-bit offsets, so the total count must stay representable.
    if (pendingNumbers_.size() + numbers.size() > UINT32_MAX) throw std::length_error("NumberedGroups: too many numbers");
    const auto begin = static_cast<std::uint32_t>(pendingNumbers_.size());
    pendingNumbers_.insert(pendingNumbers_.end(), numbers.begin(), numbers.end());
    pending_.push_back(Pending{person, begin, static_cast<std::uint32_t>(pendingNumbers_.size())});
}

void NumberedGroups::linkAll() { linkPending(nullptr, nullptr); }

void NumberedGroups::linkOrDefer(std::unique_ptr<NumberedGroups> numbered, Parser& parser) {
    if (numbered->pending_.size() <= static_cast<std::size_t>(kMaxImportedDestinations) &&
        numbered->groupIds_.size() <= static_cast<std::size_t>(kMaxImportedGroups)) {
        numbered->linkAll();
    } else {
        parser.deferLinks(std::move(numbered));
    }
}

void NumberedGroups::link(const std::unordered_set<const PersonInfo*>& persons,
                          const std::unordered_set<const GroupInfo*>& groups) {
    linkPending(&persons, &groups);
}

std::vector<std::uint32_t> NumberedGroups::nodesOf(std::span<const std::int32_t> numbers) const {
    std::vector<std::uint32_t> nodes;
    nodes.reserve(numbers.size());
    for (const std::int32_t number : numbers) {
        if (const auto found = nodeOfNumber_.find(number); found != nodeOfNumber_.end()) nodes.push_back(found->second);
    }
    return nodes;
}

void NumberedGroups::resolveNumbers() {
    for (Node& node : nodes_) {
        node.parents = nodesOf(node.parentNumbers);
        node.parentNumbers = {};
    }
    // Walks are numbered from 1, so 0 marks a group not yet reached by any walk.
    visitedBy_.assign(groupIds_.size(), 0);
    walk_ = 0;
}

void NumberedGroups::linkPending(const std::unordered_set<const PersonInfo*>* persons,
                                 const std::unordered_set<const GroupInfo*>* groups) {
    resolveNumbers();
    for (const Pending& entry : pending_) {
        if (persons && !persons->count(entry.person)) continue;
        const std::span<const std::int32_t> numbers(pendingNumbers_.data() + entry.begin, entry.end - entry.begin);
        linkOne(*entry.person, nodesOf(numbers), groups);
    }
    // The remembered destinations are dropped once linked.
    pending_ = {};
    pendingNumbers_ = {};
}

void NumberedGroups::linkOne(PersonInfo& person, const std::vector<std::uint32_t>& start,
                             const std::unordered_set<const GroupInfo*>* groups) {
    const auto kind = fixedKind_ ? fixedKind_ : membershipKindOf(person);
    if (!kind) return;
    // A fresh stamp per destination makes the groups of earlier walks count as unvisited, without
    // clearing visitedBy_.
    ++walk_;
    // Depth first, in the order the numbers are listed, with an explicit stack: a chain of groups
    // in a file can be far deeper than the call stack allows.
    struct Frame {
        const std::vector<std::uint32_t>* nodes;
        std::size_t next;
    };
    std::vector<Frame> stack{{&start, 0}};
    while (!stack.empty()) {
        Frame& frame = stack.back();
        if (frame.next == frame.nodes->size()) {
            stack.pop_back();
            continue;
        }
        // The node is read and next advanced before the push below, which can reallocate the stack
        // and leave frame dangling.
        const Node& node = nodes_[(*frame.nodes)[frame.next++]];
        // This check also ends cycles. If group 5's parent is 7 and 7's parent is 5, both are
        // linked once and the walk stops at the second visit to 5.
        if (visitedBy_[node.groupId] == walk_) continue;
        visitedBy_[node.groupId] = walk_;
        // Each group is reached once per destination, so the pair is never linked yet.
        if (!groups || groups->count(node.group)) linkNew(*kind, person, *node.group);
        // Parents are walked even when the group itself is filtered out, so groups above it can
        // still be linked.
        if (!node.parents.empty()) stack.push_back(Frame{&node.parents, 0});
    }
}
