// Throughput of the CSV tokeniser and the cost of a whole legacy import (parse and merge) of
// 200 000 lines naming 2000 groups.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "addressbook/book.h"
#include "addressbook/create_book.h"
#include "formats/common/csv_table.h"
#include "formats/legacy/legacy_reader.h"
#include "formats/parser_driver.h"
#include "platform/utf16.h"

#include "legacy_lines.h"

namespace {

// The tokeniser benchmarks use a quarter of these lines, 50,000. Group names are numbered modulo
// kGroups.
constexpr int kLines = 200000;
constexpr int kGroups = 2000;

// Writes the file once per process into a fresh mkdtemp folder and aborts if the folder cannot be
// made. Later calls return the same path.
const std::string& legacyFile() {
    static const std::string path = [] {
        std::string folder = (std::filesystem::temp_directory_path() / "zab-bench-XXXXXX").string();
        if (!::mkdtemp(folder.data())) std::abort();
        const std::string file = folder + "/legacy.csv";
        // Binary mode writes each line's newline unchanged, so the file size equals the number of
        // bytes generated.
        std::ofstream out(file, std::ios::binary);
        for (int i = 0; i < kLines; ++i) out << legacyLine(i, kGroups);
        std::atexit([] { std::filesystem::remove_all(std::filesystem::path(legacyFile()).parent_path()); });
        return file;
    }();
    return path;
}

void BM_TokeniseWholeText(benchmark::State& state) {
    std::string narrow;
    for (int i = 0; i < kLines / 4; ++i) narrow += legacyLine(i, kGroups);
    // The generated lines are ASCII, so widening byte by byte gives the same text, with one wide
    // character per byte counted below.
    const std::wstring text(narrow.begin(), narrow.end());
    // One table is reused across iterations. After the loop, its row count is the count from the
    // last parse.
    Csv::table_t table;
    for (auto _ : state) {
        benchmark::DoNotOptimize(table.parse(text));
        // Forces the parse's writes to memory to count as observed, so they are not elided.
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(narrow.size()));
    state.counters["rows"] = static_cast<double>(table.rowCount());
}
BENCHMARK(BM_TokeniseWholeText)->Unit(benchmark::kMillisecond);

void BM_TokeniseLineByLine(benchmark::State& state) {
    std::vector<std::wstring> lines;
    std::size_t bytes = 0;
    for (int i = 0; i < kLines / 4; ++i) {
        std::string line = legacyLine(i, kGroups);
        // Drops the trailing newline so each call sees one bare line. The + 1 below adds it back
        // to the byte count, so both tokeniser benchmarks report throughput over the same bytes.
        line.pop_back();
        bytes += line.size() + 1;
        lines.emplace_back(line.begin(), line.end());
    }
    Csv::table_t table;
    for (auto _ : state) {
        for (const auto& line : lines) benchmark::DoNotOptimize(table.parse(line));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes));
}
BENCHMARK(BM_TokeniseLineByLine)->Unit(benchmark::kMillisecond);

void BM_LegacyParse(benchmark::State& state) {
    const std::wstring path = platform::fromUtf8(legacyFile());
    const auto bytes = std::filesystem::file_size(legacyFile());
    for (auto _ : state) {
        // A fresh parser is made each iteration, and its language is set before parse. The groups
        // counter keeps the last iteration's value.
        LegacyParser parser;
        parser.setLanguage(L"english");
        if (parser.parse(path) != 0) state.SkipWithError("parse failed");
        state.counters["groups"] = static_cast<double>(parser.groups().size());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes));
}
// Three fixed iterations, since each one reads the whole 200,000-line file.
BENCHMARK(BM_LegacyParse)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_WholeImport(benchmark::State& state) {
    const std::wstring path = platform::fromUtf8(legacyFile());
    const std::wstring bookPath = platform::fromUtf8(legacyFile() + ".zab");
    for (auto _ : state) {
        auto parser = std::make_unique<LegacyParser>();
        parser->setLanguage(L"english");
        // The driver takes ownership of the parser. Parse runs first, then merge fills a new,
        // empty book created at bookPath.
        ParserDriver driver(std::move(parser));
        if (driver.parse(path) != 0) state.SkipWithError("parse failed");
        auto book = addressbook::createBook(true, false, bookPath);
        // merge returns the problems it met. Their count is reported as errors, next to the number
        // of persons and groups the book ended with.
        const auto errors = driver.merge(*book);
        state.counters["persons"] = static_cast<double>(book->persons().count());
        state.counters["groups"] = static_cast<double>(book->groups().count());
        state.counters["errors"] = static_cast<double>(errors.size());
    }
}
BENCHMARK(BM_WholeImport)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
