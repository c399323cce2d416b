#pragma once
// Rewrites only what an address book owns of a card and keeps every other content line byte for
// byte: a card shared with other programs carries phones, postal addresses, notes and photos the
// book has no field for, and an upload from the book must not lose them.
#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "formats/common/fax_number_normalize.h"

namespace vcard {

// What the book holds of one card.
struct OwnedValues {
    bool group = false;
    // A destination's fields in record order (name, reading, company, ..., use-device flag).
    std::array<std::wstring, 14> person;
    std::wstring groupName;
    std::wstring groupReading;
    // A group's members: the member card's UID without "urn:uuid:", and the kind parameter
    // ("mail", "ipfax", or empty for the kind a reader takes anyway).
    std::vector<std::pair<std::wstring, std::string>> members;
};

struct PatchOptions {
    FaxNumberStyle faxStyle;
    // Whether a MEMBER naming this UID (without "urn:uuid:", lower case) is one the book manages;
    // a group keeps the members it does not.
    std::function<bool(const std::wstring& uid)> managedMember;
};

// The card with the values that differ between before (what a reader takes from card) and after
// rewritten. New lines go right after VERSION, so that a reader meets them first.
std::string patchCard(std::string_view card, const OwnedValues& before, const OwnedValues& after,
                      const PatchOptions& options);

// A new card holding nothing but its UID (and KIND:group for a group), ready for patchCard.
std::string emptyCard(const std::wstring& uid, bool group);

}  // namespace vcard
