#pragma once
// One imported or exported group in neutral form: name, furigana and members per membership kind.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "formats/common/link_list.h"
#include "formats/common/membership_kind.h"

class PersonInfo;

class GroupInfo {
public:
    // Number of the source record where the group first appeared.
    std::int32_t index = 0;

    // Field 0 is the name, 1 the furigana; other numbers read empty and are ignored on writing.
    std::wstring field(int n) const;
    bool setField(int n, std::wstring text);
    const std::wstring& name() const { return name_; }
    const std::wstring& furigana() const { return furigana_; }

    std::vector<PersonInfo*> members(MembershipKind kind) const;
    const std::vector<PersonInfo*>& memberList(MembershipKind kind) const;
    // False when the person is already in the kind's list.
    bool linkMember(MembershipKind kind, PersonInfo* person);
    // Appends a person the caller knows is not in the kind's list yet.
    void appendMember(MembershipKind kind, PersonInfo* person);

private:
    std::wstring name_;
    std::wstring furigana_;
    std::array<LinkList<PersonInfo>, 3> members_;
};

// Links person and group in both directions for one kind.
void linkBoth(MembershipKind kind, PersonInfo& person, GroupInfo& group);
// The same for a pair the caller knows is not linked yet as that kind.
void linkNew(MembershipKind kind, PersonInfo& person, GroupInfo& group);
