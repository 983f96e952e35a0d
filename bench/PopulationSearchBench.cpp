// Clue Central's population search over a full population of 3125 people, plotting every match
// into the 200 x 64 distribution map (no on-screen refresh), beside a plain linear filter over
// the same people decoded once into a vector. The filter is the least a search can do; ours
// walks the resource's records in place and plots as it goes. Target: ours / filter ("x_filter")
// at most 2.0, for three criteria and for all-0 criteria (everyone matches and is plotted).
// Both sides are checked to find the same people before timing starts.

#include "activities/cluecentral/mystery/CCDatabase.h"
#include "activities/cluecentral/mystery/CCMystery.h"
#include "bench/SideBySide.h"
#include "framework/core/XFileSpec.h"
#include "framework/core/XLockable.h"
#include "framework/display/XPixMapAnimation.h"
#include "framework/media/ResourceChain.h"
#include "framework/media/XOrbFetcher.h"
#include "tools/orblib/OrbArchiveWriter.h"
#include "tools/poplib/PopulationWriter.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using population::Person;

// A generated population in an archive of the temporary folder, on the resource chain while
// the scene lives.
class PopulationScene {
public:
    PopulationScene()
        : path_((std::filesystem::temp_directory_path() /
                 ("popbench-" + std::to_string(getpid()) + ".orb"))
                    .string()) {
        population::Options options;
        options.seed = 2026;
        people_ = population::Generate(options);
        orb::OrbArchiveWriter writer;
        writer.Add(CCDatabase::kResourceType, CCDatabase::kResourceId, population::Write(people_));
        writer.Write(path_);
        AddResourceFetcher(MakeOrbFetcher(XFileSpec(XString(path_.c_str()))));
    }
    ~PopulationScene() {
        ReleaseAllResourceFetchers();
        std::remove(path_.c_str());
    }
    const std::vector<Person> &People() const { return people_; }

private:
    std::string path_;
    std::vector<Person> people_;
};

// The filter: the same test, on decoded people, keeping the places of the matches.
bool Matches(const Person &person, const std::vector<int32_t> &criteria) {
    for (size_t i = 0; i + 1 < criteria.size(); i += 2) {
        const int32_t attribute = criteria[i];
        const int32_t value = criteria[i + 1];
        if (value == 0) {
            continue;
        }
        bool holds = false;
        if (attribute >= 1 && attribute <= 13) {
            holds =
                static_cast<int8_t>(person.attributes[static_cast<size_t>(attribute - 1)]) == value;
        } else if (attribute == 14) {
            holds = CCMystery::InCategory(person.features[population::kTypeFeature], value);
        } else if (attribute == 15) {
            holds = value >= 1 && value <= 6 &&
                    person.bestFriend == population::kSuspectCodes[static_cast<size_t>(value - 1)];
        }
        if (!holds) {
            return false;
        }
    }
    return true;
}

void Filter(const std::vector<Person> &people, const std::vector<int32_t> &criteria,
            std::vector<int32_t> &matches) {
    matches.clear();
    for (size_t i = 0; i < people.size(); ++i) {
        if (Matches(people[i], criteria)) {
            matches.push_back(static_cast<int32_t>(i));
        }
    }
}

void RunSearch(benchmark::State &state, const std::vector<int32_t> &criteria) {
    const PopulationScene scene;
    CCDatabase database;
    database.ResetResults();
    XPixMapAnimation map(XPoint(200, 64), nullptr);
    std::vector<int32_t> filtered;
    filtered.reserve(scene.People().size());

    database.Lock();
    const int32_t count = database.SearchPopulation(criteria, &map, false, nullptr);
    Filter(scene.People(), criteria, filtered);
    bool same = count == static_cast<int32_t>(filtered.size());
    for (int32_t n = 1; same && n <= count; ++n) {
        const uint8_t *record = database.GetMatch(n);
        same = (record[0] << 8 | record[1]) == filtered[static_cast<size_t>(n - 1)] + 1;
    }
    if (!same) {
        database.Unlock();
        state.SkipWithError("the search and the filter found different people");
        return;
    }
    bench::SideBySide(state,
                      [&] {
                          benchmark::DoNotOptimize(
                              database.SearchPopulation(criteria, &map, false, nullptr));
                      },
                      {{"filter", [&] {
                            Filter(scene.People(), criteria, filtered);
                            benchmark::DoNotOptimize(filtered.data());
                        }}});
    database.Unlock();
    state.counters["matches"] = count;
}

// Attribute 1 value 2, category 2 (seven types), friend of suspect 3.
void BM_SearchThreeCriteria(benchmark::State &state) {
    RunSearch(state, {1, 2, 14, 2, 15, 3});
}
BENCHMARK(BM_SearchThreeCriteria)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_SearchAllZeroCriteria(benchmark::State &state) {
    RunSearch(state, {1, 0, 14, 0, 15, 0});
}
BENCHMARK(BM_SearchAllZeroCriteria)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace
