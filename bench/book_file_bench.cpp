// Loading and saving a book at the dialogs' limits: 2000 destinations with all four addresses and
// 2000 groups of 2000 members each. The file size is reported as the counter "file_bytes".
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "addressbook/address.h"
#include "addressbook/create_book.h"
#include "addressbook/editable_group.h"
#include "addressbook/editable_person.h"
#include "addressbook/file/book_file.h"
#include "addressbook/impl/book.h"
#include "platform/utf16.h"

namespace {

using namespace addressbook;

constexpr int kDestinations = 2000;
constexpr int kGroups = 2000;
constexpr int kMembers = 2000;

// Makes one folder per process on the first call. mkdtemp rewrites the XXXXXX in the pattern in
// place, and the process aborts if it fails, because no benchmark here can run without the folder.
std::string scratchFolder() {
    static const std::string folder = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "zab-bench-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) std::abort();
        return pattern;
    }();
    return folder;
}

// Joins the file name under the scratch folder and converts the UTF-8 path to the wide string that
// the book and file functions take.
std::wstring benchPath(const char* name) { return platform::fromUtf8(scratchFolder() + "/" + name); }

std::shared_ptr<impl::Book> fullBook() {
    // Built once in a static initialiser and shared by both benchmarks, so neither one times the
    // construction. Any refused value or refused add aborts the process instead of measuring a
    // partial book.
    static const std::shared_ptr<impl::Book> book = [] {
        auto made = std::dynamic_pointer_cast<impl::Book>(createBook(true, false, benchPath("full.zab")));
        made->setName(L"Bench");
        for (int i = 0; i < kDestinations; ++i) {
            const std::wstring n = std::to_wstring(i);
            auto person = made->createPerson();
            const bool ok = person->setAll(PersonValues()
                                               .add(0, L"Destination " + n)
                                               .add(2, L"Company " + n)
                                               .add(401, L"on")
                                               .add(100, L"03-" + std::to_wstring(100000 + i))
                                               .add(200, L"d" + n + L"@example.com")
                                               .add(300, L"host" + n + L".example.com")
                                               .add(400, std::to_wstring(1 + i)));
            if (!ok || !made->addPerson(person)) std::abort();
        }
        // Copies the book's addresses into a vector so that the member loop can pick them by
        // index.
        std::vector<Address*> addresses;
        for (Address* address : made->addresses()) addresses.push_back(address);
        for (int g = 0; g < kGroups; ++g) {
            auto group = made->createGroup();
            if (group->set(1000, L"Group " + std::to_wstring(g)) != 0) std::abort();
            for (int m = 0; m < kMembers; ++m) {
                // Each group starts seven addresses further along. For group 3 and member 5 the
                // index is 26 modulo the address count, so the groups differ in order as well as
                // in their first member.
                Address* address = addresses[(static_cast<std::size_t>(g) * 7 + m) % addresses.size()];
                // One member in five (m = 0, 5, 10 and so on) is added with type 200, and the rest
                // with type 0.
                group->addMember(address, m % 5 == 0 ? 200 : 0);  // some fax numbers used as mail
            }
            if (!made->addGroup(group)) std::abort();
        }
        return made;
    }();
    return book;
}

void BM_SaveFullBook(benchmark::State& state) {
    auto book = fullBook();
    const std::wstring path = benchPath("saved.zab");
    for (auto _ : state) {
        // Every iteration writes the same book over saved.zab. A nonzero return marks the run as
        // failed instead of aborting it.
        if (file::save(*book, path) != 0) state.SkipWithError("save failed");
    }
    // The size is read once after the loop, from the last save.
    state.counters["file_bytes"] = static_cast<double>(std::filesystem::file_size(platform::toUtf8(path)));
}
// Iterations(5) fixes the count at five instead of letting the library grow it until the timing
// settles.
BENCHMARK(BM_SaveFullBook)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_LoadFullBook(benchmark::State& state) {
    const std::wstring path = benchPath("loaded.zab");
    // Saved once, untimed, to its own file, so this benchmark does not depend on BM_SaveFullBook
    // having run.
    if (file::save(*fullBook(), path) != 0) state.SkipWithError("save failed");
    for (auto _ : state) {
        // A fresh book is made each iteration, so every load starts from an empty book.
        auto book = std::dynamic_pointer_cast<impl::Book>(createBook(true, false, path));
        if (file::load(*book, path) != 0) state.SkipWithError("load failed");
        // Reading the group count keeps the loaded result observed, so the load cannot be
        // optimised away.
        benchmark::DoNotOptimize(book->groups().count());
        state.PauseTiming();
        book.reset();  // tearing the book down is not part of loading it
        state.ResumeTiming();
    }
    state.counters["file_bytes"] = static_cast<double>(std::filesystem::file_size(platform::toUtf8(path)));
}
BENCHMARK(BM_LoadFullBook)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
