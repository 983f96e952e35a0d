/*
 * Drives timers by a test clock and explicit polls, so no test depends on real time. A new timer
 * joins the default manager, which comes into being with the first timer and goes with the last;
 * PollAllTimerManagers then walks the managers and fires each timer whose period has passed since
 * its last firing. Many of the tests change the set of timers from inside a firing, which the walk
 * must survive without skipping or touching a destroyed timer.
 */
#include "framework/core/XTimer.h"
#include "framework/core/XTimerMgr.h"
#include "tests/support/TestClock.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

// A timer that records the clock at each firing and runs an optional action.
class Probe : public XTimer {
public:
    // The suspend count goes to the base class, so a timer made with 1 needs one Resume before it
    // can fire.
    Probe(int32_t period, std::vector<uint32_t> *firings = nullptr, int suspended = 0)
        : XTimer(period, suspended), firings_(firings) {}
    std::function<void()> onFire;
    int fired = 0;
    void Fire() override {
        ++fired;
        if (firings_ != nullptr) {
            firings_->push_back(platform::TickCount());
        }
        // The action comes last because it may destroy this very timer; no member may be used
        // after it.
        if (onFire) {
            onFire();
        }
    }

private:
    std::vector<uint32_t> *firings_;
};

class XTimerTest : public ::testing::Test {
protected:
    void TearDown() override {
        // By this time the locals of the test body are destroyed, so a manager that is still there
        // points to a timer left behind.
        EXPECT_EQ(XTimerMgr::GetDefault(), nullptr) << "a timer outlived its test";
        EXPECT_EQ(XTimerMgr::GetManagerCount(), 0u);
    }

    testsupport::TestClock clock{1000};
    std::vector<uint32_t> firings;
};

TEST_F(XTimerTest, DueTimerFiresOncePerPollMeasuredFromItsLastFiring) {
    Probe timer(100, &firings);
    // The timer was made at 1000. At 1060 only 60 ms have passed, at 1120 it fires, and at 1130
    // just 10 ms have passed since then.
    for (uint32_t at : {0u, 60u, 120u, 130u}) {
        clock.Set(1000 + at);
        PollAllTimerManagers();
    }
    EXPECT_EQ(firings, (std::vector<uint32_t>{1120}));

    // Periods missed while nobody polled are not made up.
    clock.Set(1120 + 450);
    PollAllTimerManagers();
    PollAllTimerManagers();
    clock.Advance(99);
    PollAllTimerManagers();
    clock.Advance(1);
    PollAllTimerManagers();
    EXPECT_EQ(firings, (std::vector<uint32_t>{1120, 1570, 1670}));
}

TEST_F(XTimerTest, PeriodZeroFiresAtEveryPoll) {
    Probe timer(0);
    PollAllTimerManagers();
    PollAllTimerManagers();
    EXPECT_EQ(timer.fired, 2);
}

TEST_F(XTimerTest, FiringSurvivesTheWrapOfTheClock) {
    // The start lies 64 ms before the 32-bit clock wraps. 0x10 is 16 ms after it, 80 in all, and
    // 0x24 is 36 ms after it, 100 in all. Elapsed time must be an unsigned difference, not a
    // comparison of two clock values.
    clock.Set(0xFFFFFFC0u);
    Probe timer(100, &firings);
    clock.Set(0x10);
    PollAllTimerManagers();
    EXPECT_TRUE(firings.empty()) << "only 80 ms passed across the wrap";
    clock.Set(0x24);
    PollAllTimerManagers();
    EXPECT_EQ(firings, (std::vector<uint32_t>{0x24}));
}

TEST_F(XTimerTest, EqualTimersFireInCreationOrder) {
    std::vector<int> order;
    Probe first(50), second(50);
    first.onFire = [&] { order.push_back(1); };
    second.onFire = [&] { order.push_back(2); };
    clock.Advance(50);
    PollAllTimerManagers();
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

TEST_F(XTimerTest, SuspendedTimerWaitsAndFiresAtTheFirstPollAfterResume) {
    Probe timer(100, &firings, 1);
    EXPECT_TRUE(timer.IsSuspended());
    clock.Advance(5000);
    PollAllTimerManagers();
    EXPECT_TRUE(firings.empty());
    // Time went on counting during the suspension: 5000 ms have passed since 1000, so the first
    // poll fires at 6000 and the second finds nothing due.
    timer.Resume();
    PollAllTimerManagers();
    PollAllTimerManagers();
    EXPECT_EQ(firings, (std::vector<uint32_t>{6000}));

    timer.Suspend();
    clock.Advance(100);
    PollAllTimerManagers();
    EXPECT_EQ(firings.size(), 1u);
}

TEST_F(XTimerTest, PeriodChangeKeepsTheLastFiring) {
    Probe timer(1000, &firings);
    clock.Advance(300);
    // 300 ms have passed since creation, which already exceeds the new period, so the poll fires
    // at 1300. Restarting the count here would have delayed it to 1500.
    timer.SetPeriod(200);
    EXPECT_EQ(timer.GetPeriod(), 200);
    PollAllTimerManagers();
    EXPECT_EQ(firings, (std::vector<uint32_t>{1300}));
}

TEST_F(XTimerTest, FireMayDestroyItsOwnTimer) {
    auto doomed = std::make_unique<Probe>(0);
    Probe after(0);
    doomed->onFire = [&] { doomed.reset(); };
    PollAllTimerManagers();
    EXPECT_EQ(doomed, nullptr);
    EXPECT_EQ(after.fired, 1) << "the poll went on with the next timer";
}

TEST_F(XTimerTest, TimerDestroyedOrStoppedByAnotherInTheSamePollIsSkipped) {
    Probe killer(0);
    auto victim = std::make_unique<Probe>(0);
    Probe stopped(0);
    Probe last(0);
    // Both targets come later in the same walk and both are due, so only a check made at their
    // turn, not a list of due timers taken beforehand, keeps them quiet.
    killer.onFire = [&] {
        victim.reset();
        stopped.Suspend();
    };
    PollAllTimerManagers();
    EXPECT_EQ(killer.fired, 1);
    EXPECT_EQ(stopped.fired, 0);
    EXPECT_EQ(last.fired, 1);
}

TEST_F(XTimerTest, DestroyingAnEarlierTimerDoesNotSkipTheNextOne) {
    auto early = std::make_unique<Probe>(0);
    Probe middle(0);
    Probe late(0);
    // The timer removed here has already had its turn. Its removal shifts the later ones forward,
    // and a walk that kept its old index would step over the next timer.
    middle.onFire = [&] { early.reset(); };
    PollAllTimerManagers();
    EXPECT_EQ(late.fired, 1);
}

TEST_F(XTimerTest, TimerMadeDuringAPollIsReachedButFiresOnlyWithPeriodZero) {
    std::unique_ptr<Probe> zero, hundred;
    Probe maker(0);
    maker.onFire = [&] {
        // Only the first firing makes the timers. Both are appended behind the maker and reached
        // in the same poll, where 0 ms have passed: enough for period 0, too little for 100.
        if (!zero) {
            zero = std::make_unique<Probe>(0);
            hundred = std::make_unique<Probe>(100);
        }
    };
    PollAllTimerManagers();
    EXPECT_EQ(zero->fired, 1);
    EXPECT_EQ(hundred->fired, 0);
}

TEST_F(XTimerTest, LastTimerTakesTheDefaultManagerWithIt) {
    EXPECT_EQ(XTimerMgr::GetDefault(), nullptr);
    PollAllTimerManagers(); // nothing exists: nothing happens
    {
        Probe timer(10);
        ASSERT_NE(XTimerMgr::GetDefault(), nullptr);
        EXPECT_EQ(XTimerMgr::GetManagerCount(), 1u);
        EXPECT_EQ(timer.GetManager(), XTimerMgr::GetDefault());
    }
    EXPECT_EQ(XTimerMgr::GetDefault(), nullptr);
    EXPECT_EQ(XTimerMgr::GetManagerCount(), 0u);
    Probe again(10);
    EXPECT_NE(XTimerMgr::GetDefault(), nullptr);
}

TEST_F(XTimerTest, LastTimerDestroyedInsideThePollEndsItSafely) {
    auto only = std::make_unique<Probe>(0);
    only->onFire = [&] { only.reset(); };
    PollAllTimerManagers();
    EXPECT_EQ(only, nullptr);
    EXPECT_EQ(XTimerMgr::GetDefault(), nullptr);

    // The same from a second manager's poll: the default manager goes, the walk survives.
    XTimerMgr own;
    auto victim = std::make_unique<Probe>(0);
    Probe *mover = nullptr;
    {
        auto killer = std::make_unique<Probe>(0);
        // A timer can only be moved after leaving its present manager. This leaves the victim as
        // the last timer of the default manager, so its destruction removes that manager while the
        // poll is under way.
        XTimerMgr::GetDefault()->RemoveTimer(killer.get());
        own.AddTimer(killer.get());
        killer->onFire = [&] { victim.reset(); };
        mover = killer.get();
        EXPECT_EQ(mover->GetManager(), &own);
        PollAllTimerManagers();
        EXPECT_EQ(victim, nullptr);
        EXPECT_EQ(XTimerMgr::GetDefault(), nullptr);
    }
    // The killer was destroyed at the end of the block and must have removed itself from the
    // manager that held it then.
    EXPECT_EQ(own.GetTimerCount(), 0u);
}

TEST_F(XTimerTest, SuspendedManagerIsNotPolled) {
    // The argument is a suspend count, so a single Resume is enough to have the manager polled.
    XTimerMgr own(1);
    Probe timer(0);
    XTimerMgr::GetDefault()->RemoveTimer(&timer);
    own.AddTimer(&timer);
    PollAllTimerManagers();
    EXPECT_EQ(timer.fired, 0);
    own.Resume();
    PollAllTimerManagers();
    EXPECT_EQ(timer.fired, 1);
}

TEST_F(XTimerTest, DestroyedManagerLeavesItsTimersAlive) {
    Probe keeper(1000); // keeps the default manager alive
    Probe timer(0);
    {
        XTimerMgr own;
        XTimerMgr::GetDefault()->RemoveTimer(&timer);
        own.AddTimer(&timer);
        EXPECT_EQ(XTimerMgr::GetManagerCount(), 2u);
    }
    // The manager cleared the timer's link as it was destroyed. Such a timer is reached by no poll
    // until it is added to a manager again.
    EXPECT_EQ(timer.GetManager(), nullptr);
    PollAllTimerManagers();
    EXPECT_EQ(timer.fired, 0);
    XTimerMgr::GetDefault()->AddTimer(&timer);
    PollAllTimerManagers();
    EXPECT_EQ(timer.fired, 1);
}

} // namespace
