// libFuzzer target: the CSV tokeniser on arbitrary text, and the legacy reader and composer on
// arbitrary file bytes.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "import/csv_table.h"
#include "import/legacy_parser.h"
#include "platform/utf16.h"

namespace {

// Each byte becomes one wide character from 0 to 255. A failed parse must leave no rows, each row
// must hold a cell, every cell is read, and the serialised text is discarded.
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

// One file per process, created by mkstemp and reused for every input; its descriptor is closed
// because fopen reopens the file by path.
const std::string& scratchFile() {
    static const std::string path = [] {
        std::string pattern = "/tmp/zab-csv-fuzz-XXXXXX";
        const int fd = ::mkstemp(pattern.data());
        if (fd >= 0) ::close(fd);
        return pattern;
    }();
    return path;
}

void parseAndCompose(const std::uint8_t* data, std::size_t size, const wchar_t* language) {
    // If the scratch file cannot be opened, the reader is skipped for this input and nothing
    // aborts.
    std::FILE* file = std::fopen(scratchFile().c_str(), "wb");
    if (!file) return;
    std::fwrite(data, 1, size, file);
    std::fclose(file);

    LegacyParser parser;
    parser.setLanguage(language);
    const int result = parser.parse(platform::fromUtf8(scratchFile()));
    // Codes must stay within 0 to 3; code 1 must leave no persons or groups, and a successful
    // parse must not compose to 2.
    if (result < 0 || result > 3) std::abort();
    if (result == 1 && (!parser.persons().empty() || !parser.groups().empty())) std::abort();
    if (result == 0 && parser.compose() == 2) std::abort();
}

}  // namespace

// The same bytes go to the tokeniser and then to the reader in both languages.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    tokenise(data, size);
    parseAndCompose(data, size, L"japanese");
    parseAndCompose(data, size, L"english");
    return 0;
}
