// Preference reads and writes go to the disk on every call (nothing is cached), so these show
// what one typed access costs: a read of the machine store and of a child's INI file, and a
// write-through with its atomic replace.

#include "framework/core/XPrefs.h"
#include "platform/UserFolders.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

constexpr uint32_t kSpecial = 30013; // "Special"
constexpr uint32_t kBanding = 30019; // "XScreenPrinter Banding Steps"

class Folder {
public:
    Folder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "harrow-bench-XXXXXX").string();
        path_ = ::mkdtemp(pattern.data());
        platform::SetUserFoldersRootForTesting(path_);
        XPrefs::SetRegistryKey("Tovane");
    }
    ~Folder() {
        platform::SetUserFoldersRootForTesting({});
        std::filesystem::remove_all(path_);
    }
    std::filesystem::path path_;
};

// A store filled with `values` other values besides the one read.
void Fill(XPrefs &prefs, int values) {
    for (int i = 0; i < values; ++i) {
        prefs.WriteProfileInt("Special", ("Value " + std::to_string(i)).c_str(), i);
    }
    prefs.SetLongPref(kSpecial, kBanding, 4);
}

void BM_MachineStoreRead(benchmark::State &state) {
    Folder folder;
    XPrefs &app = GetAppPrefs();
    Fill(app, static_cast<int>(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(app.GetIntPref(kSpecial, kBanding, 0, 0, 100));
    }
}
BENCHMARK(BM_MachineStoreRead)->Arg(10)->Arg(100);

void BM_IniStoreRead(benchmark::State &state) {
    Folder folder;
    XPrefs ini(XString((folder.path_ / "Anna.ini").c_str()));
    Fill(ini, static_cast<int>(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(ini.GetIntPref(kSpecial, kBanding, 0, 0, 100));
    }
}
BENCHMARK(BM_IniStoreRead)->Arg(10)->Arg(100);

void BM_IniStoreWrite(benchmark::State &state) {
    Folder folder;
    XPrefs ini(XString((folder.path_ / "Anna.ini").c_str()));
    Fill(ini, 10);
    int32_t n = 0;
    for (auto _ : state) {
        ini.SetLongPref(kSpecial, kBanding, ++n);
    }
}
BENCHMARK(BM_IniStoreWrite);

} // namespace
