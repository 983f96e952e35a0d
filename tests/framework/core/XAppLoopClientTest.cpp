/*
 * Checks how the running loop switches from one module to another. GoToModule only posts a
 * request; when the host runs its pending messages, the loop client asks the application for the
 * new module, closes the old one, opens the new one and deletes the old. Modules and services
 * write what happens to one shared log, from which the tests read order and counts. Failures are
 * planted in a module through the application's prepare hook before the switch uses it.
 */
#include "framework/core/XAppLoopClient.h"

#include "framework/core/XApplication.h"
#include "framework/core/XString.h"
#include "platform/HeadlessHost.h"
#include "tests/framework/core/ModuleTestSupport.h"
#include "tests/support/TestApplication.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

namespace {

using moduletest::Fail;
using moduletest::Log;
using moduletest::TestModule;

// The game's application as far as switching goes: known ids make test modules, which the
// test may set up before they are handed over.
class SwitchingApp : public testsupport::TestApplication {
public:
    explicit SwitchingApp(Log &log) : log_(log) {}
    XModule *CreateModule(XWindow *window, int32_t moduleId) override {
        // Id 0 stands for an id the application doesn't know; the null answer must leave the
        // current module alone.
        if (moduleId == 0) {
            return nullptr;
        }
        auto *module = new TestModule(log_, moduleId, window);
        // Runs before the module is handed over, so a planted failure is in place by the time it
        // is opened.
        if (prepare) {
            prepare(*module);
        }
        return module;
    }
    std::function<void(TestModule &)> prepare;

private:
    Log &log_;
};

// Gives each test a launched application with no current module, connected to a headless host
// through the loop client.
class ModuleSwitchTest : public testing::Test {
protected:
    ModuleSwitchTest() {
        host_.SetLoopClient(&loop_);
        app_.Launch();
    }
    // The host outlives loop_, because members are destroyed in reverse order, so its pointer to
    // the client is cleared here. Finish may already have been called by the test itself and must
    // then do no harm.
    ~ModuleSwitchTest() override {
        app_.Finish();
        host_.SetLoopClient(nullptr);
    }

    // The cast holds because SwitchingApp makes nothing but TestModules.
    TestModule *Current() const {
        return static_cast<TestModule *>(XApplication::GetCurrentModule());
    }
    // Asks for the switch and lets the loop carry it out. A failed ASSERT_EQ leaves only this
    // helper, not the test that called it.
    void GoTo(int32_t id) {
        ASSERT_EQ(app_.GoToModule(id), 1);
        host_.RunPending();
    }
    int Count(const std::string &entry) const {
        return static_cast<int>(std::count(services_.log.begin(), services_.log.end(), entry));
    }

    // The order matters: app_ keeps a reference to the log inside services_, so services_ is built
    // before it and destroyed after it.
    platform::HeadlessHost host_;
    moduletest::RecordingServices services_;
    XAppLoopClient loop_;
    SwitchingApp app_{services_.log};
};

TEST_F(ModuleSwitchTest, TheSwitchHappensWhenTheLoopHandlesThePostedMessage) {
    app_.GoToModule(20000);
    EXPECT_EQ(XApplication::GetCurrentModule(), nullptr) << "nothing happens before the loop runs";
    host_.RunPending();
    ASSERT_NE(Current(), nullptr);
    EXPECT_EQ(Current()->GetModuleId(), 20000);
    EXPECT_TRUE(Current()->IsOpen());

    // Drops the entries of the first switch, so that the positions below belong to the second one
    // alone.
    services_.log.clear();
    GoTo(10000);
    EXPECT_EQ(Current()->GetModuleId(), 10000);
    // The new module is made first; the old one closes, the new one opens, the old one goes.
    const auto at = [this](const std::string &entry) {
        return std::find(services_.log.begin(), services_.log.end(), entry) - services_.log.begin();
    };
    EXPECT_LT(at("module 20000 close"), at("module 10000 open"));
    EXPECT_LT(at("module 10000 open"), at("module 20000 deleted"));
    EXPECT_EQ(services_.livePanes, 1);
}

TEST_F(ModuleSwitchTest, AnUnknownIdKeepsTheCurrentModule) {
    GoTo(20000);
    TestModule *island = Current();
    GoTo(0);
    EXPECT_EQ(Current(), island);
    EXPECT_TRUE(island->IsOpen());
}

TEST_F(ModuleSwitchTest, AModuleThatRefusesToOpenIsDeletedAndTheOldOneStaysOpen) {
    GoTo(20000);
    TestModule *island = Current();
    // Affects only modules made from now on; the island is already open.
    app_.prepare = [](TestModule &m) { m.mayOpen = false; };
    GoTo(50000);
    EXPECT_EQ(Current(), island);
    EXPECT_TRUE(island->IsOpen());
    EXPECT_EQ(Count("module 20000 close"), 0) << "the old module was never closed";
    EXPECT_EQ(Count("module 50000 deleted"), 1);
    EXPECT_EQ(services_.windowTarget, island)
        << "the window's chain leads to the module that stays";
}

TEST_F(ModuleSwitchTest, AModuleThatThrowsWhileOpeningBringsTheOldOneBack) {
    GoTo(20000);
    TestModule *island = Current();
    app_.prepare = [](TestModule &m) { m.failAt = Fail::kInitialize; };
    // The exception is swallowed by the switch because there is a module to return to. By then the
    // old module has been closed, unlike after a plain refusal, so its log shows a second open.
    EXPECT_NO_THROW(GoTo(60000));
    EXPECT_EQ(Current(), island);
    EXPECT_TRUE(island->IsOpen());
    EXPECT_EQ(Count("module 20000 open"), 2);
    EXPECT_EQ(Count("module 60000 deleted"), 1);
    EXPECT_EQ(services_.livePanes, 1);
    EXPECT_EQ(services_.windowTarget, island);
}

TEST_F(ModuleSwitchTest, WithoutAPreviousModuleTheFailureReachesTheCaller) {
    app_.prepare = [](TestModule &m) { m.failAt = Fail::kOpenResources; };
    app_.GoToModule(20000);
    // With nothing to fall back on, the exception passes out through the loop, and the half-opened
    // module must not leave its pane behind.
    EXPECT_THROW(host_.RunPending(), CResourceException);
    EXPECT_EQ(XApplication::GetCurrentModule(), nullptr);
    EXPECT_EQ(services_.livePanes, 0);
}

TEST_F(ModuleSwitchTest, WhenTheOldModuleCannotReopenNoModuleIsCurrent) {
    // The flag is planted while module 20000 is made, but it takes effect only at a second
    // opening, so the first switch succeeds. The next hook makes module 70000 fail at start, which
    // forces that second opening.
    app_.prepare = [](TestModule &m) { m.failReopen = true; };
    GoTo(20000);
    app_.prepare = [](TestModule &m) { m.failAt = Fail::kStart; };
    app_.GoToModule(70000);
    // Caught by hand to look at the text: both modules fail, and the caller must hear of the first
    // failure, not of the reopening that followed.
    try {
        host_.RunPending();
        ADD_FAILURE() << "the switch should have failed";
    } catch (const CResourceException &e) {
        EXPECT_NE(std::string(e.what()).find("module 70000 fails at start"), std::string::npos)
            << "the first failure is the one reported: " << e.what();
    }
    EXPECT_EQ(XApplication::GetCurrentModule(), nullptr);
    EXPECT_EQ(Count("module 20000 deleted"), 1);
}

TEST_F(ModuleSwitchTest, AModuleThatMayNotBeLeftBlocksSwitchingAndQuitting) {
    GoTo(20000);
    Current()->mayLeave = false;
    // A refused request must leave nothing behind for the loop, so the log may not grow even after
    // the pending messages have run.
    const size_t before = services_.log.size();
    EXPECT_EQ(app_.GoToModule(10000), 0);
    EXPECT_EQ(app_.Quit(), 0);
    host_.RunPending();
    EXPECT_EQ(services_.log.size(), before) << "nothing was posted";
    EXPECT_TRUE(host_.IsRunning());

    Current()->mayLeave = true;
    EXPECT_EQ(app_.Quit(), 1);
    host_.RunPending();
    EXPECT_FALSE(host_.IsRunning());
}

TEST_F(ModuleSwitchTest, FinishClosesAndDeletesTheCurrentModule) {
    GoTo(20000);
    app_.Finish();
    EXPECT_EQ(XApplication::GetCurrentModule(), nullptr);
    EXPECT_EQ(XApplication::GetApplication(), nullptr);
    EXPECT_EQ(Count("module 20000 close"), 1);
    EXPECT_EQ(Count("module 20000 deleted"), 1);
    EXPECT_EQ(services_.livePanes, 0);
    // The fetchers are released last, after the module that may have used them is closed and
    // deleted.
    EXPECT_EQ(services_.log.back(), "release fetchers");
}

TEST_F(ModuleSwitchTest, TheArchiveIsOpenedInTheApplicationFolderUnlessUnnamed) {
    EXPECT_EQ(Count("release fetchers"), 0);
    // The fixture launched without an archive name, so the application is finished and launched
    // again with one. The log is cleared in between to leave only the entries of the new launch.
    app_.Finish();
    services_.log.clear();
    app_.archiveName = "Harrowme.ORB";
    app_.Launch();
    ASSERT_EQ(services_.log.size(), 1u);
    const std::string path = services_.log[0];
    EXPECT_EQ(path.rfind("open archive ", 0), 0u);
    // The name is 12 characters long; what stands before it is the folder.
    EXPECT_EQ(path.substr(path.size() - 12), "Harrowme.ORB");

    app_.Finish();
    services_.log.clear();
    // A name of 300 characters makes Launch throw, and the application must not stay registered
    // afterwards.
    app_.archiveName = XString(std::string(300, 'a').c_str());
    EXPECT_THROW(app_.Launch(), CFileException);
    EXPECT_EQ(XApplication::GetApplication(), nullptr) << "a failed launch finishes";
    EXPECT_EQ(Count("open archive"), 0);
}

} // namespace
