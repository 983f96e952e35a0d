/*
 * Follows a module through opening, palette changes, closing and failure by comparing the log that
 * the module and its recording services share. The services also count live panes and colour
 * tables, so a test can tell that what was built was deleted again. Current target and command
 * queue are shared by the whole program, so tests check or restore them as well as the module's
 * own state.
 */
#include "framework/core/XModule.h"

#include "framework/core/XCommand.h"
#include "framework/core/XCommandQueue.h"
#include "platform/HeadlessHost.h"
#include "tests/framework/core/ModuleTestSupport.h"
#include "tests/support/TestApplication.h"

#include <gtest/gtest.h>

namespace {

using moduletest::Fail;
using moduletest::Log;
using moduletest::TestModule;

// Does nothing when run; only its place in the undo history matters.
class NoteCommand : public XCommand {
public:
    void Do() override {}
    void Undo() override {}
    void Redo() override {}
};

class XModuleTest : public testing::Test {
protected:
    // The command queue outlives each test. Clearing it before and after keeps commands of one
    // test out of the counts of the next.
    XModuleTest() {
        app_.Launch();
        XCommandQueue::Get().ClearAll();
    }
    ~XModuleTest() override { XCommandQueue::Get().ClearAll(); }

    // The log from `from` on.
    Log From(size_t from) const { return Log(services_.log.begin() + from, services_.log.end()); }

    platform::HeadlessHost host_;
    moduletest::RecordingServices services_;
    testsupport::TestApplication app_;
};

TEST_F(XModuleTest, OpenBuildsTheScreenBehindAFadeInOrder) {
    TestModule module(services_.log, 20000, moduletest::Token<XWindow>(13));
    EXPECT_EQ(module.GetNextHandler(), &app_);
    module.Open();
    // Everything is built between fade out and fade in, so the screen is dark while panes appear.
    // Black is installed before the colours are restored, and the wait cursor brackets all the
    // work from before the fade until after the start.
    const Log expected = {"module 20000 open",
                          "wait cursor",
                          "colour translation",
                          "fade out",
                          "resources",
                          "new colours",
                          "install colours",
                          "display palette",
                          "size window",
                          "install colours",
                          "top pane",
                          "pane",
                          "layers",
                          "initialize",
                          "flush damage",
                          "install black",
                          "restore colours",
                          "fade in",
                          "install colours",
                          "start",
                          "cursor back"};
    EXPECT_EQ(services_.log, expected);
    EXPECT_EQ(services_.fadeMs, 500);
    EXPECT_TRUE(module.IsOpen());
    EXPECT_EQ(XCmdTarget::GetCurrentTarget(), &module);
    EXPECT_NE(module.GetPane(), nullptr);
    EXPECT_NE(module.GetAnimationLayer(), nullptr);
    module.Close();
}

TEST_F(XModuleTest, WithoutFadeItShowsUnfadedButStillPassesThroughBlack) {
    TestModule module(services_.log, 20000);
    module.SetFadeOnOpen(0);
    module.Open();
    // Here "unfaded" takes the place of "restore colours" and "fade in". Only the last six entries
    // are compared, as the building steps come before them.
    const Log tail = {"flush damage",    "install black", "unfaded",
                      "install colours", "start",         "cursor back"};
    EXPECT_EQ(Log(services_.log.end() - 6, services_.log.end()), tail);
    EXPECT_EQ(std::count(services_.log.begin(), services_.log.end(), "fade out"), 0);
    module.Close();
}

TEST_F(XModuleTest, OnADisplayWithoutPaletteTheFadeRestoresNoColours) {
    // Must be set before Open, which is where the fade takes place.
    services_.paletteDevice = false;
    TestModule module(services_.log, 20000);
    module.Open();
    EXPECT_EQ(std::count(services_.log.begin(), services_.log.end(), "restore colours"), 0);
    module.Close();
}

TEST_F(XModuleTest, CloseTearsDownFlushesCachesAndEmptiesTheUndoHistory) {
    TestModule module(services_.log, 20000);
    module.Open();
    XCommandQueue::Get().SetUndoDepth(2);
    (new NoteCommand)->Execute();
    (new NoteCommand)->Execute();
    // Moves one of the two commands to the redo list. The cut to depth 1 leaves it there, so Close
    // finds redo history to clear as well.
    XCommandQueue::Get().Undo();
    XCommandQueue::Get().SetUndoDepth(1);
    ASSERT_EQ(XCommandQueue::Get().GetRedoCount(), 1);
    ASSERT_GT(XCommandQueue::Get().GetUndoCount() + XCommandQueue::Get().GetRedoCount(), 0);

    // Marks the end of the opening entries, so that only those written by Close are compared.
    const size_t mark = services_.log.size();
    module.Close();
    const Log expected = {"module 20000 close", "wait cursor",    "delete top pane",
                          "release caches",     "delete colours", "cursor back"};
    EXPECT_EQ(From(mark), expected);
    EXPECT_FALSE(module.IsOpen());
    EXPECT_EQ(module.GetPane(), nullptr);
    EXPECT_EQ(module.GetAnimationLayer(), nullptr);
    EXPECT_EQ(module.GetColorTable(), nullptr);
    EXPECT_EQ(XCommandQueue::Get().GetUndoCount(), 0);
    EXPECT_EQ(XCommandQueue::Get().GetRedoCount(), 0);
    EXPECT_EQ(XCmdTarget::GetCurrentTarget(), &app_) << "the target role goes back";
    EXPECT_EQ(services_.livePanes, 0);
    EXPECT_EQ(services_.liveTables, 0);
}

TEST_F(XModuleTest, CloseOffTheTargetChainLeavesTheCurrentTargetAlone) {
    TestModule module(services_.log, 20000);
    module.Open();
    TestModule other(services_.log, 30000);
    // Takes the module off the chain of targets. Close may hand the role back to the application
    // only when the module is on that chain.
    ASSERT_EQ(XCmdTarget::SwitchTarget(&other), 1);
    module.Close();
    EXPECT_EQ(XCmdTarget::GetCurrentTarget(), &other);
    // The other module is local and about to be destroyed, so it must not stay the current target.
    XCmdTarget::SwitchTarget(&app_);
}

TEST_F(XModuleTest, AFailureWhileOpeningClosesTheModuleAndGoesOn) {
    // The three points lie early, midway and at the very end of opening, so different amounts have
    // been built when the failure comes.
    for (Fail where : {Fail::kOpenResources, Fail::kInitialize, Fail::kStart}) {
        services_.log.clear();
        TestModule module(services_.log, 20000);
        module.failAt = where;
        EXPECT_THROW(module.Open(), CResourceException);
        EXPECT_FALSE(module.IsOpen());
        // The test never calls Close itself: the failing Open must run it, and only once.
        EXPECT_EQ(std::count(services_.log.begin(), services_.log.end(), "module 20000 close"), 1);
        EXPECT_EQ(services_.livePanes, 0);
        EXPECT_EQ(services_.liveTables, 0);
        EXPECT_EQ(services_.log.back(), "cursor back");
        // A failed module must not stay the target, because it is destroyed at the end of this
        // pass.
        EXPECT_NE(XCmdTarget::GetCurrentTarget(), &module);
    }
}

TEST_F(XModuleTest, SetPaletteTakesDropsOrFadesToTheNewTable) {
    TestModule module(services_.log, 20000);
    module.Open();
    XColorTable *const current = module.GetColorTable();

    size_t mark = services_.log.size();
    module.SetPalette(nullptr, 1);
    EXPECT_TRUE(From(mark).empty()) << "no table: nothing happens";

    // SetPalette takes over the table it is given, so one it does not install is deleted.
    module.SetPalette(current, 0); // the same colours, no fade: dropped
    EXPECT_EQ(From(mark), Log{"delete colours"});
    services_.liveTables++; // the test handed in a table it did not make

    mark = services_.log.size();
    // Making the table writes a log entry of its own, which is why the comparison below starts at
    // mark + 1.
    XColorTable *const replacement = services_.NewSystemColorTable();
    module.SetPalette(replacement, 1);
    EXPECT_EQ(module.GetColorTable(), replacement);
    // The old table is deleted before the fade begins, so the fade must work with the replacement
    // alone.
    const Log faded = {"delete colours", "fade out", "restore colours", "install colours",
                       "fade in"};
    EXPECT_EQ(From(mark + 1), faded);
    module.Close();
}

TEST_F(XModuleTest, DeletingAnUnclosedModuleStillDeletesItsTopPane) {
    {
        // The inner scope destroys the module while it is still open, leaving the cleanup to its
        // destructor. The counts are read after that.
        TestModule module(services_.log, 20000);
        module.Open();
    }
    EXPECT_EQ(services_.livePanes, 0);
    EXPECT_EQ(services_.liveTables, 0);
}

} // namespace
