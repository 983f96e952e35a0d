/*
 * Runs the whole game application on a headless host and checks how it starts, switches modules,
 * times the stays in them and shuts down. Start builds and launches the game, Go asks for a module
 * and lets the host finish the switch, and Current tells which module is really open. Destroying
 * app_ is the shutdown, after which a test can look at stored preferences or start a second run.
 * The module makers are registered on the class, not on one game, so they can be set before Start.
 * The last tests cover the text alert, the text comparison and the module timer on their own,
 * without a game.
 */
#include "game/FFarwindApp.h"

#include "framework/core/CAdultPrefs.h"
#include "framework/core/XKidTracker.h"
#include "framework/core/XModule.h"
#include "framework/core/XPrefs.h"
#include "framework/display/XLayerPane.h"
#include "framework/display/XTopPane.h"
#include "framework/media/ResourceTypes.h"
#include "framework/media/XColorTable.h"
#include "game/ActivityPlaceholderModule.h"
#include "game/NavModule.h"
#include "game/NavPane.h"
#include "platform/Messages.h"
#include "tests/framework/media/ResourceTestSupport.h"
#include "tests/game/GameSceneSupport.h"
#include "text/CTextBuffer.h"
#include "tools/orblib/OrbArchiveWriter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

// The adult options as a test registers them: a plain module, or one that will not open.
int gAdultMade = 0;
bool gAdultRefuses = false;

class AdultStandIn : public XModule {
public:
    // Carries the adult options' own id, so Current() reports kAdultModule once it is open.
    explicit AdultStandIn(XWindow *window) : XModule(window, FFarwindApp::kAdultModule) {
        SetFadeOnOpen(0);
    }
    int CanOpen() override { return gAdultRefuses ? 0 : 1; }
    XLayerPane *CreatePane(XTopPane *topPane) override {
        return new XLayerPane(topPane, XRect(0, 0, 640, 480));
    }
};

XModule *MakeAdultStandIn(XWindow *window) {
    // Counts the calls, which tells a module that was never asked for from one that was made and
    // then refused.
    ++gAdultMade;
    return new AdultStandIn(window);
}

class FFarwindAppTest : public gametest::GameScene {
protected:
    void SetUp() override {
        GameScene::SetUp();
        // These globals outlive a single test, so each test begins by setting them back.
        gAdultMade = 0;
        gAdultRefuses = false;
    }
    // Starting the game sets the display gamma for the whole process: later tests read their
    // colours with the one the store gives again.
    void TearDown() override {
        // The game is still alive here unless the test has reset app_, because the fixture's
        // members are destroyed only after TearDown.
        SetGamma(0.0);
        GameScene::TearDown();
    }

    // The game on the sample data, launched, with the island open; unless `atTitle`, as if its
    // introduction were over and a child signed in, so the island lets the game leave it.
    void Start(bool atTitle = false) {
        // The new game is built before the assignment lets go of an old one. A test that starts
        // twice must therefore call app_.reset() first, or two games would exist at once.
        app_ = std::make_unique<FFarwindApp>(XDirSpec(XString(HARROW_SAMPLE_DATA_DIR)));
        app_->Launch();
        // Runs the pending work so that the first module is open by the time Start returns.
        host_.RunPending();
        if (!atTitle) {
            app_->ClearIslandIntroPending();
            // With this flag clear the game refuses both quitting and the adult options. A test of
            // the refusal clears it again after Start.
            app_->AllowAdultSwitch(1);
            // Sets the island's flag only. A test that needs a real child in the kid tracker calls
            // SignIn as well.
            gIslandSignedIn = 1;
        }
    }
    // GoToModule may be refused, and Go does not report it. Callers compare Current() afterwards
    // to see whether the switch took place.
    void Go(int32_t moduleId) {
        app_->GoToModule(moduleId);
        host_.RunPending();
    }
    // Answers 0 when no module is open.
    static int32_t Current() {
        XModule *module = XApplication::GetCurrentModule();
        return module != nullptr ? module->GetModuleId() : 0;
    }
    // A data folder whose archive holds only the given language text (none for nullptr).
    XDirSpec LanguageFolder(const char *language) {
        orb::OrbArchiveWriter writer;
        // Keeps the archive from being empty when no language is given. Its type differs from that
        // of the language text, so it cannot be taken for one.
        writer.Add(kTextFileType, 1, std::string_view("filler"));
        if (language != nullptr) {
            writer.Add(kTextType, FFarwindApp::kLanguageText, std::string_view(language));
        }
        std::filesystem::create_directories(tempDir_.Path() / "orb");
        // The path is the same on each call, so a game using the folder must be finished before
        // the next one is written.
        writer.Write(tempDir_.File("orb/Harrowme.ORB"));
        return XDirSpec(XString(tempDir_.File("orb").c_str()));
    }

    std::unique_ptr<FFarwindApp> app_;
};

TEST_F(FFarwindAppTest, StartsFromTheDataFolderAndAsksForTheIsland) {
    // Started at the title so that the introduction is still pending, as checked below; the plain
    // Start would have cleared it.
    Start(true);
    EXPECT_EQ(GetFarwindApp(), app_.get());
    EXPECT_EQ(app_->GetAppFolder().GetPath(), XDirSpec(XString(HARROW_SAMPLE_DATA_DIR)).GetPath());
    EXPECT_NE(GetKidTracker(), nullptr);
    EXPECT_EQ(Current(), FFarwindApp::kIslandModule);
    EXPECT_NE(dynamic_cast<NavModule *>(XApplication::GetCurrentModule()), nullptr);
    EXPECT_FALSE(app_->GetModuleTimer().IsRunning());
    EXPECT_EQ(app_->IsIslandIntroPending(), 1);

    app_.reset();
    EXPECT_EQ(GetFarwindApp(), nullptr);
    EXPECT_EQ(GetKidTracker(), nullptr) << "the shutdown deleted the kid tracker";
}

// There are three outcomes: 1.3 when no adult gamma is stored, the stored value when it is a
// number, and the general 1.4 when the stored text cannot be read. The 1.3 therefore stands in for
// a missing preference only, not for a bad one.
TEST_F(FFarwindAppTest, TheAdultGammaWinsAndDefaultsToOnePointThree) {
    Start();
    EXPECT_DOUBLE_EQ(GetGamma(), 1.3);
    app_.reset();

    // Written while no game is running, so the next launch is the one to read it.
    CAdultPrefs().SetGamma(2.2);
    Start();
    EXPECT_DOUBLE_EQ(GetGamma(), 2.2);
    app_.reset();

    // A text that is no number leaves the general gamma.
    XPrefs().SetStringPref(CAdultPrefs::kSection, CAdultPrefs::kGammaKey, XString("bright"));
    Start();
    EXPECT_DOUBLE_EQ(GetGamma(), 1.4);
}

// Case and length both count: "american" and "AMERICAN " with its trailing space are non-American.
// An archive with no language text counts as American.
TEST_F(FFarwindAppTest, LanguageTextOnlyExactlyAmericanIsTheAmericanEdition) {
    const struct {
        const char *text;
        int32_t nonAmerican;
    } cases[] = {{"AMERICAN", 0}, {"american", 1}, {"AMERICAN ", 1}, {"BRITISH", 1}, {nullptr, 0}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text != nullptr ? c.text : "(none)");
        const XDirSpec folder = LanguageFolder(c.text);
        // Neither of the expected values, so a launch that left the variable alone would fail the
        // check.
        gNonAmericanText = 7;
        FFarwindApp app(folder);
        app.Launch();
        EXPECT_EQ(gNonAmericanText, c.nonAmerican);
        // Finished by hand, since this game is a local and not app_. It is gone before the next
        // pass writes its archive to the same path.
        app.Finish();
    }
}

TEST_F(FFarwindAppTest, TheTimerSumsOnlyTheProblemActivitiesStays) {
    Start();
    uint32_t total = 0;
    const auto stay = [&](int32_t moduleId, uint32_t ms, bool counts) {
        // Both ends are read just before a switch begins. The expected span is then the stay
        // itself, say 3000, plus any time the clock moves while the module opens.
        const uint32_t from = host_.Now();
        Go(moduleId);
        EXPECT_EQ(Current(), moduleId);
        host_.Advance(ms);
        const uint32_t to = host_.Now();
        Go(FFarwindApp::kIslandModule);
        EXPECT_EQ(Current(), FFarwindApp::kIslandModule);
        if (counts) {
            total += to - from;
        }
        host_.Advance(4000); // the island's time counts for nothing
    };
    stay(FFarwindApp::kRebusModule, 3000, true);
    EXPECT_EQ(static_cast<uint32_t>(app_->GetModuleTimer().GetTotal()), total);
    stay(FFarwindApp::kAirShowModule, 2000, true);
    EXPECT_EQ(app_->GetAirShowVisits(), 1);
    // The Clue module is visited in the same way but is not timed, so its 5000 must be absent from
    // the total below.
    stay(FFarwindApp::kClueModule, 5000, false);
    stay(FFarwindApp::kStadiumModule, 1000, true);
    stay(FFarwindApp::kAirShowModule, 1500, true);
    EXPECT_EQ(app_->GetAirShowVisits(), 2);
    // The four timed stays come to 3000 + 2000 + 1000 + 1500 = 7500, plus the time taken to open
    // them. The Clue stay and the five waits of 4000 on the island add nothing.
    EXPECT_EQ(static_cast<uint32_t>(app_->GetModuleTimer().GetTotal()), total);
    EXPECT_FALSE(app_->GetModuleTimer().IsRunning());

    // From one problem activity straight to another: the running span goes on.
    const uint32_t from = host_.Now();
    Go(FFarwindApp::kRebusModule);
    host_.Advance(700);
    Go(FFarwindApp::kStadiumModule);
    host_.Advance(900);
    // One subtraction covers both modules: 700 + 900 = 1600 plus whatever the switch between them
    // took. A timer that stopped between the two could come out short.
    total += host_.Now() - from;
    Go(FFarwindApp::kIslandModule);
    EXPECT_EQ(static_cast<uint32_t>(app_->GetModuleTimer().GetTotal()), total);
}

// What a module keeps here is the module's own business; the test keeps a count.
struct CountMemory : FModuleRunMemory {
    // Starts at zero, so the first access can add to it straight away.
    int32_t count = 0;
};
// A second kind of memory, to be asked for under an id that already holds a CountMemory.
struct FlagMemory : FModuleRunMemory {
    bool flag = false;
};

TEST_F(FFarwindAppTest, RunMemoriesOutliveTheModulesOnePerIdAndDieWithTheApp) {
    Start();
    // The memory is made on first request, before any Rebus module has been opened.
    ++app_->GetRunMemory<CountMemory>(FFarwindApp::kRebusModule).count;
    CountMemory &stadium = app_->GetRunMemory<CountMemory>(FFarwindApp::kStadiumModule);
    stadium.count = 5;
    // Rebus is opened first and last with other modules between, so its count must survive the
    // module's own end. The four additions here and the one above make the 5 checked below.
    for (int32_t id : {FFarwindApp::kRebusModule, FFarwindApp::kIslandModule,
                       FFarwindApp::kStadiumModule, FFarwindApp::kRebusModule}) {
        Go(id);
        ++app_->GetRunMemory<CountMemory>(FFarwindApp::kRebusModule).count;
    }
    Go(FFarwindApp::kIslandModule);
    EXPECT_EQ(app_->GetRunMemory<CountMemory>(FFarwindApp::kRebusModule).count, 5);
    // The same address shows that the object was kept in place while modules came and went, not
    // copied or made again.
    EXPECT_EQ(&app_->GetRunMemory<CountMemory>(FFarwindApp::kStadiumModule), &stadium);
    EXPECT_EQ(stadium.count, 5) << "another id's memory is its own";
    EXPECT_EQ(app_->GetAirShowVisits(), 0) << "only Air Show modules count";

    // A memory of another kind under the same id starts afresh.
    EXPECT_FALSE(app_->GetRunMemory<FlagMemory>(FFarwindApp::kStadiumModule).flag);

    // The next run remembers nothing.
    Go(FFarwindApp::kAirShowModule);
    Go(FFarwindApp::kIslandModule);
    EXPECT_EQ(app_->GetAirShowVisits(), 1);
    app_.reset();
    Start();
    EXPECT_EQ(app_->GetRunMemory<CountMemory>(FFarwindApp::kRebusModule).count, 0);
    EXPECT_EQ(app_->GetAirShowVisits(), 0);
}

// A switch that fails must leave everything as it was: the open module, the current and previous
// ids, and the running timer. One id is unknown to the game; the other belongs to a module that is
// made but will not open.
TEST_F(FFarwindAppTest, UnknownIdsAndRefusingModulesLeaveTimerAndIdsAlone) {
    FFarwindApp::SetAdultModuleMaker(&MakeAdultStandIn);
    gAdultRefuses = true;
    Start();
    Go(FFarwindApp::kRebusModule);
    // The failed switches must begin from a timed module, or a timer wrongly stopped by them would
    // go unnoticed.
    ASSERT_TRUE(app_->GetModuleTimer().IsRunning());

    for (int32_t id : {12345, FFarwindApp::kAdultModule}) {
        SCOPED_TRACE(id);
        const int32_t before = app_->GetModuleTimer().GetTotal();
        host_.Advance(500);
        Go(id);
        EXPECT_EQ(Current(), FFarwindApp::kRebusModule);
        EXPECT_EQ(app_->GetCurrentModuleId(), FFarwindApp::kRebusModule);
        EXPECT_EQ(app_->GetPreviousModuleId(), FFarwindApp::kIslandModule);
        EXPECT_TRUE(app_->GetModuleTimer().IsRunning());
        // The 500 that passed before the attempt must be in the total, so the failed switch has
        // neither dropped the running span nor reset the timer.
        EXPECT_GT(app_->GetModuleTimer().GetTotal(), before) << "no span was lost";
    }
    // The unknown id makes nothing. The adult module is made once and then turned away by CanOpen.
    EXPECT_EQ(gAdultMade, 1);
}

TEST_F(FFarwindAppTest, ModuleNinetyThousandComesFromTheRegisteredMakerOnly) {
    Start();
    Go(FFarwindApp::kAdultModule);
    EXPECT_EQ(Current(), FFarwindApp::kIslandModule) << "no maker: nothing changes";
    EXPECT_EQ(app_->GetCurrentModuleId(), FFarwindApp::kIslandModule);

    // Setting a maker returns the one it replaces, and null shows that none was registered before.
    EXPECT_EQ(FFarwindApp::SetAdultModuleMaker(&MakeAdultStandIn), nullptr);
    // Goes by way of a timed module, so that the timer is running and the adult options have
    // something to stop.
    Go(FFarwindApp::kRebusModule);
    Go(FFarwindApp::kAdultModule);
    EXPECT_EQ(gAdultMade, 1);
    EXPECT_NE(dynamic_cast<AdultStandIn *>(XApplication::GetCurrentModule()), nullptr);
    EXPECT_EQ(app_->GetPreviousModuleId(), FFarwindApp::kRebusModule);
    EXPECT_FALSE(app_->GetModuleTimer().IsRunning()) << "the adult options are not timed";
}

TEST_F(FFarwindAppTest, AdultOptionsAndQuittingWaitForTheAdultSwitchFlag) {
    FFarwindApp::SetAdultModuleMaker(&MakeAdultStandIn);
    Start();
    // Start has set the flag, so it is cleared here to see the refusal.
    app_->AllowAdultSwitch(0);
    app_->GoToAdultOptions();
    host_.RunPending();
    // Zero means that the request was dropped before the maker was called, unlike a module that is
    // made and then refuses to open.
    EXPECT_EQ(gAdultMade, 0);
    EXPECT_EQ(Current(), FFarwindApp::kIslandModule);

    // Quit answers 0 when it is refused and 1 when it is accepted, as the second call below shows.
    EXPECT_EQ(app_->Quit(), 0);
    app_->ProcessCommand(platform::ID_APP_EXIT, nullptr);
    host_.RunPending();
    EXPECT_TRUE(host_.IsRunning()) << "the exit command is ignored while the flag is clear";

    app_->AllowAdultSwitch(1);
    app_->GoToAdultOptions();
    host_.RunPending();
    EXPECT_EQ(Current(), FFarwindApp::kAdultModule);
    EXPECT_EQ(app_->GetPreviousModuleId(), FFarwindApp::kIslandModule);

    EXPECT_EQ(app_->Quit(), 1);
    host_.RunPending();
    EXPECT_FALSE(host_.IsRunning());
}

TEST_F(FFarwindAppTest, ModuleTimeIsWrittenAtExitOnlyForASignedInChild) {
    Start();
    SignIn("Ann");
    // The folder is fetched while the game runs, because the kid tracker is deleted at shutdown.
    const XDirSpec annFolder = GetKidTracker()->GetCurrentUserFolder();
    Go(FFarwindApp::kRebusModule);
    host_.Advance(2500);
    // Read just before the shutdown with no time passing between, so the stored value must match
    // it exactly.
    const int32_t total = app_->GetModuleTimer().GetTotal();
    app_.reset();
    const auto ann = MakeUserPrefs(XString("Ann"), annFolder);
    EXPECT_EQ(ann->GetUIntPref(FFarwindApp::kMysterySection, FFarwindApp::kModuleTimeKey, 0, 0,
                               0xFFFFFFFFu),
              static_cast<uint32_t>(total));

    // Bea is a child, but nobody is signed in when the game ends.
    Start();
    GetKidTracker()->AddUser(XString("Bea"));
    GetKidTracker()->SetCurrentUser(XString(""));
    ASSERT_EQ(GetKidTracker()->HasCurrentUser(), 0);
    Go(FFarwindApp::kAirShowModule);
    host_.Advance(1000);
    const XDirSpec beaFolder = GetKidTracker()->GetUserFolder(0);
    app_.reset();
    const auto bea = MakeUserPrefs(XString("Bea"), beaFolder);
    // The fallback 7 coming back means that no module time was stored for Bea. With a fallback of
    // 0, a stored zero would look the same.
    EXPECT_EQ(bea->GetUIntPref(FFarwindApp::kMysterySection, FFarwindApp::kModuleTimeKey, 7, 0,
                               0xFFFFFFFFu),
              7u);
}

// An activity's own module, as an activity registers it.
class RebusStandIn : public XModule {
public:
    // Has the same id as the placeholder it replaces, so only its class can tell the two apart.
    explicit RebusStandIn(XWindow *window) : XModule(window, FFarwindApp::kRebusModule) {
        SetFadeOnOpen(0);
    }
    XLayerPane *CreatePane(XTopPane *topPane) override {
        return new XLayerPane(topPane, XRect(0, 0, 640, 480));
    }
};

TEST_F(FFarwindAppTest, ARegisteredMakerServesItsIdAndOthersKeepThePlaceholder) {
    // The lambda captures nothing and so converts to a plain function pointer, which can be
    // compared when it is handed back below.
    const FFarwindApp::ModuleMaker makeRebus = [](XWindow *window) -> XModule * {
        return new RebusStandIn(window);
    };
    EXPECT_EQ(FFarwindApp::SetModuleMaker(FFarwindApp::kRebusModule, makeRebus), nullptr);
    Start();
    Go(FFarwindApp::kRebusModule);
    EXPECT_NE(dynamic_cast<RebusStandIn *>(XApplication::GetCurrentModule()), nullptr);
    // Registering a maker for one id must not disturb the others.
    Go(FFarwindApp::kAirShowModule);
    EXPECT_NE(dynamic_cast<ActivityPlaceholderModule *>(XApplication::GetCurrentModule()), nullptr);

    // Without its maker the id opens its placeholder again.
    EXPECT_EQ(FFarwindApp::SetModuleMaker(FFarwindApp::kRebusModule, nullptr), makeRebus);
    Go(FFarwindApp::kRebusModule);
    auto *placeholder = dynamic_cast<ActivityPlaceholderModule *>(XApplication::GetCurrentModule());
    ASSERT_NE(placeholder, nullptr);
    // One placeholder class serves several ids, so the id is checked as well as the class.
    EXPECT_EQ(placeholder->GetModuleId(), FFarwindApp::kRebusModule);
}

TEST_F(FFarwindAppTest, PlaceholdersGoBackToTheIslandOnAClickOrAKey) {
    Start();
    for (int32_t id : {FFarwindApp::kStadiumModule, FFarwindApp::kRebusModule,
                       FFarwindApp::kAirShowModule, FFarwindApp::kClueModule}) {
        SCOPED_TRACE(id);
        Go(id);
        auto *module = dynamic_cast<ActivityPlaceholderModule *>(XApplication::GetCurrentModule());
        ASSERT_NE(module, nullptr);
        EXPECT_FALSE(module->GetName().IsEmpty());
        ASSERT_NE(module->GetPlaceholderPane(), nullptr);
        XEvent event;
        // The id's own value picks the input: a multiple of 20000 gets a key press, any other a
        // mouse click. The event stays as constructed, with no key or point set.
        if (id % 20000 == 0) {
            module->GetPlaceholderPane()->HandleKeyDown(&event);
        } else {
            module->GetPlaceholderPane()->HandleMouseDown(event);
        }
        host_.RunPending();
        EXPECT_EQ(Current(), FFarwindApp::kIslandModule);
    }
    EXPECT_NE(dynamic_cast<NavModule *>(XApplication::GetCurrentModule()), nullptr);
}

// ---- Free functions -------------------------------------------------------------------------

class AlertTest : public restest::ChainFixture {
protected:
    void SetUp() override {
        auto *fetcher = new restest::MemoryFetcher();
        // The only text in the chain. Id 4999, used further down, finds nothing.
        fetcher->Put(kTextType, 4100, "The disk is full.");
        AddResourceFetcher(fetcher);
    }
    platform::HeadlessHost host_;
};

// Cancel appears only when flags is exactly 2. A value of 3 contains that bit and still gives OK
// alone. A kind outside 0 to 3, such as 9, gets no icon.
TEST_F(AlertTest, IconFollowsTheKindAndOnlyFlagsTwoAddCancel) {
    const struct {
        int32_t kind;
        int32_t flags;
        uint32_t style;
    } cases[] = {
        {0, 1, platform::MB_OK | platform::MB_ICONSTOP},
        {1, 1, platform::MB_OK | platform::MB_ICONINFORMATION},
        {2, 0, platform::MB_OK | platform::MB_ICONEXCLAMATION},
        {3, 3, platform::MB_OK | platform::MB_ICONQUESTION},
        {0, 2, platform::MB_OKCANCEL | platform::MB_ICONSTOP},
        {9, 1, platform::MB_OK},
    };
    for (const auto &c : cases) {
        // No answer has been scripted yet, so each box reports true, even the one that offers
        // Cancel.
        EXPECT_TRUE(ShowTextAlert(c.kind, c.flags, 4100));
    }
    // The sizes must agree before the loop below indexes the recorded boxes.
    ASSERT_EQ(host_.GetMessageBoxStyles().size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(host_.GetMessageBoxStyles()[i], cases[i].style) << i;
        EXPECT_EQ(host_.GetMessageBoxes()[i], "The disk is full.");
    }

    host_.ScriptMessageBox(platform::IDCANCEL);
    EXPECT_FALSE(ShowTextAlert(0, 2, 4100)) << "Cancel answers false";
    // A missing text still brings up a box, with an error message in place of the wanted words,
    // and the answer is still true.
    EXPECT_TRUE(ShowTextAlert(0, 1, 4999));
    // Searching backwards from position 0 can match only at the start, so this checks the
    // beginning of the message and leaves the rest open.
    EXPECT_EQ(host_.GetMessageBoxes().back().rfind("Couldn't find text resource #", 0), 0u)
        << host_.GetMessageBoxes().back();
}

// The pairs differ by case, by one extra character and by one missing character, so a match of the
// common beginning alone is not enough.
TEST(TextDiffersTest, OnlyTheSameCharactersOfTheSameLengthAreEqual) {
    const struct {
        const char *text;
        const char *other;
        bool differs;
    } cases[] = {{"AMERICAN", "AMERICAN", false},
                 {"american", "AMERICAN", true},
                 {"AMERICAN ", "AMERICAN", true},
                 {"AMERICA", "AMERICAN", true},
                 {"", "", false},
                 {"", "A", true}};
    for (const auto &c : cases) {
        EXPECT_EQ(TextDiffers(CTextBuffer(c.text), c.other), c.differs)
            << '"' << c.text << "\" against \"" << c.other << '"';
    }
}

TEST(FModuleTimerTest, SpansAddUpAndPausedTimeDoesNot) {
    // The clock starts away from zero, so a timer that returned the clock's reading instead of a
    // difference would fail.
    testsupport::TestClock clock(5000);
    // Made with 1 the timer begins paused; made with 0, as at the end of the test, it runs at
    // once.
    FModuleTimer timer(1);
    EXPECT_FALSE(timer.IsRunning());
    clock.Advance(100);
    EXPECT_EQ(timer.GetTotal(), 0);
    timer.Resume();
    clock.Advance(250);
    EXPECT_EQ(timer.GetTotal(), 250);
    EXPECT_EQ(timer.Pause(), 250);
    clock.Advance(1000);
    // Pausing twice is harmless: the 1000 that passed while paused is not added and the total
    // stays 250.
    EXPECT_EQ(timer.Pause(), 250);
    timer.Resume();
    clock.Advance(50);
    EXPECT_EQ(timer.GetTotal(), 300);
    // Restart drops the 300 gathered so far and leaves the timer running, so only the next 10
    // count.
    timer.Restart();
    clock.Advance(10);
    EXPECT_EQ(timer.GetTotal(), 10);

    FModuleTimer running(0);
    clock.Advance(40);
    EXPECT_EQ(running.GetTotal(), 40);
}

} // namespace
