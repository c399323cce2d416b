// libFuzzer target: the vCard reader on arbitrary bytes in memory, in both languages. Whatever it
// reads, memberships join held records in both directions, and its own export reads back.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <unordered_set>

#include "import/vcard_parser.h"

namespace {

void checkRecords(const Parser& parser) {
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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    for (const wchar_t* language : {L"japanese", L"english"}) {
        VCardParser parser;
        parser.setLanguage(language);
        const int result = parser.parseBytes(bytes);
        if (result < 0 || result > 3) std::abort();
        if (result != 0 && !parser.persons().empty()) std::abort();
        checkRecords(parser);
        if (result != 0 || parser.persons().empty()) continue;

        if (parser.compose() != 0) std::abort();
        VCardParser again;
        again.setLanguage(language);
        if (again.parseBytes(parser.composed()) != 0) std::abort();
        checkRecords(again);
    }
    return 0;
}
