#pragma once

// How a destination belongs to a group.
enum class MembershipKind : int {
    fax = 0,
    mail = 1,
    ipfax = 2,
};

inline constexpr MembershipKind kMembershipKinds[] = {MembershipKind::fax, MembershipKind::mail, MembershipKind::ipfax};

// The list slot of a kind: any value other than mail and IP fax selects the fax list.
inline int membershipSlot(MembershipKind kind) {
    return kind == MembershipKind::mail ? 1 : kind == MembershipKind::ipfax ? 2 : 0;
}
