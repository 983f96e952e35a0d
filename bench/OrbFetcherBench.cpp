// Archive lookups: a binary search over the directory, and the size-then-load pattern that the
// last-lookup entry answers without searching; and opening an archive, which reads and checks
// the whole directory once.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>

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
BENCHMARK(BM_OrbOpen)->Arg(100)->Arg(10000);

void BM_OrbLookupSpread(benchmark::State &state) {
    const int count = static_cast<int>(state.range(0));
    const BenchArchive archive(count);
    XOrbFetcher *fetcher = MakeOrbFetcher(archive.GetFileSpec());
    int id = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(fetcher->HasResource(kTex, id * 3));
        id = (id + 7919) % count;
    }
    fetcher->Release();
}
BENCHMARK(BM_OrbLookupSpread)->Arg(100)->Arg(10000);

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
