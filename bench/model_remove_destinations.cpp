// A book at the dialogs' limits: 2000 destinations and 2000 groups of 2000 members each. Measures
// building it and removing every destination, which takes each address out of every group.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "addressbook/editable_person.h"
#include "addressbook/impl/book.h"

namespace {

using namespace addressbook;

constexpr int Destinations = 2000;
constexpr int Groups = 2000;

std::shared_ptr<impl::Book> makeFullBook()
{
    auto book = impl::Book::create(false, false, L"Bench", L"/nonexistent-folder/bench.zab");
    for (int i = 0; i < Destinations; ++i) {
        auto person = book->createPerson();
        person->setAll(PersonValues()
                           .add(0, L"Destination " + std::to_wstring(i))
                           .add(100, L"03-" + std::to_wstring(1000 + i))
                           .add(200, L"d" + std::to_wstring(i) + L"@example.com"));
        book->addPerson(person);
    }
    for (int g = 0; g < Groups; ++g) {
        auto group = book->createGroup();
        group->set(1000, L"Group " + std::to_wstring(g));
        book->addGroup(group);
        // Every member added after a contains, as the group dialog does; every tenth under
        // another type, so that the pool is in play.
        int n = 0;
        for (Person* person : book->persons()) {
            Address* fax = person->address(100).get();
            const int type = (n++ % 10 == 0) ? 200 : 0;
            if (!group->contains(fax, type))
                group->addMember(fax, type);
        }
    }
    return book;
}

void BuildFullBook(benchmark::State& state)
{
    for (auto _ : state) {
        auto book = makeFullBook();
        benchmark::DoNotOptimize(book.get());
        state.PauseTiming();
        book.reset();
        state.ResumeTiming();
    }
}

void RemoveEveryDestination(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto book = makeFullBook();
        state.ResumeTiming();
        while (book->persons().count() > 0)
            book->removePerson(book->persons()[0]);
        state.PauseTiming();
        if (book->addresses().count() != 0 || book->groups()[0]->members().count() != 0)
            state.SkipWithError("destinations left behind");
        book.reset();
        state.ResumeTiming();
    }
    state.counters["per_destination_ms"] =
        benchmark::Counter(static_cast<double>(Destinations), benchmark::Counter::kIsIterationInvariantRate |
                                                                  benchmark::Counter::kInvert);
}

}  // namespace

BENCHMARK(BuildFullBook)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(RemoveEveryDestination)->Unit(benchmark::kMillisecond)->Iterations(2);
