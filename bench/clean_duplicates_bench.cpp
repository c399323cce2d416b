// Finding duplicates in a book at the dialogs' limit (2000 destinations), side by side with one
// load of the same book: the finder must cost well under a load.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "addressbook/create_book.h"
#include "addressbook/editable_person.h"
#include "addressbook/file/book_file.h"
#include "addressbook/impl/book.h"
#include "clean/duplicates.h"
#include "platform/utf16.h"

namespace {

using namespace addressbook;

constexpr int kDestinations = 2000;

std::wstring bookPath() {
    static const std::wstring path = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "zab-bench-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) std::abort();
        return platform::fromUtf8(pattern + "/full.zab");
    }();
    return path;
}

// Every tenth destination repeats an earlier one: its fax, its mail in capitals, or its name in
// another case and spacing, so the finder has sets to build as well as keys to hash.
void writeBook() {
    static const bool written = [] {
        auto book = std::dynamic_pointer_cast<impl::Book>(createBook(true, false, bookPath()));
        for (int i = 0; i < kDestinations; ++i) {
            const int twin = i % 10 == 9 ? i - 5 : i;
            const std::wstring n = std::to_wstring(twin);
            PersonValues values;
            values.add(0, i % 30 == 9 ? L"DESTINATION  " + n : L"Destination " + n + (twin == i ? L"" : L" (old)"));
            values.add(2, L"Company " + n);
            values.add(100, L"03-" + std::to_wstring(100000 + (i % 30 == 19 ? twin : i)));
            values.add(200, (i % 30 == 29 ? L"D" : L"d") + std::to_wstring(i % 30 == 29 ? twin : i) + L"@example.com");
            auto person = book->createPerson();
            if (!person->setAll(values) || !book->addPerson(person)) std::abort();
        }
        if (file::save(*book, bookPath()) != 0) std::abort();
        return true;
    }();
    (void)written;
}

void BM_LoadBook(benchmark::State& state) {
    writeBook();
    for (auto _ : state) {
        auto book = std::dynamic_pointer_cast<impl::Book>(createBook(true, false, bookPath()));
        if (file::load(*book, bookPath()) != 0) state.SkipWithError("load failed");
        benchmark::DoNotOptimize(book);
    }
}
BENCHMARK(BM_LoadBook)->Unit(benchmark::kMillisecond);

void BM_FindDuplicates(benchmark::State& state) {
    writeBook();
    auto book = std::dynamic_pointer_cast<impl::Book>(createBook(true, false, bookPath()));
    if (file::load(*book, bookPath()) != 0) std::abort();
    std::size_t sets = 0;
    for (auto _ : state) {
        const auto found = clean::findDuplicates(*book);
        sets = found.size();
        benchmark::DoNotOptimize(found.data());
    }
    state.counters["sets"] = static_cast<double>(sets);
}
BENCHMARK(BM_FindDuplicates)->Unit(benchmark::kMillisecond);

}  // namespace
