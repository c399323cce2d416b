// libFuzzer target: the CSV tokeniser on arbitrary text, and the legacy reader and composer on
// arbitrary file bytes, in memory. What the reader accepts holds no NUL and must compose.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "formats/common/csv_table.h"
#include "formats/legacy/legacy_reader.h"

namespace {

void tokenise(const std::uint8_t* data, std::size_t size) {
    std::wstring text(data, data + size);
    Csv::table_t table;
    const bool ok = table.parse(text);
    if (!ok && table.rowCount() != 0) std::abort();
    for (std::size_t row = 0; row < table.rowCount(); ++row) {
        const std::size_t columns = table.columns(row);
        if (columns == 0) std::abort();  // a counted row always holds a cell
        for (std::size_t column = 0; column < columns; ++column) (void)table.at(row, column);
    }
    bool flag = false;
    (void)table.serialise(Csv::removeCommas, flag);
}

void parseAndCompose(std::string_view bytes, const wchar_t* language) {
    LegacyParser parser;
    parser.setLanguage(language);
    const int result = parser.parseBytes(bytes);
    if (result < 0 || result > 3) std::abort();
    if (result == 1 && (!parser.persons().empty() || !parser.groups().empty())) std::abort();
    if (result != 0) return;
    for (const PersonInfo* person : parser.persons()) {
        for (int field = 0; field < PersonInfo::kFieldCount; ++field) {
            if (person->field(field).find(L'\0') != std::wstring::npos) std::abort();
        }
    }
    if (parser.compose() == 2) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    tokenise(data, size);
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    parseAndCompose(bytes, L"japanese");
    parseAndCompose(bytes, L"english");
    return 0;
}
