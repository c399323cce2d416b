/*
 * Holds a group's name and furigana as numbered fields, and one LinkList of persons for each
 * membership kind, chosen by membershipSlot. linkBoth and linkNew update the person's side first,
 * then the group's, keeping both directions in step for one kind.
 */
#include "formats/common/group_info.h"

#include "formats/common/person_info.h"

std::wstring GroupInfo::field(int n) const {
    if (n == 0) return name_;
    if (n == 1) return furigana_;
    return {};
}

bool GroupInfo::setField(int n, std::wstring text) {
    if (n == 0) name_ = std::move(text);
    if (n == 1) furigana_ = std::move(text);
    // Reports success for every n, even numbers that were ignored.
    return true;
}

// Returns a copy of the kind's list, unlike memberList.
std::vector<PersonInfo*> GroupInfo::members(MembershipKind kind) const { return memberList(kind); }

const std::vector<PersonInfo*>& GroupInfo::memberList(MembershipKind kind) const {
    return members_[membershipSlot(kind)].items();
}

bool GroupInfo::linkMember(MembershipKind kind, PersonInfo* person) { return members_[membershipSlot(kind)].add(person); }

void GroupInfo::appendMember(MembershipKind kind, PersonInfo* person) { members_[membershipSlot(kind)].appendNew(person); }

void linkNew(MembershipKind kind, PersonInfo& person, GroupInfo& group) {
    person.appendGroup(kind, &group);
    group.appendMember(kind, &person);
}

void linkBoth(MembershipKind kind, PersonInfo& person, GroupInfo& group) {
    person.linkGroup(kind, &group);
    group.linkMember(kind, &person);
}
