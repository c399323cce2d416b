// vCard import against the legacy import, side by side on files of the same size: 100 000 cards
// (about 20 MB) and a legacy CSV file as large. Reports the time ratio and the memory the import
// peaks at and keeps (the records), and the time to pass over a card with a 10 MB photo.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "formats/legacy/legacy_reader.h"
#include "formats/vcard/vcard_reader.h"
#include "platform/utf16.h"

namespace {

// Card count for the comparison file; the legacy file is grown to match the vCard file's byte
// size, not this count.
constexpr int kCards = 100000;

// Creates a private temporary folder on first call (mkdtemp fills in the XXXXXX) and aborts if it
// cannot; removal of the folder with all its contents is registered for exit, and later calls
// return the same path.
const std::string& folder() {
    static const std::string path = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "zab-vcard-bench-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) std::abort();
        std::atexit([] { std::filesystem::remove_all(folder()); });
        return pattern;
    }();
    return path;
}

// A card as phones and mail clients write them: several numbers, only one of them a fax.
std::string vcardText(int i) {
    // The card number goes into the name, both numbers and the mail, so no two cards carry the
    // same values.
    const std::string n = std::to_string(i);
    return "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Doe" + n + ";John;;;\r\nFN:John Doe" + n +
           "\r\nORG:Example Co.;Sales\r\nTEL;TYPE=WORK,VOICE:+1 555 010 " + n + "\r\nTEL;TYPE=WORK,FAX:+1 555 020 " +
           n + "\r\nEMAIL;TYPE=INTERNET,PREF:john" + n + "@example.com\r\nEND:VCARD\r\n";
}

// One comma-separated legacy row per number; the group field cycles through 50 values, so i = 123
// gives Team23.
std::string legacyLine(int i) {
    const std::string n = std::to_string(i);
    return "John Doe " + n + ",,Example Trading Co.,,Sales,0015550" + n + ",Team" + std::to_string(i % 50) +
           ",,,G3,john" + n + "@example.com,,0,,,,,0\r\n";
}

// Paths of the two generated inputs and the vCard file's size in bytes, which the legacy file is
// grown to reach.
struct Files {
    std::string vcard;
    std::string legacy;
    std::uintmax_t bytes = 0;
};

// Writes both files once, on first use; later calls return the same object.
const Files& files() {
    static const Files made = [] {
        Files f{folder() + "/contacts.vcf", folder() + "/contacts.csv", 0};
        std::ofstream vcard(f.vcard, std::ios::binary);
        for (int i = 0; i < kCards; ++i) vcard << vcardText(i);
        vcard.close();
        f.bytes = std::filesystem::file_size(f.vcard);
        std::ofstream legacy(f.legacy, std::ios::binary);
        std::uintmax_t written = 0;
        // Appends whole lines until the running total reaches the vCard size, so the legacy file
        // ends at most one line longer than the vCard file.
        for (int i = 0; written < f.bytes; ++i) {
            const std::string line = legacyLine(i);
            legacy << line;
            written += line.size();
        }
        return f;
    }();
    return made;
}

// Finds the /proc/self/status line that begins with field and returns its number in kB: atol skips
// the padding after the name and stops at " kB", so "VmRSS:   51200 kB" gives 51200. A missing
// field gives 0.
long statusKiB(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(field, 0) == 0) return std::atol(line.c_str() + std::char_traits<char>::length(field));
    }
    return 0;
}

// Resets the peak resident size, so that the next reading is this import's own peak.
void resetPeak() {
    ::malloc_trim(0);
    // Writing 5 to clear_refs resets the kernel's peak resident size (VmHWM) to the current size;
    // malloc_trim first hands freed heap back, so the baseline starts lower.
    std::ofstream("/proc/self/clear_refs") << "5";
}

// One import's result: wall time, peak growth and growth still held at the end (both in MiB over
// the resident size before the parse), and the number of persons read.
struct Measure {
    double seconds = 0;
    double peakMiB = 0;
    double keptMiB = 0;
    std::size_t records = 0;
};

// Times one parse with a fresh parser and aborts on any nonzero result. The baseline is read after
// the reset, and the parser is still alive when the kept size is read, so kept covers its records.
// A baseline of 51200 KiB with VmHWM at 153600 KiB gives peakMiB 100.
template <typename Format>
Measure importOnce(const std::string& path) {
    resetPeak();
    const long before = statusKiB("VmRSS:");
    Measure m;
    Format parser;
    parser.setLanguage(L"english");
    const auto start = std::chrono::steady_clock::now();
    if (parser.parse(platform::fromUtf8(path)) != 0) std::abort();
    m.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    m.peakMiB = (statusKiB("VmHWM:") - before) / 1024.0;
    m.keptMiB = (statusKiB("VmRSS:") - before) / 1024.0;
    m.records = parser.persons().size();
    return m;
}

void BM_VCardAgainstLegacy(benchmark::State& state) {
    const Files& f = files();
    Measure vcard, legacy;
    // Each iteration imports both files, but only the vCard time is reported as the iteration's
    // time; the counters below hold the last iteration's figures.
    for (auto _ : state) {
        vcard = importOnce<VCardParser>(f.vcard);
        legacy = importOnce<LegacyParser>(f.legacy);
        state.SetIterationTime(vcard.seconds);
    }
    state.counters["file_MB"] = static_cast<double>(f.bytes) / 1e6;
    state.counters["cards"] = static_cast<double>(vcard.records);
    state.counters["csv_lines"] = static_cast<double>(legacy.records);
    state.counters["vcard_s"] = vcard.seconds;
    state.counters["legacy_s"] = legacy.seconds;
    // Above 1 when the vCard import is slower: 1.5 s against 1.0 s gives 1.5.
    state.counters["ratio"] = vcard.seconds / legacy.seconds;
    state.counters["vcard_peak_MiB"] = vcard.peakMiB;
    state.counters["vcard_kept_MiB"] = vcard.keptMiB;
    state.counters["legacy_peak_MiB"] = legacy.peakMiB;
    state.counters["legacy_kept_MiB"] = legacy.keptMiB;
}
BENCHMARK(BM_VCardAgainstLegacy)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_VCardHugePhoto(benchmark::State& state) {
    const std::string path = folder() + "/photo.vcf";
    {
        std::ofstream out(path, std::ios::binary);
        out << "BEGIN:VCARD\r\nVERSION:4.0\r\nFN:Ann\r\nPHOTO:data:image/jpeg;base64,";
        // 10 MiB / 74 gives 141 699 lines of 74 characters; each ends with CRLF and a space, which
        // folds the PHOTO value onto the next line.
        for (int i = 0; i < 10 * 1024 * 1024 / 74; ++i) out << std::string(74, 'Q') << "\r\n ";
        // Ends the value and puts a fax number after the photo, so the parse has to pass the whole
        // photo to reach it.
        out << "QQ\r\nTEL;TYPE=fax:0312\r\nEND:VCARD\r\n";
    }
    Measure m;
    for (auto _ : state) {
        m = importOnce<VCardParser>(path);
        state.SetIterationTime(m.seconds);
    }
    state.counters["file_MB"] = static_cast<double>(std::filesystem::file_size(path)) / 1e6;
    state.counters["peak_MiB"] = m.peakMiB;
    state.counters["kept_MiB"] = m.keptMiB;
}
BENCHMARK(BM_VCardHugePhoto)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
