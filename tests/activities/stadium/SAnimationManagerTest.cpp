#include "activities/stadium/animation/SAnimationManager.h"

#include "activities/stadium/animation/MStadiumAnimationPane.h"
#include "activities/stadium/animation/SManagedClassicAnimation.h"
#include "activities/stadium/animation/SManagedPixcelAnimation.h"
#include "framework/core/XPostedCallback.h"
#include "framework/core/XPostedCmd.h"
#include "framework/display/XAnimation.h"
#include "framework/media/XPixelMap.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Writes down what the manager tells it; may start work of its own when a batch is done.
class LoggingOwner : public MStadiumAnimationPane {
public:
    void OnAnimationsCancelled() override { calls.push_back("cancelled"); }
    void OnAnimationsDone() override {
        calls.push_back("done");
        if (onDone) {
            onDone();
        }
    }

    std::vector<std::string> calls;
    std::function<void()> onDone;
};

using Calls = std::vector<std::string>;

// Animations off any layer: nothing steps them, so each ends only when the test notifies it
// (as its own step would) or the manager cancels it.
class SAnimationManagerTest : public ::testing::Test {
protected:
    void SetUp() override { RunPostedCallbacks(); }
    void TearDown() override { RunPostedCallbacks(); }

    // An actor given a program (a slide), so it runs until it is notified or cancelled.
    SManagedClassicAnimation &Actor(bool withProgram = true) {
        actors_.push_back(
            std::make_unique<SManagedClassicAnimation>(XPoint(50, 50), nullptr, XPoint(0, 0), 0));
        if (withProgram) {
            actors_.back()->Slide(XPoint(4, 0), 0);
        }
        return *actors_.back();
    }
    SManagedPixcelAnimation &Fader() {
        faders_.push_back(
            std::make_unique<SManagedPixcelAnimation>(new XPixelMap(XSize(4, 4)), true, nullptr));
        return *faders_.back();
    }
    // The actor's program runs out, and its next step says so (-1).
    static void RunOut(SManagedClassicAnimation &actor) {
        actor.ClearInstructions();
        actor.Step();
    }
    // Runs the posted callbacks, as the message loop does after each message.
    Calls Pump() {
        RunPostedCallbacks();
        return owner_.calls;
    }

    LoggingOwner owner_;
    std::vector<std::unique_ptr<SManagedClassicAnimation>> actors_;
    std::vector<std::unique_ptr<SManagedPixcelAnimation>> faders_;
    SAnimationManager manager_{nullptr, &owner_};
};

TEST_F(SAnimationManagerTest, EndsOnlyAfterAllAddedAndOnlyOnALaterTurn) {
    // An empty batch.
    manager_.AllAdded();
    EXPECT_TRUE(owner_.calls.empty()) << "never reported inside AllAdded";
    EXPECT_EQ(Pump(), Calls{"done"});

    // Animations that all end while the batch is still filling.
    owner_.calls.clear();
    SManagedClassicAnimation &a = Actor();
    SManagedPixcelAnimation &f = Fader();
    manager_.AddClassic(&a);
    manager_.AddFader(&f, SAnimationManager::kFadeOut);
    EXPECT_EQ(a.GetIndex(), 0);
    EXPECT_EQ(f.GetIndex(), 1);
    RunOut(a);
    f.Notify(kAnimStopped);
    EXPECT_TRUE(manager_.IsAllDone());
    EXPECT_EQ(Pump(), Calls{}) << "the batch is not complete yet";
    manager_.AllAdded();
    EXPECT_EQ(owner_.calls, Calls{});
    EXPECT_EQ(Pump(), Calls{"done"});

    // After the end the animations are out of any batch: a late stop is counted nowhere.
    EXPECT_EQ(a.GetIndex(), -1);
    EXPECT_EQ(f.GetIndex(), -1);
    EXPECT_EQ(a.GetManager(), nullptr);
    EXPECT_EQ(f.GetManager(), nullptr);
    EXPECT_EQ(manager_.GetCount(), 0);
    EXPECT_FALSE(manager_.IsAllAdded());
    EXPECT_FALSE(manager_.IsAllDone());
    f.Notify(kAnimStopped);
    a.Notify(kAnimEnded);
    EXPECT_EQ(Pump(), Calls{"done"});
}

TEST_F(SAnimationManagerTest, OnlyCodesOfTheEndAreTakenAndOnlyInABatch) {
    SManagedClassicAnimation &a = Actor();
    const int32_t codes[] = {kAnimFinished,  kAnimStarted,     kAnimStopped,         kAnimEnded,
                             kAnimActivated, kAnimDeactivated, kAnimSequenceDropped, -100};
    for (int32_t code : codes) {
        EXPECT_FALSE(a.HandleNotification(code)) << "out of a batch, code " << code;
    }
    manager_.AddClassic(&a);
    for (int32_t code : codes) {
        const bool ends = code == kAnimFinished || code == kAnimStopped || code == kAnimEnded;
        EXPECT_EQ(a.HandleNotification(code), ends) << "code " << code;
    }
    EXPECT_TRUE(manager_.IsCancelled()) << "-4 marks the batch cancelled";
}

TEST_F(SAnimationManagerTest, FaderDirectionsSetTheStartLevelAndFadeOverASecond) {
    struct Case {
        int32_t direction;
        XFixed level;
        bool scheduled;
    };
    for (const Case &c : {Case{0, XFixed(1), true}, Case{1, XFixed(0), true},
                          Case{2, XFixed(0), false}, Case{-1, XFixed(0), false}}) {
        SManagedPixcelAnimation &f = Fader();
        manager_.AddFader(&f, c.direction);
        EXPECT_EQ(f.GetLevel(), c.level) << "direction " << c.direction;
        EXPECT_EQ(f.GetNextTime() != kNotScheduled, c.scheduled) << "direction " << c.direction;
    }
}

TEST_F(SAnimationManagerTest, AFaderThatDoesNotMoveHoldsTheBatchUntilCancelled) {
    SManagedPixcelAnimation &still = Fader();
    manager_.AddFader(&still, 2);
    manager_.AllAdded();
    EXPECT_EQ(Pump(), Calls{});
    EXPECT_EQ(Pump(), Calls{});
    PostCommand(&manager_, SAnimationManager::kCancelBatch);
    EXPECT_EQ(Pump(), Calls{"done"}) << "a stopped fade is no cancelled animation";
}

TEST_F(SAnimationManagerTest, CancellingARunningScriptIsReportedBeforeTheEnd) {
    SManagedPixcelAnimation &in = Fader();
    SManagedPixcelAnimation &out = Fader();
    SManagedClassicAnimation &running = Actor();
    manager_.AddFader(&in, SAnimationManager::kFadeIn);
    manager_.AddClassic(&running);
    manager_.AddFader(&out, SAnimationManager::kFadeOut);
    manager_.AllAdded();
    ASSERT_TRUE(running.IsRunning());

    EXPECT_EQ(manager_.HandleCommand(SAnimationManager::kCancelBatch, nullptr), 1);
    EXPECT_EQ(owner_.calls, Calls{}) << "the end comes through the posted command";
    EXPECT_FALSE(running.IsRunning());
    EXPECT_EQ(running.GetPosition(), XPoint(62, 50)) << "the slide was carried to its end";
    EXPECT_EQ(Pump(), (Calls{"cancelled", "done"}));

    // The next batch starts with a clean flag.
    owner_.calls.clear();
    manager_.AllAdded();
    EXPECT_EQ(Pump(), Calls{"done"});
}

TEST_F(SAnimationManagerTest, ABatchEndsOnceWhateverArrivesAfterItsEnd) {
    SManagedPixcelAnimation &f = Fader();
    SManagedClassicAnimation &a = Actor();
    manager_.AddFader(&f, SAnimationManager::kFadeIn);
    manager_.AddClassic(&a);
    manager_.AllAdded();
    f.Notify(kAnimStopped);
    RunOut(a);
    // The end is posted; before it runs, the pane cancels and the fade reports again.
    f.Notify(kAnimStopped);
    manager_.HandleCommand(SAnimationManager::kCancelBatch, nullptr);

    // The owner starts the next batch as soon as it hears the end: the stale posts of the
    // first batch must not end it.
    SManagedClassicAnimation &next = Actor();
    owner_.onDone = [&] {
        owner_.onDone = nullptr;
        manager_.AddClassic(&next);
        manager_.AllAdded();
    };
    EXPECT_EQ(Pump(), Calls{"done"});
    EXPECT_EQ(manager_.GetCount(), 1);
    EXPECT_EQ(next.GetIndex(), 0);
    RunOut(next);
    EXPECT_EQ(Pump(), (Calls{"done", "done"}));
}

TEST_F(SAnimationManagerTest, AnActorWithoutAProgramDoesNotHoldItsBatch) {
    // Enrolled first, it has ended before the running one joins: that must not end the batch.
    SManagedClassicAnimation &idle = Actor(false);
    SManagedClassicAnimation &busy = Actor();
    idle.SetActive(false);
    manager_.AddClassic(&idle);
    manager_.AddClassic(&busy);
    EXPECT_TRUE(idle.IsActive());
    manager_.AllAdded();
    EXPECT_EQ(Pump(), Calls{});
    RunOut(busy);
    EXPECT_EQ(Pump(), Calls{"done"});
}

TEST_F(SAnimationManagerTest, AnAnimationDestroyedInABatchLeavesItAsEnded) {
    SManagedClassicAnimation &a = Actor();
    SManagedPixcelAnimation &f = Fader();
    manager_.AddClassic(&a);
    manager_.AddFader(&f, SAnimationManager::kFadeIn);
    manager_.AllAdded();
    actors_.clear();
    EXPECT_EQ(Pump(), Calls{});
    // The cancel must not reach the destroyed actor.
    manager_.HandleCommand(SAnimationManager::kCancelBatch, nullptr);
    EXPECT_EQ(Pump(), Calls{"done"});
}

TEST_F(SAnimationManagerTest, AManagerDestroyedFirstLeavesNoWayBackToIt) {
    SManagedClassicAnimation &a = Actor();
    {
        LoggingOwner other;
        SAnimationManager doomed(nullptr, &other);
        doomed.AddClassic(&a);
        doomed.AllAdded();
        RunOut(a); // its end is posted
    }
    EXPECT_EQ(a.GetManager(), nullptr);
    EXPECT_EQ(a.GetIndex(), -1);
    a.Notify(kAnimStopped);
    EXPECT_EQ(Pump(), Calls{}) << "the posted end of a dead manager does nothing";
}

TEST_F(SAnimationManagerTest, OtherCommandsGoToTheBase) {
    EXPECT_EQ(manager_.GetNextHandler(), nullptr);
    EXPECT_EQ(manager_.HandleCommand(16102, nullptr), 0);
}

} // namespace
