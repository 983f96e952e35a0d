/*
 * Opens and leaves the Stadium module from the island and checks what that does to state shared by
 * the whole program: the resource chain, the sound cache, the posted commands and the current
 * module. A local archive in the temporary program folder has to be written before the module
 * opens, since the opening is when it joins the chain. The parameterized tests at the end make the
 * opening fail in three ways and expect the island and the chain to be as they were.
 */
#include "activities/stadium/JStadiumModule.h"

#include "framework/display/CRemapBackgroundLayer.h"
#include "framework/media/ResourceChain.h"
#include "framework/sound/CSoundData.h"
#include "platform/DebugLog.h"
#include "tests/activities/stadium/StadiumPaneTestSupport.h"
#include "text/CTextAnimationLayer.h"
#include "tools/orblib/OrbArchiveWriter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

using namespace stadpanetest;

namespace {

// Only the local archive holds a text under this id, so finding it tells whether that archive is
// in the chain.
constexpr int32_t kFastOnly = 424242;

class JStadiumModuleTest : public StadiumScene {
protected:
    // "FastData/Stadium.ORB" in the program folder, holding one text of its own and a stale
    // copy of a text the chain's archives hold.
    void WriteFastData() {
        std::filesystem::create_directories(tempDir_.Path() / "FastData");
        orb::OrbArchiveWriter archive;
        archive.Add(kText, kFastOnly, "fast");
        archive.Add(kText, stadiumids::kNameText, "stale");
        archive.Write((tempDir_.Path() / "FastData" / "Stadium.ORB").string());
    }
    // Compares addresses only.
    static bool InChain(XResourceFetcher *fetcher) {
        for (int32_t i = 0; i < GetResourceFetcherCount(); ++i) {
            if (GetResourceFetcherAt(i) == fetcher) {
                return true;
            }
        }
        return false;
    }
};

// The local archive joins the chain at its tail: it serves what the game's archives lack and
// never overrides what they hold.
TEST_F(JStadiumModuleTest, TheLocalArchiveServesFromOpeningToStopAndAgainAtTheNextOpening) {
    WriteFastData();
    OpenIsland();
    // Counted with the island open, as the baseline that leaving the Stadium must bring back.
    const int32_t fetchers = GetResourceFetcherCount();
    // The second visit shows that the archive is opened afresh after its removal and isn't added
    // twice.
    for (int visit = 0; visit < 2; ++visit) {
        TestStadiumModule *stadium = OpenStadium();
        ASSERT_NE(stadium, nullptr);
        XOrbFetcher *fast = stadium->GetFastDataFetcher();
        ASSERT_NE(fast, nullptr) << "visit " << visit;
        EXPECT_TRUE(InChain(fast));
        EXPECT_EQ(GetResourceFetcherAt(GetResourceFetcherCount() - 1), fast) << "visit " << visit;
        EXPECT_EQ(FindResourceInChain(kText, kFastOnly), 1);
        // The local archive holds "stale" under this id, so "Set-up" proves that the fetchers
        // before it are asked first.
        EXPECT_STREQ(ResourceToXString(kText, stadiumids::kNameText).CStr(), "Set-up");
        OpenIsland();
        EXPECT_EQ(GetResourceFetcherCount(), fetchers) << "visit " << visit;
        EXPECT_EQ(FindResourceInChain(kText, kFastOnly), 0);
    }
}

TEST_F(JStadiumModuleTest, WithoutTheLocalArchiveNothingIsAdded) {
    OpenIsland();
    const int32_t fetchers = GetResourceFetcherCount();
    // No folder, then a folder without the archive.
    for (bool folder : {false, true}) {
        // The first pass runs without the folder, the second with an empty one. Neither may stop
        // the Stadium from opening.
        if (folder) {
            std::filesystem::create_directories(tempDir_.Path() / "FastData");
        }
        TestStadiumModule *stadium = OpenStadium();
        ASSERT_NE(stadium, nullptr);
        EXPECT_EQ(stadium->GetFastDataFetcher(), nullptr);
        EXPECT_EQ(GetResourceFetcherCount(), fetchers);
        OpenIsland();
    }
}

TEST_F(JStadiumModuleTest, OpeningBuildsTheRemapStackSetsThePaneUpAndPostsTheFirstCommand) {
    TestStadiumModule *stadium = OpenStadium();
    ASSERT_NE(stadium, nullptr);
    const XModuleLayers &layers = stadium->GetLayers();
    EXPECT_NE(dynamic_cast<CRemapBackgroundLayer *>(layers.background), nullptr);
    EXPECT_NE(dynamic_cast<CTextAnimationLayer *>(layers.animation), nullptr);
    JStadiumPane *pane = stadium->GetPane();
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(pane->Stage().GetBackgroundLayer(), layers.background);
    // A control can be found only once the pane has been set up, not merely created.
    EXPECT_NE(pane->Controls().GetControl(20001), nullptr);
    EXPECT_EQ(stadium->GetName(), XString("Stadium"));
    EXPECT_TRUE(commands_.empty()) << "the first command is posted, not sent";
    // The command arrives when the posted callbacks run, after the opening has finished.
    RunPostedCallbacks();
    EXPECT_EQ(commands_, std::vector<int32_t>{JStadiumModule::kStartCommand});
}

TEST_F(JStadiumModuleTest, LeavingEmptiesTheMixersSoundCache) {
    ASSERT_NE(OpenStadium(), nullptr);
    FindSoundData(870002);
    // Makes sure there is something in the cache, as the zero below would otherwise prove nothing.
    ASSERT_GT(GetSoundDataCacheSize(), 0);
    OpenIsland();
    EXPECT_EQ(GetSoundDataCacheSize(), 0);
}

// What keeps the Stadium from opening.
enum class Refusal { kNoRules, kDamagedFilms, kNoChild };

// Runs the same test once for each Refusal, with the fixture spoiled accordingly.
class JStadiumModuleRefusedTest : public JStadiumModuleTest,
                                  public ::testing::WithParamInterface<Refusal> {
protected:
    void SetUp() override {
        // Both switches are set before the base SetUp so that it builds the scene with them.
        withRules_ = GetParam() != Refusal::kNoRules;
        withChild_ = GetParam() != Refusal::kNoChild;
        JStadiumModuleTest::SetUp();
        if (GetParam() == Refusal::kDamagedFilms) {
            auto *damaged = new restest::MemoryFetcher();
            // The text names a transition that doesn't exist, so the films can't be read.
            damaged->Put(kTransitionAnimType, kTransitionAnimId, "noSuchTransition 1");
            AddResourceFetcher(damaged);
        }
    }
};

TEST_P(JStadiumModuleRefusedTest, TheIslandStaysOpenTheLocalArchiveGoesAndOneLineIsLogged) {
    // Gives the failed opening an archive that it has to take out of the chain again.
    WriteFastData();
    std::vector<std::string> log;
    // The sink writes into a local vector, so the earlier one is put back before the first ASSERT
    // can leave the test.
    platform::DebugLogSink previous =
        platform::SetDebugLogSink([&log](std::string_view line) { log.emplace_back(line); });
    OpenIsland();
    XModule *island = XApplication::GetCurrentModule();
    const int32_t fetchers = GetResourceFetcherCount();
    EXPECT_EQ(OpenStadium(), nullptr);
    platform::SetDebugLogSink(previous);
    // A refused opening must leave the very same island module current, not a newly opened one.
    EXPECT_EQ(XApplication::GetCurrentModule(), island);
    EXPECT_TRUE(island->IsOpen());
    EXPECT_EQ(GetResourceFetcherCount(), fetchers);
    EXPECT_EQ(FindResourceInChain(kText, kFastOnly), 0);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find("Stadium"), std::string::npos) << log[0];
}

INSTANTIATE_TEST_SUITE_P(Refusals, JStadiumModuleRefusedTest,
                         ::testing::Values(Refusal::kNoRules, Refusal::kDamagedFilms,
                                           Refusal::kNoChild));

} // namespace
