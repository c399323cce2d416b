#include "formats/legacy/legacy_reader.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "formats/import_result.h"
#include "formats/legacy/legacy_columns.h"
#include "formats/common/line_reader.h"

namespace {

// The field texts of one line: the cells as their fields store them. Only four columns are
// spelled differently in the file. anyCell tells whether any of the cells was not empty.
std::array<std::wstring_view, PersonInfo::kFieldCount> fieldsOf(const Csv::table_t& table, bool& anyCell) {
    std::array<std::wstring_view, PersonInfo::kFieldCount> fields;
    anyCell = false;
    for (int column = 0; column < legacy::kColumnCount; ++column) {
        const int field = legacy::fieldOfColumn(column);
        if (field < 0) continue;
        const std::wstring_view cell = table.at(0, column);
        anyCell = anyCell || !cell.empty();
        switch (column) {
        case legacy::LineType: fields[field] = legacy::lineTypeFromCsv(cell); break;
        case legacy::Smtp: fields[field] = legacy::smtpFromCsv(cell); break;
        case legacy::Protocol: fields[field] = legacy::protocolFromCsv(cell); break;
        case legacy::UseDevice: fields[field] = legacy::useDeviceFromCsv(cell); break;
        default: fields[field] = cell; break;
        }
    }
    return fields;
}

// Group names met in the file, each given a number once, with the group a fax group column
// defined under it; and the names each destination gave, by number. A file may repeat long
// group lists on every line, and the memberships are only made once the file is read.
class GroupNames {
public:
    // The number of name; new names get the next one.
    std::uint32_t idOf(std::wstring_view name) {
        if (const auto found = ids_.find(name); found != ids_.end()) return found->second;
        const auto id = static_cast<std::uint32_t>(groups_.size());
        ids_.emplace(std::wstring(name), id);
        groups_.push_back(nullptr);
        return id;
    }
    GroupInfo*& groupOf(std::uint32_t id) { return groups_[id]; }

    void remember(MembershipKind kind, PersonInfo* person, const std::vector<std::uint32_t>& ids) {
        pending_[membershipSlot(kind)].push_back(Entry{person, static_cast<std::uint32_t>(named_.size()),
                                                       static_cast<std::uint32_t>(named_.size() + ids.size())});
        named_.insert(named_.end(), ids.begin(), ids.end());
    }

    // Links each remembered name to the group defined under it: fax first, then mail, then IP fax,
    // destinations in reading order. Names without a group are ignored.
    void resolve() {
        // Distinct names are distinct groups, so a name met twice in one entry is its only
        // duplicate link; entries come in reading order, so a group never sees a person twice.
        std::vector<std::uint32_t> seenIn(groups_.size(), 0);
        std::uint32_t entryNumber = 0;
        for (MembershipKind kind : kMembershipKinds) {
            for (const Entry& entry : pending_[membershipSlot(kind)]) {
                ++entryNumber;
                for (std::uint32_t at = entry.begin; at < entry.end; ++at) {
                    const std::uint32_t id = named_[at];
                    if (seenIn[id] == entryNumber) continue;
                    seenIn[id] = entryNumber;
                    if (GroupInfo* group = groups_[id]) linkNew(kind, *entry.person, *group);
                }
            }
        }
    }

private:
    struct Entry {
        PersonInfo* person;
        std::uint32_t begin;  // its names are named_[begin, end)
        std::uint32_t end;
    };
    // Looked up by view, without copying the name out of the line.
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::wstring_view name) const { return std::hash<std::wstring_view>{}(name); }
    };
    std::unordered_map<std::wstring, std::uint32_t, NameHash, std::equal_to<>> ids_;
    std::vector<GroupInfo*> groups_;
    std::vector<std::uint32_t> named_;
    std::array<std::vector<Entry>, 3> pending_;
};

}  // namespace

int LegacyParser::parseBytes(std::string_view bytes) {
    return readGuarded([&] { return read(bytes); });
}

int LegacyParser::read(std::string_view bytes) {
    LineReader reader = lineReader(bytes);
    std::wstring line;
    LineReader::Status status = reader.next(line);
    if (status == LineReader::Status::End) return ParseEmptyFile;

    GroupNames groupNames;
    Csv::table_t table;
    std::vector<std::wstring_view> names;
    std::vector<std::wstring_view> furiganas;
    std::vector<std::uint32_t> faxIds;
    std::vector<std::uint32_t> ids;
    for (std::int32_t lineNumber = 1; status != LineReader::Status::End; ++lineNumber) {
        if (status != LineReader::Status::Line) return lineFailure(status);

        table.parse(line);
        if (table.columns(0) != legacy::kColumnCount) return ParseIllegalFormat;
        // Every column is there from here on: the cells are read in place.
        bool anyCell = false;
        const auto fields = fieldsOf(table, anyCell);
        // A line whose mapped cells are all empty adds no destination.
        PersonInfo* added = anyCell ? &newPerson(lineNumber, fields) : nullptr;

        legacy::splitGroupList(table.at(0, legacy::FaxGroups), names);
        faxIds.clear();
        for (std::size_t i = 0; i < names.size(); ++i) {
            const std::uint32_t id = groupNames.idOf(names[i]);
            faxIds.push_back(id);
            if (groupNames.groupOf(id)) continue;  // the first definition of a name stays
            legacy::splitGroupList(table.at(0, legacy::FaxGroupFuriganas), furiganas);
            const std::wstring name(names[i]);
            auto group = std::make_shared<GroupInfo>();
            group->index = lineNumber;
            group->setField(0, name);
            if (i < furiganas.size()) group->setField(1, std::wstring(furiganas[i]));
            addGroup(std::move(group));
            groupNames.groupOf(id) = findGroup(name);
        }

        if (added) {
            std::size_t named = faxIds.size();
            if (!faxIds.empty()) groupNames.remember(MembershipKind::fax, added, faxIds);
            for (const auto& [column, kind] : {std::pair{legacy::MailGroups, MembershipKind::mail},
                                               std::pair{legacy::IpFaxGroups, MembershipKind::ipfax}}) {
                legacy::splitGroupList(table.at(0, column), names);
                if (names.empty()) continue;
                ids.clear();
                for (const auto name : names) ids.push_back(groupNames.idOf(name));
                groupNames.remember(kind, added, ids);
                named += ids.size();
            }
            // Room for every group named, so that the links are made without growing the list.
            added->reserveGroups(named);
        }

        status = reader.next(line);
    }

    groupNames.resolve();
    return ParseOk;
}
