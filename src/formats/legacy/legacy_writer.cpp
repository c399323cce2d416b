// The export side of LegacyParser: the held records become CSV bytes in the ANSI code page.
#include <fstream>

#include "formats/legacy/legacy_columns.h"
#include "formats/legacy/legacy_reader.h"
#include "platform/codepage.h"
#include "platform/utf16.h"

namespace {

std::wstring orNoData(const std::wstring& text) { return text.empty() ? legacy::kNoData : text; }

void pushGroupColumns(Csv::table_t& table, const std::vector<GroupInfo*>& groups, bool withFurigana) {
    std::vector<std::wstring> names;
    std::vector<std::wstring> furiganas;
    for (const GroupInfo* group : groups) {
        names.push_back(group->name());
        furiganas.push_back(orNoData(group->furigana()));
    }
    table.pushCell(legacy::joinGroupList(names));
    if (withFurigana) table.pushCell(legacy::joinGroupList(furiganas));
}

void pushPersonRow(Csv::table_t& table, const PersonInfo& person) {
    const std::wstring company = person.field(2);
    table.pushCell(person.field(0));
    table.pushCell(orNoData(person.field(1)));
    table.pushCell(company);
    table.pushCell(company.empty() ? std::wstring() : orNoData(person.field(3)));
    table.pushCell(person.field(4));
    table.pushCell(person.field(6));
    pushGroupColumns(table, person.groupList(MembershipKind::fax), true);
    table.pushCell(person.field(5));
    table.pushCell(legacy::lineTypeToCsv(person.field(7)));
    table.pushCell(person.field(8));
    pushGroupColumns(table, person.groupList(MembershipKind::mail), false);
    table.pushCell(legacy::flagToCsv(person.field(9)));
    table.pushCell(person.field(10));
    pushGroupColumns(table, person.groupList(MembershipKind::ipfax), false);
    table.pushCell(legacy::protocolToCsv(person.field(11)));
    table.pushCell(person.field(12));
    table.pushCell(legacy::flagToCsv(person.field(13)));
    table.newRow();
}

// A group without fax members has no member row that could define it.
void pushGroupRow(Csv::table_t& table, const GroupInfo& group) {
    for (int column = 0; column < legacy::kColumnCount; ++column) {
        if (column == legacy::FaxGroups) table.pushCell(group.name());
        else if (column == legacy::FaxGroupFuriganas) table.pushCell(orNoData(group.furigana()));
        else table.pushCell({});
    }
    table.newRow();
}

// Encodes piecewise: a single unrepresentable character sends the lossy encoder character by
// character, which must not happen over a whole file.
std::string encodeForExport(const std::wstring& text) {
    constexpr std::size_t kChunk = 4096;
    const std::string& codePage = platform::ansiCodePage();
    std::string bytes;
    bytes.reserve(text.size());
    for (std::size_t start = 0; start < text.size(); start += kChunk)
        bytes += platform::encodeLossy(text.substr(start, kChunk), codePage);
    return bytes;
}

}  // namespace

int LegacyParser::compose() {
    try {
        composed_.clear();
        // Row by row: a full book's rows can list thousands of groups each, and the whole text in
        // wide characters would take several times the file's size.
        Csv::table_t table;
        bool commasRemoved = false;
        const auto flush = [&] {
            composed_ += encodeForExport(table.serialise(Csv::removeCommas, commasRemoved));
            table.clear();
        };
        for (const PersonInfo* person : personList()) {
            pushPersonRow(table, *person);
            flush();
        }
        for (const GroupInfo* group : groupList()) {
            if (!group->memberList(MembershipKind::fax).empty()) continue;
            pushGroupRow(table, *group);
            flush();
        }
        return commasRemoved ? 1 : 0;
    } catch (...) {
        composed_.clear();
        return 2;
    }
}

bool LegacyParser::write(const std::wstring& path) {
    std::ofstream out(platform::toUtf8(path), std::ios::out | std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(composed_.data(), static_cast<std::streamsize>(composed_.size()));
    out.flush();
    return static_cast<bool>(out);
}
