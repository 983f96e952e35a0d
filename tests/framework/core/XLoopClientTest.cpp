/*
 * Runs timers, idle tasks and posted callbacks through a loop client on a simulated clock and
 * checks the exact tick of what happens. The fixture's host starts at tick 1000; Advance moves the
 * clock in 10 ms beats, while RunPending works off what is waiting without moving it. The helper
 * classes append to vectors owned by the test, so order and time are compared as whole lists.
 * GetWakeDelay is read between steps to see how long the loop would sleep.
 */
#include "framework/core/XLoopClient.h"
#include "framework/core/XIdler.h"
#include "framework/core/XPostedCallback.h"
#include "framework/core/XTimer.h"
#include "platform/HeadlessHost.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using Log = std::vector<std::string>;

// Notes the tick of each firing. It keeps a reference, so the vector must outlive the timer;
// constructing one is enough to set it running.
class Stamp : public XTimer {
public:
    Stamp(int32_t period, std::vector<uint32_t> &firings) : XTimer(period), firings_(firings) {}
    void Fire() override { firings_.push_back(platform::TickCount()); }

private:
    std::vector<uint32_t> &firings_;
};

// Each idle call is logged with its tick, so one entry such as idle@1010 pins both order and time.
// The optional onIdle hook runs after the entry is written, so whatever it causes appears later in
// the log.
class Task : public XIdler {
public:
    explicit Task(Log &log) : log_(log) {}
    std::function<void()> onIdle;
    void IdleBegin() override { log_.push_back("begin@" + std::to_string(platform::TickCount())); }
    void Idle() override {
        log_.push_back("idle@" + std::to_string(platform::TickCount()));
        if (onIdle) {
            onIdle();
        }
    }
    void IdleEnd() override { log_.push_back("end@" + std::to_string(platform::TickCount())); }

private:
    Log &log_;
};

// Made with new, posted and never deleted by the tests: ownership goes along with Post.
class Step : public XPostedCallback {
public:
    explicit Step(std::function<void()> action) : action_(std::move(action)) {}
    void Execute() override { action_(); }

private:
    std::function<void()> action_;
};

class XLoopClientTest : public ::testing::Test {
protected:
    void SetUp() override { host.SetLoopClient(&client); }
    platform::HeadlessHost host{1000};
    XLoopClient client;
    std::vector<uint32_t> firings;
    Log log;
};

TEST_F(XLoopClientTest, TimersFireOnTheTicksMeasuredFromTheirLastFiring) {
    Stamp hundred(100, firings);
    host.Advance(350);
    EXPECT_EQ(firings, (std::vector<uint32_t>{1100, 1200, 1300}));

    std::vector<uint32_t> odd;
    Stamp twentyFive(25, odd); // made at 1350: due at 1375, polled on the 10 ms beat
    host.Advance(100);
    // Each due time counts from the poll that fired, not from the ideal time: 1380 + 25 = 1405 is
    // met at 1410, and 1410 + 25 = 1435 at 1440.
    EXPECT_EQ(odd, (std::vector<uint32_t>{1380, 1410, 1440}));
}

TEST_F(XLoopClientTest, AtMostOneFiringPerPollAndNoneWhileInactive) {
    Stamp every(0, firings);
    host.Advance(50);
    // A period of 0 is due at every poll, yet yields one firing per beat instead of holding the
    // loop in place.
    EXPECT_EQ(firings, (std::vector<uint32_t>{1010, 1020, 1030, 1040, 1050}));

    firings.clear();
    Stamp slow(100, firings);
    host.SetActive(false);
    host.Advance(1000);
    EXPECT_TRUE(firings.empty());

    host.SetActive(true);
    host.Advance(10);
    // The clock stood at 2050 after the inactive spell. The slow timer had missed some ten periods
    // since 1050 but fires a single time, at the next beat.
    EXPECT_EQ(firings, (std::vector<uint32_t>{2060, 2060})) << "each fires once, nothing made up";
}

TEST_F(XLoopClientTest, ALoopAtRestAsksForNoWakeUpAndWakesForTheNextTimer) {
    constexpr uint32_t kNothing = platform::LoopClient::kNothingDue;
    host.RunPending();
    EXPECT_EQ(host.GetWakeDelay(), kNothing);

    Stamp timer(500, firings);
    EXPECT_EQ(host.GetWakeDelay(), 500u);
    host.Advance(490);
    EXPECT_TRUE(firings.empty());
    EXPECT_EQ(host.GetWakeDelay(), 10u);
    host.Advance(10);
    EXPECT_EQ(firings, std::vector<uint32_t>{1500});
    // The firing at 1500 starts a new full period, so the next is due at 2000.
    EXPECT_EQ(host.GetWakeDelay(), 500u);

    // Timers stand still while suspended or while another window is active.
    timer.Suspend();
    EXPECT_EQ(host.GetWakeDelay(), kNothing);
    timer.Resume();
    host.SetActive(false);
    EXPECT_EQ(host.GetWakeDelay(), kNothing);
    host.SetActive(true);

    // A callback posted from elsewhere is due at the next tick.
    (new Step([] {}))->Post();
    EXPECT_EQ(host.GetWakeDelay(), 10u);
    host.Advance(10);
    // The clock is at 1510 and the timer still due at 2000: neither the suspension nor the
    // inactive spell moved its last firing.
    EXPECT_EQ(host.GetWakeDelay(), 490u);

    Task task(log);
    EXPECT_EQ(host.GetWakeDelay(), 10u) << "an idle task runs every tick";
    task.Suspend();
    EXPECT_EQ(host.GetWakeDelay(), 490u);
}

TEST_F(XLoopClientTest, IdleBeginsOnceRunsEveryPassAndEndsAtRealInput) {
    Task task(log);
    host.Advance(20);
    // The first pass runs at the starting tick, before the clock moves, so 20 ms give three idle
    // calls.
    EXPECT_EQ(log, (Log{"begin@1000", "idle@1000", "idle@1010", "idle@1020"}));

    log.clear();
    host.PostMessage(platform::WM_MOUSEMOVE, 0, platform::MakePointParam(3, 4));
    host.RunPending();
    EXPECT_EQ(log, (Log{"idle@1020"})) << "a mouse move does not end idle";

    log.clear();
    host.PostMessage(platform::WM_LBUTTONDOWN, 1, platform::MakePointParam(3, 4));
    host.RunPending();
    // The press ends idle, and the pass that follows the message begins it anew, all within one
    // tick.
    EXPECT_EQ(log, (Log{"end@1020", "begin@1020", "idle@1020"}));
}

TEST_F(XLoopClientTest, PostedCallbacksRunAfterEachMessageAndEachIdlePass) {
    Task task(log);
    bool posted = false;
    task.onIdle = [&] {
        if (!posted) {
            posted = true;
            (new Step([&] { log.push_back("callback"); }))->Post();
        }
    };
    host.RunPending();
    EXPECT_EQ(log, (Log{"begin@1000", "idle@1000", "callback"}))
        << "posted during the idle pass, run at its end";

    log.clear();
    (new Step([&] { log.push_back("after key"); }))->Post();
    host.PostMessage(platform::WM_KEYDOWN, 0x41, 0);
    // Pumping one message runs no idle pass, which shows that the callback ran because of the key
    // message itself.
    EXPECT_TRUE(host.PumpMessage());
    EXPECT_EQ(log, (Log{"end@1000", "after key"}));
    host.RunPending();
}

TEST_F(XLoopClientTest, ExitCommandEndsTheLoopUnlessQuittingIsRefused) {
    // An answer of 0 refuses the exit command, so the loop must keep running.
    class Refusing : public MLoopHooks {
    public:
        int CanQuit() override { return 0; }
    } refusing;
    XLoopClient stubborn(&refusing);
    host.SetLoopClient(&stubborn);
    host.PostMessage(platform::WM_COMMAND, platform::ID_APP_EXIT, 0);
    host.RunPending();
    EXPECT_TRUE(host.IsRunning());

    // This client has no hooks to refuse with. The switch also takes the host off the local
    // client, which ends before the host does.
    host.SetLoopClient(&client);
    host.PostMessage(platform::WM_COMMAND, platform::ID_APP_EXIT, 0);
    host.RunPending();
    EXPECT_FALSE(host.IsRunning());
    EXPECT_EQ(host.GetExitCode(), 0);
}

} // namespace
