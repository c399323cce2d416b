// The mail-client CSV reader against the legacy reader on files of the same size, side by side:
// an Outlook-shaped export (UTF-8 with a mark, quoted cells, 14 columns) and a legacy list of
// 18 columns, each about 20 MB. Also the reader on UTF-16 and on a file in the code page.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "formats/legacy/legacy_reader.h"
#include "formats/mailcsv/mailcsv_reader.h"
#include "platform/codepage.h"
#include "platform/utf16.h"

#include "legacy_lines.h"

namespace {

// 20u << 20 is 20 × 1,048,576 = 20,971,520 bytes. Each generating loop stops on the first line
// that reaches this size, so each file ends slightly past it.
constexpr std::size_t kTargetBytes = 20u << 20;
constexpr int kGroups = 2000;

// Fourteen column names ending in CRLF, matching the fourteen cells that outlookLine writes.
const char* kOutlookHeader =
    "Title,First Name,Middle Name,Last Name,Company,Department,Business Fax,Home Fax,Other Fax,"
    "E-mail Address,E-mail Type,E-mail 2 Address,Categories,Notes\r\n";

// For i = 2, the line has middle name 2, fax +81 3-1234-1002 and categories Group2;Group17 (2 × 7
// + 3). The company is quoted because it contains a comma, and the doubled quotes in the last cell
// read back as Met at the "fair".
std::string outlookLine(int i) {
    const std::string n = std::to_string(i);
    const std::string g1 = "Group" + std::to_string(i % kGroups);
    const std::string g2 = "Group" + std::to_string((i * 7 + 3) % kGroups);
    return ",Name," + n + ",Person,\"Company, Ltd " + n + "\",Sales,+81 3-1234-" + std::to_string(1000 + i % 9000) +
           ",,,user" + n + "@example.com,SMTP,," + g1 + ";" + g2 + ",\"Met at the \"\"fair\"\"\"\r\n";
}

// Paths of the four generated files, plus the byte counts of the two UTF-8 ones.
struct Files {
    std::string folder, legacy, outlook, outlookUtf16, outlookCp1252;
    std::size_t legacyBytes = 0, outlookBytes = 0;
};

const Files& files() {
    static const Files made = [] {
        Files f;
        f.folder = (std::filesystem::temp_directory_path() / "zab-mailcsv-bench-XXXXXX").string();
        if (!::mkdtemp(f.folder.data())) std::abort();
        f.legacy = f.folder + "/legacy.csv";
        f.outlook = f.folder + "/outlook.csv";
        f.outlookUtf16 = f.folder + "/outlook16.csv";
        f.outlookCp1252 = f.folder + "/outlook1252.csv";
        // The Outlook text begins with the three-byte UTF-8 byte order mark, followed by the
        // header.
        std::string legacy, outlook = "\xEF\xBB\xBF" + std::string(kOutlookHeader);
        for (int i = 0; legacy.size() < kTargetBytes; ++i) legacy += legacyLine(i, kGroups);
        for (int i = 0; outlook.size() < kTargetBytes; ++i) outlook += outlookLine(i);
        std::ofstream(f.legacy, std::ios::binary) << legacy;
        std::ofstream(f.outlook, std::ios::binary) << outlook;
        // substr(3) strips that mark before conversion. The appended row containing é puts a
        // character outside ASCII into the UTF-16 and code page files.
        const std::wstring text = platform::fromUtf8(outlook.substr(3)) + L"caf\u00e9\r\n";
        // FF FE marks little-endian UTF-16, and the text that follows is encoded the same way.
        std::ofstream(f.outlookUtf16, std::ios::binary) << "\xFF\xFE" << platform::toUtf16le(text);
        std::ofstream(f.outlookCp1252, std::ios::binary) << platform::encode(text, "CP1252").value();
        f.legacyBytes = legacy.size();
        // outlookBytes includes the mark. readMailCsv takes its sizes from the files instead, so
        // the UTF-16 file counts at its own, larger size.
        f.outlookBytes = outlook.size();
        std::atexit([] { std::filesystem::remove_all(files().folder); });
        return f;
    }();
    return made;
}

void BM_LegacyReader(benchmark::State& state) {
    const std::wstring path = platform::fromUtf8(files().legacy);
    for (auto _ : state) {
        LegacyParser parser;
        parser.setLanguage(L"english");
        if (parser.parse(path) != 0) state.SkipWithError("parse failed");
        state.counters["persons"] = static_cast<double>(parser.persons().size());
    }
    // legacyBytes equals the file's size because the text was written in binary mode.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * files().legacyBytes));
}
BENCHMARK(BM_LegacyReader)->Unit(benchmark::kMillisecond)->Iterations(3);

// Shared body of the three reader benchmarks. Each iteration uses a fresh parser, and the counters
// keep the last iteration's values.
void readMailCsv(benchmark::State& state, const std::string& file) {
    const std::wstring path = platform::fromUtf8(file);
    const auto bytes = std::filesystem::file_size(file);
    for (auto _ : state) {
        MailCsvParser parser;
        parser.setLanguage(L"english");
        if (parser.parse(path) != 0) state.SkipWithError("parse failed");
        state.counters["persons"] = static_cast<double>(parser.persons().size());
        state.counters["groups"] = static_cast<double>(parser.groups().size());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}

void BM_MailCsvReaderUtf8(benchmark::State& state) { readMailCsv(state, files().outlook); }
BENCHMARK(BM_MailCsvReaderUtf8)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_MailCsvReaderUtf16(benchmark::State& state) { readMailCsv(state, files().outlookUtf16); }
BENCHMARK(BM_MailCsvReaderUtf16)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_MailCsvReaderCodePage(benchmark::State& state) { readMailCsv(state, files().outlookCp1252); }
BENCHMARK(BM_MailCsvReaderCodePage)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
