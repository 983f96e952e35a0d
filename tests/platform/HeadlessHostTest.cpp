/*
 * Drives a HeadlessHost on a clock that moves only when told to, and compares the exact order of
 * the calls it makes with an expected log. The client's log is the shared evidence: messages,
 * ticks, idle steps and nested-loop steps land in one list, so a swapped pair fails a test. Many
 * tests first call RunPending and clear the log, because the first idle pass is due from the start
 * and would otherwise head the list.
 */
#include "platform/HeadlessHost.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

namespace {

using Log = std::vector<std::string>;
using namespace platform;

// A loop client that writes down every call the host makes.
class Recorder : public LoopClient {
public:
    Log log;
    bool DispatchMessage(const HostMessage &m) override {
        char text[32];
        // The message is in hex and its time in decimal, so a key press at 1010 reads "msg
        // 100@1010". Two 32-bit values need at most 4 + 8 + 1 + 10 characters and the closing
        // zero, which fits in 32.
        snprintf(text, sizeof text, "msg %X@%u", m.message, m.time);
        log.emplace_back(text);
        return true;
    }
    void OnMessageDispatched() override { log.emplace_back("dispatched"); }
    // TickCount() reads the installed host's clock, so the recorder needs no pointer to the host.
    void OnTimerTick() override { log.emplace_back("tick@" + std::to_string(TickCount())); }
    void OnIdleBegin() override { log.emplace_back("begin"); }
    void OnIdle() override { log.emplace_back("idle"); }
    void OnIdleEnd() override { log.emplace_back("end"); }
    void OnIdlePassEnd() override { log.emplace_back("pass"); }
    void OnActivate(bool active) override { log.emplace_back(active ? "active" : "inactive"); }
};

class HeadlessHostTest : public ::testing::Test {
protected:
    void SetUp() override { host.SetLoopClient(&client); }
    // The clock starts at 1000, so a stamp in an expected log is 1000 plus the time moved so far.
    HeadlessHost host{1000};
    Recorder client;
};

TEST(HeadlessHostInstallTest, InstallsItsClockAndItselfForItsLifetime) {
    Host *before = GetHost();
    {
        // The inner block ends the host's life before the last check, which compares with whatever
        // host was there before, null or not.
        HeadlessHost host(4242);
        EXPECT_EQ(GetHost(), &host);
        EXPECT_EQ(TickCount(), 4242u);
        host.Advance(8);
        EXPECT_EQ(TickCount(), 4250u);
    }
    EXPECT_EQ(GetHost(), before);
}

TEST_F(HeadlessHostTest, TicksEveryTenMillisecondsWithAnIdlePassAfterEach) {
    // Advance first handles what is due at 1000, then stops at each tick on the way instead of
    // jumping to 1020; Wait, used further down, only moves the clock.
    host.Advance(20);
    EXPECT_EQ(client.log, (Log{"begin", "idle", "pass",                      // at start
                               "tick@1010", "dispatched", "idle", "pass",    // 10 ms
                               "tick@1020", "dispatched", "idle", "pass"})); // 20 ms
    EXPECT_TRUE(host.IsIdle());
}

TEST_F(HeadlessHostTest, PostedMessageComesBeforeTheTickAndEndsIdleFirst) {
    host.RunPending();
    client.log.clear();
    // Wait pumps nothing, so the tick due at 1010 and the key posted next are both pending when
    // RunPending starts. The key goes first, and "end" comes before it because a key press ends
    // the idle state.
    host.Wait(10); // a tick is now due
    host.PostMessage(WM_KEYDOWN, 0x20, 0);
    host.RunPending();
    EXPECT_EQ(client.log, (Log{"end", "msg 100@1010", "dispatched", "tick@1010", "dispatched",
                               "begin", "idle", "pass"}));
}

TEST_F(HeadlessHostTest, MouseMovesAndTicksDoNotEndIdleAndAStillMouseIsNoActivity) {
    host.RunPending();
    client.log.clear();
    host.PostMessage(WM_MOUSEMOVE, 0, MakePointParam(5, 6));
    host.RunPending();
    // The same point again: the message is still dispatched, but no idle pass follows it.
    host.PostMessage(WM_MOUSEMOVE, 0, MakePointParam(5, 6));
    host.RunPending();
    EXPECT_EQ(client.log, (Log{"msg 200@1000", "dispatched", "idle", "pass", // moved
                               "msg 200@1000", "dispatched"}));              // did not move
    EXPECT_TRUE(host.IsIdle());
}

TEST_F(HeadlessHostTest, InactiveWindowGetsNoTimerTicksAndNoIdleWork) {
    host.SetActive(false);
    host.Advance(10);
    // The first "pass" is the one due at the start, without idle work. The tick at 1010 is still
    // taken as a message, hence "dispatched", but OnTimerTick is not called.
    EXPECT_EQ(client.log, (Log{"inactive", "pass", "dispatched", "pass"}));
    client.log.clear();
    host.SetActive(true);
    host.Advance(10);
    // Idle begins only here, after the first tick that reaches the active window; the passes made
    // while inactive never began it.
    EXPECT_EQ(client.log, (Log{"active", "tick@1020", "dispatched", "begin", "idle", "pass"}));
}

TEST_F(HeadlessHostTest, TheOneBusyWaitMovesTheClockAndHandlesNothing) {
    host.RunPending();
    client.log.clear();
    host.PostMessage(WM_KEYDOWN, 0x20, 0);
    // Six ticks fall due between 1000 and 1066, yet neither they nor the key reach the client,
    // since a busy wait does not pump.
    WaitMs(66);
    EXPECT_EQ(host.Now(), 1066u);
    EXPECT_TRUE(client.log.empty());
    EXPECT_TRUE(host.PumpMessage()) << "the message still waits after the wait";
}

// Input the window system delivers while the program is busy waits for its time, then joins the
// queue with its own stamp; the busy wait itself handles none of it.
TEST_F(HeadlessHostTest, InputPostedForLaterArrivesAtItsTimeEvenInABusyWait) {
    host.RunPending();
    client.log.clear();
    // The three inputs are given out of time order on purpose. At 1050 those for 1000 and 1030 are
    // due and keep their own stamps; the one for 1090 must wait for the further 40 ms.
    host.PostInputAt(1030, WM_LBUTTONDOWN, 1, 0);
    host.PostInputAt(1000, WM_KEYDOWN, 0x20, 0);
    host.PostInputAt(1090, WM_LBUTTONUP, 0, 0);
    WaitMs(50);
    EXPECT_TRUE(client.log.empty());
    host.RunPending();
    // Entries are counted rather than the whole log compared, because ticks and idle steps are in
    // it too.
    EXPECT_EQ(std::count(client.log.begin(), client.log.end(), "msg 100@1000"), 1);
    EXPECT_EQ(std::count(client.log.begin(), client.log.end(), "msg 201@1030"), 1);
    EXPECT_EQ(std::count(client.log.begin(), client.log.end(), "msg 202@1090"), 0);
    host.Advance(40);
    EXPECT_EQ(std::count(client.log.begin(), client.log.end(), "msg 202@1090"), 1);
}

TEST_F(HeadlessHostTest, MissedTicksComeAsOne) {
    host.RunPending();
    client.log.clear();
    // The ticks of 1010, 1020 and 1030 are all missed and merge into one, which is handled at
    // 1035.
    host.Wait(35);
    host.RunPending();
    EXPECT_EQ(client.log, (Log{"tick@1035", "dispatched", "idle", "pass"}));
    client.log.clear();
    host.Advance(5); // the next tick is at 1040, on the old beat
    EXPECT_EQ(client.log, (Log{"tick@1040", "dispatched", "idle", "pass"}));
}

TEST_F(HeadlessHostTest, QuitComesAfterQueuedMessagesAndEndsTheLoop) {
    host.RunPending();
    client.log.clear();
    // Quit is called before the character is posted, yet the character is dispatched first: the
    // quit stays back until the queue is empty.
    host.Quit(3);
    host.PostMessage(WM_CHAR, 'a', 0);
    host.RunPending();
    EXPECT_EQ(client.log, (Log{"end", "msg 102@1000", "dispatched"}))
        << "the quit message is taken before the next idle pass";
    EXPECT_FALSE(host.IsRunning());
    EXPECT_EQ(host.GetExitCode(), 3);
    client.log.clear();
    // Once the loop has ended, even 100 ms of due ticks make no call to the client.
    host.Advance(100);
    EXPECT_TRUE(client.log.empty());
}

TEST_F(HeadlessHostTest, QuitWhileIdleEndsIdleAndStopsTheTimer) {
    host.RunPending();
    ASSERT_TRUE(host.IsIdle());
    client.log.clear();
    host.Quit(0);
    host.RunPending();
    // The client sees idle end but gets no message for the quit, not even "dispatched".
    EXPECT_EQ(client.log, (Log{"end"}));
    EXPECT_FALSE(host.IsTimerRunning());
    EXPECT_FALSE(host.IsRunning());
}

TEST_F(HeadlessHostTest, WithoutAMainWindowPostsAreDroppedAndIdleWorkStops) {
    // The key posted below is dropped, not kept for later, so the one entry left is the first idle
    // pass, without its idle work.
    host.SetHasMainWindow(false);
    EXPECT_FALSE(host.IsMainWindowActive());
    host.PostMessage(WM_KEYDOWN, 0x20, 0);
    host.RunPending();
    EXPECT_EQ(client.log, (Log{"pass"}));
}

} // namespace

namespace {

// A nested loop that logs its idle steps and ends when told.
class CountingLoop : public Host::ModalLoop {
public:
    // The log is borrowed and must outlive the loop. Sharing the recorder's log shows how modal
    // idle steps fall between the client's calls.
    explicit CountingLoop(Log *log) : log_(log) {}
    bool IsModalDone() override { return done; }
    void ModalIdle() override { log_->push_back("modal idle@" + std::to_string(TickCount())); }
    bool done = false;

private:
    Log *log_;
};

TEST_F(HeadlessHostTest, AModalLoopPumpsMessagesAndScriptedStepsAndLetsTheClockRun) {
    host.RunPending();
    client.log.clear();
    CountingLoop loop(&client.log);
    host.PostMessage(WM_KEYDOWN, 0, 0);
    host.Quit(3); // stays queued for the main loop
    host.ScriptModal([&] { client.log.emplace_back("step"); });
    // Setting done does not cut the round short: the step's "dispatched" and one more modal idle
    // still follow before RunModalLoop returns.
    host.ScriptModal([&] { loop.done = true; });
    host.RunModalLoop(loop);
    EXPECT_EQ(client.log,
              (Log{"end", "msg 100@1000", "dispatched", "modal idle@1000", // the message
                   "step", "dispatched", "modal idle@1000",                // the first step
                   "dispatched", "modal idle@1000"}));                     // the last step
    EXPECT_TRUE(host.IsRunning());
    host.RunPending();
    EXPECT_FALSE(host.IsRunning());
    EXPECT_EQ(host.GetExitCode(), 3);
}

TEST_F(HeadlessHostTest, AModalLoopWithNothingLeftToDoThrowsAfterTheStallLimit) {
    CountingLoop loop(&client.log);
    // Nothing is posted or scripted and done stays false, so only the limit can end this loop:
    // 1000 + 50 gives the 1050 checked below.
    host.SetModalStallLimit(50);
    EXPECT_THROW(host.RunModalLoop(loop), CException);
    EXPECT_EQ(host.Now(), 1050u);
    // The ticks still came meanwhile.
    EXPECT_NE(std::find(client.log.begin(), client.log.end(), "tick@1040"), client.log.end());
    // The depth must be back at zero although the loop was left by an exception.
    EXPECT_EQ(host.GetModalDepth(), 0);
}

TEST(HostModalTest, AHostWithoutALoopRefusesAModalLoop) {
    // Bare does not override RunModalLoop, so the call reaches Host's own version, which throws
    // instead of returning as if the loop had run.
    class Bare : public Host {
    public:
        void PostMessage(uint32_t, uint32_t, int32_t) override {}
        bool HasMainWindow() const override { return false; }
        bool IsMainWindowActive() const override { return false; }
        void RequestPresent() override {}
        void Quit(int) override {}
        void Wait(uint32_t) override {}
    } bare;
    Log log;
    CountingLoop loop(&log);
    EXPECT_THROW(bare.RunModalLoop(loop), CNotSupportedException);
}

} // namespace
