/*
 * Reads a legacy list file with a fixed column count, one destination per line, decoding lines in
 * the input code page. Each line's mapped columns become the fields of a destination, some through
 * per-column converters; a line with no text in any mapped column adds none. Group names in the
 * fax group column create groups, with readings taken by position from a second column. Names from
 * the fax, mail and IP fax group columns are kept in a PendingMemberships and linked only after
 * the whole file is read, so a line may name a group created further down.
 */
#include "import/legacy_parser.h"

#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "import/import_result.h"
#include "import/legacy_columns.h"
#include "import/line_reader.h"

namespace {

std::wstring convertCell(int column, const std::wstring& cell) {
    switch (column) {
    case legacy::LineType: return legacy::lineTypeFromCsv(cell);
    case legacy::Smtp: return legacy::smtpFromCsv(cell);
    case legacy::Protocol: return legacy::protocolFromCsv(cell);
    case legacy::UseDevice: return legacy::useDeviceFromCsv(cell);
    default: return cell;
    }
}

// Group names a destination named, kept as numbers into one table of distinct names: a file may
// repeat long group lists on every line, and the groups are only known once the file is read.
class PendingMemberships {
public:
    // Each distinct name gets the next id on first sight; names_ points at the map's own key,
    // which unordered_map keeps in place across rehashing.
    void remember(MembershipKind kind, PersonInfo* person, const std::vector<std::wstring>& names) {
        Entry entry{person, {}};
        entry.names.reserve(names.size());
        for (const auto& name : names) {
            auto [it, added] = ids_.try_emplace(name, static_cast<std::uint32_t>(names_.size()));
            if (added) names_.push_back(&it->first);
            entry.names.push_back(it->second);
        }
        byKind_[membershipSlot(kind)].push_back(std::move(entry));
    }

    // Links each remembered name to the held group of that name: fax first, then mail, then IP
    // fax, destinations in reading order. Names without a group are ignored.
    void resolve(const Parser& parser) {
        // Each distinct name is looked up once, however many destinations name it.
        std::vector<GroupInfo*> groupOfName(names_.size());
        for (std::size_t i = 0; i < names_.size(); ++i) groupOfName[i] = parser.findGroup(*names_[i]);
        for (MembershipKind kind : kMembershipKinds) {
            for (const Entry& entry : byKind_[membershipSlot(kind)]) {
                for (std::uint32_t id : entry.names) {
                    if (GroupInfo* group = groupOfName[id]) linkBoth(kind, *entry.person, *group);
                }
            }
        }
    }

private:
    struct Entry {
        PersonInfo* person;
        std::vector<std::uint32_t> names;
    };
    std::unordered_map<std::wstring, std::uint32_t> ids_;
    std::vector<const std::wstring*> names_;
    std::array<std::vector<Entry>, 3> byKind_;
};

}  // namespace

int LegacyParser::parse(const std::wstring& path) {
    return readGuarded([&] { return parseFile(path); });
}

int LegacyParser::parseFile(const std::wstring& path) {
    LineReader reader(inputCodePage());
    if (!reader.open(path)) return ParseCannotOpen;

    std::wstring line;
    LineReader::Status status = reader.next(line);
    if (status == LineReader::Status::End) return ParseEmptyFile;

    PendingMemberships memberships;
    Csv::table_t table;
    for (std::int32_t lineNumber = 1; status != LineReader::Status::End; ++lineNumber) {
        if (status == LineReader::Status::Failed) return ParseCannotOpen;
        if (status == LineReader::Status::Undecodable) return ParseIllegalFormat;

        table.parse(line);
        // Every line must have exactly the legacy column count; an empty line parses to no row,
        // and columns(0) then throws std::out_of_range.
        if (table.columns(0) != legacy::kColumnCount) return ParseIllegalFormat;

        auto person = std::make_shared<PersonInfo>();
        bool anyValue = false;
        for (int column = 0; column < legacy::kColumnCount; ++column) {
            const int field = legacy::fieldOfColumn(column);
            if (field < 0) continue;
            const std::wstring text = cell(table, 0, column);
            // Tested before conversion, so a converter's output does not decide whether the line
            // counts.
            anyValue = anyValue || !text.empty();
            person->setField(field, convertCell(column, text));
        }
        person->index = lineNumber;
        PersonInfo* added = nullptr;
        // The index is set even when the record is dropped, and such a line still creates its
        // groups below.
        if (anyValue) {
            added = person.get();
            addPerson(std::move(person));
        }

        const std::vector<std::wstring> faxGroups = legacy::splitGroupList(cell(table, 0, legacy::FaxGroups));
        if (!faxGroups.empty()) {
            // The i-th reading belongs to the i-th name; names beyond the readings get none.
            const auto furiganas = legacy::splitGroupList(cell(table, 0, legacy::FaxGroupFuriganas));
            for (std::size_t i = 0; i < faxGroups.size(); ++i) {
                if (findGroup(faxGroups[i])) continue;  // addGroup would discard it anyway
                auto group = std::make_shared<GroupInfo>();
                group->index = lineNumber;
                group->setField(0, faxGroups[i]);
                if (i < furiganas.size()) group->setField(1, furiganas[i]);
                addGroup(std::move(group));
            }
        }

        // Mail and IP fax names create no group; they link only to groups that some line's fax
        // group column created.
        if (added) {
            if (!faxGroups.empty()) memberships.remember(MembershipKind::fax, added, faxGroups);
            const auto mailGroups = legacy::splitGroupList(cell(table, 0, legacy::MailGroups));
            if (!mailGroups.empty()) memberships.remember(MembershipKind::mail, added, mailGroups);
            const auto ipFaxGroups = legacy::splitGroupList(cell(table, 0, legacy::IpFaxGroups));
            if (!ipFaxGroups.empty()) memberships.remember(MembershipKind::ipfax, added, ipFaxGroups);
        }

        status = reader.next(line);
    }

    memberships.resolve(*this);
    return ParseOk;
}
