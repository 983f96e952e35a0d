/*
 * Posts callbacks and commands to a queue and empties it by hand with RunPostedCallbacks, checking
 * order, deletion, exceptions and the result. Nothing runs at posting time, so each test can
 * change state between the post and the drain. Step wraps a function and counts its own
 * destruction, while Recorder keeps the commands and senders that reach it. The queue is shared by
 * the tests, so the fixture checks on both sides of each one that nothing is left in it.
 */
#include "framework/core/XPostedCallback.h"
#include "framework/core/XCmdTarget.h"
#include "framework/core/XException.h"
#include "framework/core/XPostedCmd.h"
#include "platform/HeadlessHost.h"
#include "tests/support/WaitUntil.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

// A callback that runs a function and counts its own deletion.
class Step : public XPostedCallback {
public:
    // `deleted` must outlive the step, because the destructor writes through it. Pass false for
    // `deleteAfterRun` when the step is not on the heap.
    Step(std::function<void()> action, int *deleted = nullptr, bool deleteAfterRun = true)
        : action_(std::move(action)), deleted_(deleted) {
        SetDeleteAfterRun(deleteAfterRun ? 1 : 0);
    }
    ~Step() override {
        if (deleted_ != nullptr) {
            ++*deleted_;
        }
    }
    void Execute() override { action_(); }

private:
    std::function<void()> action_;
    int *deleted_;
};

// The step is allocated here and given up: the drain deletes it after running it, so the caller
// keeps no pointer.
void PostStep(std::function<void()> action, int *deleted = nullptr) {
    (new Step(std::move(action), deleted))->Post();
}

class XPostedCallbackTest : public ::testing::Test {
protected:
    // A failed ASSERT here keeps the test body from running on top of another test's leftovers.
    void SetUp() override { ASSERT_EQ(RunPostedCallbacks(), 0) << "queue not empty at start"; }
    void TearDown() override { EXPECT_EQ(RunPostedCallbacks(), 0) << "left in the queue"; }

    std::vector<std::string> ran;
};

TEST_F(XPostedCallbackTest, RunsInPostingOrderAndDeletesAfterRunning) {
    int deleted = 0;
    for (const char *name : {"A", "B", "C"}) {
        PostStep([this, name] { ran.push_back(name); }, &deleted);
    }
    EXPECT_EQ(deleted, 0);
    // The result is a flag and not a count: three callbacks ran and it is still 1.
    EXPECT_EQ(RunPostedCallbacks(), 1);
    EXPECT_EQ(ran, (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(deleted, 3);
    EXPECT_EQ(RunPostedCallbacks(), 0) << "an empty queue runs nothing";
}

TEST_F(XPostedCallbackTest, CallbackPostedDuringTheDrainRunsInItAfterThoseAlreadyQueued) {
    PostStep([this] {
        ran.push_back("A");
        // B is already waiting when A posts this, so A2 lands behind it, yet the same drain still
        // reaches it.
        PostStep([this] { ran.push_back("A2"); });
    });
    PostStep([this] { ran.push_back("B"); });
    EXPECT_EQ(RunPostedCallbacks(), 1);
    EXPECT_EQ(ran, (std::vector<std::string>{"A", "B", "A2"}));
}

TEST_F(XPostedCallbackTest, KeptCallbackIsNotDeleted) {
    int deleted = 0;
    // This step lives on the stack, so the drain must not delete it; the flag is cleared for that
    // reason.
    Step kept([this] { ran.push_back("kept"); }, &deleted, false);
    kept.Post();
    EXPECT_EQ(RunPostedCallbacks(), 1);
    EXPECT_EQ(ran.size(), 1u);
    EXPECT_EQ(deleted, 0);
}

TEST_F(XPostedCallbackTest, FrameworkExceptionGoesToTheHostAndTheDrainGoesOn) {
    platform::HeadlessHost host;
    int deleted = 0;
    PostStep([] { throw XRangeException("callback failed"); }, &deleted);
    EXPECT_EQ(RunPostedCallbacks(), 0) << "nothing ran to its end";
    EXPECT_EQ(deleted, 1);
    ASSERT_EQ(host.GetReportedExceptions().size(), 1u);
    EXPECT_EQ(host.GetReportedExceptions()[0], "callback failed");

    PostStep([] { throw CFileException(CFileException::endOfFile); }, &deleted);
    PostStep([this] { ran.push_back("behind"); }, &deleted);
    EXPECT_EQ(RunPostedCallbacks(), 1);
    EXPECT_EQ(ran, (std::vector<std::string>{"behind"}));
    // One deletion from the first drain and two from this one: the step that threw is deleted like
    // the one that ran.
    EXPECT_EQ(deleted, 3);
}

TEST_F(XPostedCallbackTest, OtherExceptionLeavesTheDrainButLosesNothingBehindIt) {
    int deleted = 0;
    PostStep([this] { ran.push_back("A"); });
    PostStep([] { throw std::runtime_error("not ours"); }, &deleted);
    PostStep([this] { ran.push_back("C"); });
    // Only framework exceptions go to the host. This one passes through to the caller and stops
    // the drain, with C still queued for the next.
    EXPECT_THROW(RunPostedCallbacks(), std::runtime_error);
    EXPECT_EQ(deleted, 1) << "the thrower is still deleted";
    EXPECT_EQ(ran, (std::vector<std::string>{"A"}));
    EXPECT_EQ(RunPostedCallbacks(), 1);
    EXPECT_EQ(ran, (std::vector<std::string>{"A", "C"}));
}

TEST_F(XPostedCallbackTest, PostsFromAnotherThreadRunInOrderOnTheDrainingThread) {
    constexpr int kCount = 2000;
    std::vector<int> order;
    std::vector<std::thread::id> runners;
    std::atomic<bool> done{false};
    // The two vectors need no lock: the poster only captures references to them, and the pushes
    // happen during a drain on the test's thread.
    std::thread poster([&] {
        for (int i = 0; i < kCount; ++i) {
            PostStep([&order, &runners, i] {
                order.push_back(i);
                runners.push_back(std::this_thread::get_id());
            });
        }
        // Set after the last post, so whoever sees it true knows that everything has been queued.
        done = true;
    });
    // Drain while the other thread posts; the last drain after it finished takes the rest.
    EXPECT_TRUE(testsupport::WaitUntil([&] {
        RunPostedCallbacks();
        return done.load();
    }));
    // The wait uses EXPECT so that a timeout still gets here; destroying a thread that was not
    // joined would end the process.
    poster.join();
    // The predicate drains before it reads the flag, so callbacks posted between those two steps
    // may still be waiting.
    RunPostedCallbacks();

    // A fatal check, since the loop below indexes both vectors up to kCount.
    ASSERT_EQ(order.size(), static_cast<size_t>(kCount));
    for (int i = 0; i < kCount; ++i) {
        ASSERT_EQ(order[i], i);
        ASSERT_EQ(runners[i], std::this_thread::get_id());
    }
}

// A target that records the commands it handles.
class Recorder : public XCmdTarget {
public:
    explicit Recorder(int accepts = 1) : accepts_(accepts) {}
    std::vector<int32_t> commands;
    std::vector<XCmdTarget *> senders;
    int HandleCommand(int32_t command, XCmdTarget *sender) override {
        commands.push_back(command);
        senders.push_back(sender);
        return 1;
    }
    int CanBeTarget() override { return accepts_; }

private:
    int accepts_;
};

TEST_F(XPostedCallbackTest, PostedCommandReachesItsTargetAsTheSender) {
    // It refuses to become the current target, yet a command addressed to it directly still
    // arrives.
    Recorder target(0);
    PostCommand(&target, 0x4153524C);
    EXPECT_TRUE(target.commands.empty()) << "nothing before the drain";
    EXPECT_EQ(RunPostedCallbacks(), 1);
    EXPECT_EQ(target.commands, (std::vector<int32_t>{0x4153524C}));
    EXPECT_EQ(target.senders, (std::vector<XCmdTarget *>{&target}));
}

TEST_F(XPostedCallbackTest, UntargetedCommandGoesToTheTargetCurrentWhenItRuns) {
    Recorder first, second;
    ASSERT_EQ(XCmdTarget::SwitchTarget(&first), 1);
    // A null target is looked up at the drain and not now, so 42 goes to `second` although `first`
    // is current here.
    PostCommand(nullptr, 42);
    ASSERT_EQ(XCmdTarget::SwitchTarget(&second), 1);
    RunPostedCallbacks();
    EXPECT_TRUE(first.commands.empty());
    EXPECT_EQ(second.commands, (std::vector<int32_t>{42}));

    ASSERT_EQ(XCmdTarget::SwitchTarget(nullptr), 1);
    PostCommand(nullptr, 43);
    EXPECT_EQ(RunPostedCallbacks(), 1) << "with no current target it does nothing, quietly";
    EXPECT_EQ(second.commands.size(), 1u);
}

TEST_F(XPostedCallbackTest, CommandQueuedForATargetThatDiedDoesNothing) {
    Recorder survivor;
    ASSERT_EQ(XCmdTarget::SwitchTarget(&survivor), 1);
    {
        // Destroyed at the end of this block while its command 7 is still queued. The result of 1
        // below comes from command 8.
        auto doomed = std::make_unique<Recorder>(0);
        PostCommand(doomed.get(), 7);
        PostCommand(&survivor, 8);
    }
    EXPECT_EQ(RunPostedCallbacks(), 1);
    EXPECT_EQ(survivor.commands, (std::vector<int32_t>{8}))
        << "the dead target's command neither crashed nor went to the current target";
    // The survivor is a local object and must not stay current after the test.
    ASSERT_EQ(XCmdTarget::SwitchTarget(nullptr), 1);
}

} // namespace
