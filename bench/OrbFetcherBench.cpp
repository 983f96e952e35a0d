// Archive lookups: a binary search over the directory, asked in a random order (so neither the
// last-lookup entry nor the cache follows a stride) over archives of 100 to 100,000 entries;
// the size-then-load pattern that the last-lookup entry answers without searching; and opening
// an archive, which reads and checks the whole directory once.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

#include "framework/media/XOrbFetcher.h"
#include "tools/orblib/OrbArchiveWriter.h"

namespace {

constexpr uint32_t kTex = MakeFourCharCode("TEX ");

// An archive of `count` small resources in the temporary folder, removed at the end.
class BenchArchive {
public:
    explicit BenchArchive(int count)
        : path_((std::filesystem::temp_directory_path() /
                 ("orbbench-" + std::to_string(getpid()) + "-" + std::to_string(count) + ".orb"))
                    .string()) {
        orb::OrbArchiveWriter writer;
        for (int id = 0; id < count; ++id) {
            writer.Add(kTex, id * 3, std::string_view("resource"));
        }
        writer.Write(path_);
    }
    ~BenchArchive() { std::remove(path_.c_str()); }
    XFileSpec GetFileSpec() const { return XFileSpec(XString(path_.c_str())); }

private:
    std::string path_;
};

void BM_OrbOpen(benchmark::State &state) {
    const BenchArchive archive(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        XOrbFetcher *fetcher = MakeOrbFetcher(archive.GetFileSpec());
        benchmark::DoNotOptimize(fetcher->GetEntryCount());
        fetcher->Release();
    }
}
BENCHMARK(BM_OrbOpen)->Arg(100)->Arg(10000)->Arg(100000);

void BM_OrbLookupRandom(benchmark::State &state) {
    const int count = static_cast<int>(state.range(0));
    const BenchArchive archive(count);
    XOrbFetcher *fetcher = MakeOrbFetcher(archive.GetFileSpec());
    // Every id once, shuffled; about one id in ten is one the archive does not hold.
    std::vector<int32_t> ids;
    for (int i = 0; i < count; ++i) {
        ids.push_back(i % 10 == 9 ? i * 3 + 1 : i * 3);
    }
    std::shuffle(ids.begin(), ids.end(), std::mt19937(5));
    size_t at = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(fetcher->HasResource(kTex, ids[at]));
        at = at + 1 == ids.size() ? 0 : at + 1;
    }
    state.SetItemsProcessed(state.iterations());
    fetcher->Release();
}
BENCHMARK(BM_OrbLookupRandom)->Arg(100)->Arg(1000)->Arg(10000)->Arg(100000);

void BM_OrbLookupRepeated(benchmark::State &state) {
    const BenchArchive archive(static_cast<int>(state.range(0)));
    XOrbFetcher *fetcher = MakeOrbFetcher(archive.GetFileSpec());
    for (auto _ : state) {
        benchmark::DoNotOptimize(fetcher->GetResourceSize(kTex, 300));
    }
    fetcher->Release();
}
BENCHMARK(BM_OrbLookupRepeated)->Arg(10000);

} // namespace
