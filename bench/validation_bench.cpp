// Validates the 14 fields of 2000 typical destinations, as a full book's worth of setAll calls
// would, against the destination rule and the four address checks.
#include <benchmark/benchmark.h>

#include <array>
#include <string>
#include <vector>

#include "addressbook/field_checks.h"
#include "addressbook/property.h"

namespace {

using namespace addressbook;

constexpr int kDestinations = 2000;

// One key and the text to validate for it.
struct Field {
    Property::Key key;
    std::wstring value;
};

// Fourteen fields per destination, varied by i % 3 and i % 2 so that the checks see more than one
// form of a value.
std::vector<std::vector<Field>> typicalDestinations() {
    std::vector<std::vector<Field>> all;
    all.reserve(kDestinations);
    for (int i = 0; i < kDestinations; ++i) {
        const std::wstring n = std::to_wstring(i);
        all.push_back({
            {0, L"Yamada Taro " + n},
            {1, L"\u3084\u307e\u3060 \u305f\u308d\u3046"},
            {2, L"Orchard Trading Co., Ltd."},
            {3, L"\u304a\u30fc\u3061\u3083\u30fc\u3069"},
            {4, L"Sales Department " + n},
            {5, L"\u69D8"},
            {101, i % 3 == 0 ? L"ig3" : L"g3"},
            {201, L"off"},
            {301, i % 2 == 0 ? L"h323" : L"sip"},
            {401, L"on"},
            {100, L"03-1234-" + n + (i % 3 == 0 ? L"U12/34" : L"P12")},
            {200, L"taro.yamada" + n + L"@mail.example.co.jp"},
            {300, L"fax" + n + L".example.com^P1"},
            {400, std::to_wstring(1 + i % 50000)},
        });
    }
    return all;
}

void BM_ValidateTypicalDestinations(benchmark::State& state) {
    const bool nonJapanese = false;
    const bool international = false;
    auto rule = Property::Rule::create();
    // Keys below 100 and keys ending in 01 go into the rule. The four multiples of 100 get
    // standalone checks in addressChecks.
    for (Property::Key key : {0, 2, 4, 101, 201, 301, 401, 1, 3, 5}) rule->define(key, ruleFor(key, nonJapanese, international));
    std::array<Check, 4> addressChecks = {ruleFor(100, nonJapanese, international), ruleFor(200, nonJapanese, international),
                                          ruleFor(300, nonJapanese, international), ruleFor(400, nonJapanese, international)};
    const auto destinations = typicalDestinations();
    std::vector<std::shared_ptr<Property>> tables;
    // One table per destination, filled before timing, holds only the keys the rule defines. For
    // example, 401 is stored (401 % 100 == 1) and 400 is not.
    for (const auto& fields : destinations) {
        auto table = rule->newProperty();
        for (const auto& f : fields)
            if (f.key < 100 || f.key % 100 == 1) table->store(f.key, f.value);
        tables.push_back(table);
    }

    std::int64_t refused = 0;
    for (auto _ : state) {
        for (std::size_t d = 0; d < destinations.size(); ++d) {
            const Property* table = tables[d].get();
            for (const auto& f : destinations[d]) {
                // Keys 100 to 400 pick their check by key / 100 - 1, so key 300 uses
                // addressChecks[2]. Every other key goes through the rule, with the destination's
                // table.
                const Verdict v = f.key % 100 == 0 && f.key >= 100 ? addressChecks[f.key / 100 - 1](f.value, table)
                                                                   : rule->validate(f.key, f.value, table);
                // The comparison adds 1 for each verdict other than Ok.
                refused += v != verdict::Ok;
            }
        }
    }
    // 2000 destinations × 14 fields = 28,000 validations per iteration.
    state.SetItemsProcessed(state.iterations() * kDestinations * 14);
    // refused sums over all iterations, so it grows with the iteration count.
    state.counters["refused"] = static_cast<double>(refused);
}
BENCHMARK(BM_ValidateTypicalDestinations)->Unit(benchmark::kMillisecond);

}  // namespace
