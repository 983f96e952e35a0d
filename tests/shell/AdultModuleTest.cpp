// Module 90000 and its runner: opening fades to black, leaves a black palette, marks the module
// open and starts it before the sheet runs; "&Play" goes back to the previous module, every
// other way out posts the exit command.

#include "shell/AdultModule.h"
#include "framework/core/MFrameworkServices.h"
#include "framework/core/XPostedCallback.h"
#include "game/FFarwindApp.h"
#include "platform/HeadlessHost.h"
#include "shell/CAdultDialog.h"
#include "shell/CWPrefs.h"
#include "tests/shell/AdultOptionsTestSupport.h"
#include "tests/support/TestApplication.h"

#include <gtest/gtest.h>

#include <QApplication>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

// The fade, the services and the module all write to this one log, so their calls can be compared
// as a single sequence. It outlives each test, which is why SetUp clears it.
std::vector<std::string> gEvents;

class RecordingFade : public MScreenFade {
public:
    // Both ends of the fade's life are logged. The caller of BeginScreenFade owns the fade, so
    // "fade ends" marks the moment it lets go of it.
    RecordingFade() { gEvents.push_back("fade"); }
    ~RecordingFade() override { gEvents.push_back("fade ends"); }
    bool HasPaletteFader() const override { return true; }
    void SetRestoreColors(const XColorTable &) override {}
};

class RecordingServices : public MFrameworkServices {
public:
    std::unique_ptr<MScreenFade> BeginScreenFade(XWindow *, int32_t ms) override {
        EXPECT_EQ(ms, 500);
        return std::make_unique<RecordingFade>();
    }
    void InstallBlackPalette() override { gEvents.push_back("black"); }
    void BeginWaitCursor() override { gEvents.push_back("wait"); }
    void EndWaitCursor() override { gEvents.push_back("cursor back"); }
};

class TestModule : public AdultModule {
public:
    using AdultModule::AdultModule;
    // No colour set in a test's resources.
    XColorTable *CreatePalette() override { return nullptr; }
    void Initialize() override { gEvents.push_back("initialize"); }
    void Start() override { gEvents.push_back("start"); }
};

class AdultModuleTest : public ::testing::Test {
protected:
    void SetUp() override {
        gEvents.clear();
        // The call returns the services it replaces. They are kept so that TearDown can put them
        // back before services_ is destroyed with the fixture.
        previous_ = SetFrameworkServices(&services_);
    }
    void TearDown() override {
        SetFrameworkServices(previous_);
        AdultModule::SetRunner(nullptr);
        // A test's runner may capture its locals by reference, so it must not stay installed once
        // the test is over. Later tests get one that calls RunAdultOptions.
        AdultModule::SetRunner([] { RunAdultOptions(); });
    }

    RecordingServices services_;
    MFrameworkServices *previous_ = nullptr;
};

TEST_F(AdultModuleTest, OpenBlacksOutMarksOpenAndStartsBeforeTheSheetRuns) {
    TestModule module(nullptr);
    EXPECT_EQ(module.GetModuleId(), 90000);
    EXPECT_EQ(module.CreatePane(nullptr), nullptr);
    EXPECT_TRUE(module.GetName().IsEmpty());
    bool openWhileRunning = false;
    // The open state is read inside the runner, because a check after Open returns could not tell
    // whether the module was marked open before or after the sheet ran.
    AdultModule::SetRunner([&] {
        gEvents.push_back("sheet");
        openWhileRunning = module.IsOpen();
    });
    module.Open();
    EXPECT_TRUE(openWhileRunning);
    // Initialize comes under the fade and before the black palette. The sheet comes last, once the
    // fade has been released and the wait cursor ended, so the user never meets the dialog with a
    // busy cursor.
    const std::vector<std::string> expected = {"wait",  "fade",      "initialize",  "black",
                                               "start", "fade ends", "cursor back", "sheet"};
    EXPECT_EQ(gEvents, expected);
    module.Close();
    EXPECT_FALSE(module.IsOpen());
}

// An application that records the module requests and commands that reach it.
class RecordingApp : public testsupport::TestApplication {
public:
    // The request is recorded and answered with 1 without reaching the base class, so no module is
    // really switched.
    int GoToModule(int32_t moduleId) override {
        requested.push_back(moduleId);
        return 1;
    }
    int HandleCommand(int32_t command, XCmdTarget *) override {
        commands.push_back(command);
        return 1;
    }
    std::vector<int32_t> requested;
    std::vector<int32_t> commands;
};

class RunAdultOptionsTest : public testsupport::AdultOptionsTest {
protected:
    void SetUp() override {
        testsupport::AdultOptionsTest::SetUp();
        // The test host goes in before the application launches and comes out after it finishes,
        // so the application never runs on the previous host.
        previousHost_ = platform::SetHost(&host_);
        app_.Launch();
    }
    void TearDown() override {
        app_.Finish();
        // The setup holds a pointer to wprefs_ and a lambda that refers to this fixture, so it is
        // cleared before either goes away.
        SetAdultOptionsSetup({});
        platform::SetHost(previousHost_);
        testsupport::AdultOptionsTest::TearDown();
    }

    // Runs the options with the sheet answering `result`.
    void Run(int result) {
        AdultOptionsSetup setup;
        setup.prefs = wprefs_.get();
        setup.previousModuleId = [] { return 50000; };
        setup.runSheet = [&](CAdultDialog &sheet) {
            title_ = sheet.windowTitle();
            return result;
        };
        SetAdultOptionsSetup(setup);
        RunAdultOptions();
        // Posted work waits until it is run. Without this step, what RunAdultOptions posts would
        // not yet have reached app_ when the test looks.
        RunPostedCallbacks();
    }

    platform::HeadlessHost host_;
    platform::Host *previousHost_ = nullptr;
    RecordingApp app_;
    QString title_;
};

TEST_F(RunAdultOptionsTest, PlayGoesBackToThePreviousModule) {
    Run(CAdultDialog::kPlay);
    EXPECT_EQ(title_, "Brainwick Harrowmere Mysteries");
    EXPECT_EQ(app_.requested, std::vector<int32_t>{50000});
    EXPECT_TRUE(app_.commands.empty());
}

TEST_F(RunAdultOptionsTest, EveryOtherWayOutPostsTheExitCommand) {
    // 0 is QDialog::Rejected, the result of a sheet dismissed without one of its buttons, and it
    // must end the game just as kQuit does.
    for (const int result : {CAdultDialog::kQuit, 0}) {
        // app_ serves both passes, so the first exit command would otherwise still be in the list
        // during the second.
        app_.commands.clear();
        Run(result);
        EXPECT_TRUE(app_.requested.empty());
        EXPECT_EQ(app_.commands, std::vector<int32_t>{57665}) << result;
    }
}

TEST_F(RunAdultOptionsTest, WithoutTheStartUpSettingsTheGameComesBackRatherThanStayBlack) {
    // prefs stays null here, which is the case under test: RunAdultOptions must skip the sheet and
    // ask for the previous module directly.
    AdultOptionsSetup setup;
    setup.previousModuleId = [] { return 60000; };
    setup.runSheet = [](CAdultDialog &) {
        // ADD_FAILURE does not return from the function, so it can be used in a lambda that has to
        // give back a value, where an ASSERT would not compile.
        ADD_FAILURE() << "no sheet without settings";
        return 0;
    };
    SetAdultOptionsSetup(setup);
    RunAdultOptions();
    RunPostedCallbacks();
    EXPECT_EQ(app_.requested, std::vector<int32_t>{60000});
    EXPECT_TRUE(app_.commands.empty());
}

TEST(RegisterAdultModuleTest, TheGameMakesModule90000AndItReturnsToTheModuleBefore) {
    FFarwindApp app;
    RegisterAdultModule(nullptr);
    const std::unique_ptr<XModule> module(app.CreateModule(nullptr, FFarwindApp::kAdultModule));
    EXPECT_NE(dynamic_cast<AdultModule *>(module.get()), nullptr);
    ASSERT_TRUE(GetAdultOptionsSetup().previousModuleId);
    // No module has been opened in this application, so the island is its starting answer. The
    // next check ties the callback to the application's own value.
    EXPECT_EQ(GetAdultOptionsSetup().previousModuleId(), FFarwindApp::kIslandModule);
    EXPECT_EQ(GetAdultOptionsSetup().previousModuleId(), app.GetPreviousModuleId());
    ASSERT_TRUE(GetAdultOptionsSetup().parentWindow);
    EXPECT_EQ(GetAdultOptionsSetup().parentWindow(), nullptr); // no Qt host in a test
    // The maker and the setup are shared by the whole process and would carry over into later
    // tests if they were left in place.
    FFarwindApp::SetAdultModuleMaker(nullptr);
    SetAdultOptionsSetup({});
}

} // namespace
