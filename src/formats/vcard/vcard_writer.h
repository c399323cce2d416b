#pragma once
// Records as vCard 4.0 text: group cards first, so that a reader meets each group before the
// cards that join it, then one card per destination.
#include <string>
#include <vector>

#include "formats/common/group_info.h"
#include "formats/common/person_info.h"

namespace vcard {

// A fax number as a tel: URI, every character outside the URI's plain set escaped.
std::string telUri(const std::wstring& number);

std::string composeVCards(const std::vector<PersonInfo*>& persons, const std::vector<GroupInfo*>& groups);

// Appends one content line, folded so that no line exceeds 75 octets without its CR LF and no
// UTF-8 character is split.
void appendFolded(std::string& out, std::string_view line);

}  // namespace vcard
