// One keystroke in the find field over 2000 destinations: the folded search the window runs,
// against a plain case-sensitive substring scan over the same fields as the peer.
#include <benchmark/benchmark.h>

#include <QString>
#include <string>
#include <vector>

#include "ui/services/search_text.h"

namespace {

constexpr int kDestinations = 2000;

std::vector<std::vector<std::wstring>> typicalDestinations() {
    std::vector<std::vector<std::wstring>> all;
    all.reserve(kDestinations);
    for (int i = 0; i < kDestinations; ++i) {
        const std::wstring n = std::to_wstring(i);
        all.push_back({L"Yamada Taro " + n, L"\u3084\u307e\u3060 \u305f\u308d\u3046", L"Orchard Trading Co., Ltd.",
                       L"\u304a\u30fc\u3061\u3083\u30fc\u3069", L"Sales Department " + n, L"03-1234-" + n,
                       L"taro.yamada" + n + L"@mail.example.co.jp", L"192.168.10." + std::to_wstring(i % 250),
                       std::to_wstring(i % 99)});
    }
    return all;
}

// What the user types, one keystroke at a time: the last one finds a single destination.
const QString kTyped[] = {QStringLiteral("y"), QStringLiteral("\uFF59\uFF41\uFF4D"), QStringLiteral("\u30E4\u30DE\u30C0"),
                          QStringLiteral("yamada1234"), QStringLiteral("0312341999")};

void FoldedSearch(benchmark::State& state) {
    ui::SearchIndex index;
    index.assign(typicalDestinations());
    std::size_t found = 0;
    for (auto _ : state) {
        for (const QString& typed : kTyped) found += index.matching(typed).size();
        benchmark::DoNotOptimize(found);
    }
    state.SetItemsProcessed(state.iterations() * std::size(kTyped));
}
BENCHMARK(FoldedSearch)->Unit(benchmark::kMicrosecond);

// The peer: no folding at all, each field searched as stored.
void PlainSubstringScan(benchmark::State& state) {
    const auto destinations = typicalDestinations();
    std::vector<std::wstring> typed;
    for (const QString& text : kTyped) typed.push_back(text.toStdWString());
    std::size_t found = 0;
    for (auto _ : state) {
        for (const std::wstring& needle : typed) {
            for (const auto& fields : destinations) {
                for (const std::wstring& field : fields) {
                    if (field.find(needle) != std::wstring::npos) {
                        ++found;
                        break;
                    }
                }
            }
        }
        benchmark::DoNotOptimize(found);
    }
    state.SetItemsProcessed(state.iterations() * std::size(kTyped));
}
BENCHMARK(PlainSubstringScan)->Unit(benchmark::kMicrosecond);

// Folding the 2000 destinations once, as each rebuild of the list does.
void IndexRebuild(benchmark::State& state) {
    const auto destinations = typicalDestinations();
    ui::SearchIndex index;
    for (auto _ : state) {
        index.assign(destinations);
        benchmark::DoNotOptimize(index.size());
    }
}
BENCHMARK(IndexRebuild)->Unit(benchmark::kMicrosecond);

}  // namespace
