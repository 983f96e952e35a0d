// The loop rules both hosts share: the click barrier and the queue's priorities.
#include "platform/HostLoop.h"
#include "tests/support/QuietLoopClient.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace platform {
namespace {

// Keeps whole messages, so a test can look at what Handle changed in them on the way to the
// client, and counts the other calls. The wake delay it answers is set by each test.
struct Recorder : testsupport::QuietLoopClient {
    bool DispatchMessage(const HostMessage &message) override {
        seen.push_back(message);
        return true;
    }
    void OnMessageDispatched() override { ++dispatched; }
    void OnTimerTick() override { ++ticks; }
    void OnTimerMessage() override { ++timerMessages; }
    uint32_t GetWakeDelay() override { return wakeDelay; }
    std::vector<HostMessage> seen;
    uint32_t wakeDelay = 0;
    int dispatched = 0;
    int ticks = 0;
    int timerMessages = 0;
};

// The time of the press decides, not that of the release: with the barrier at 1000, a press at
// 1000 is early although its release comes at 1001. Across the wrap, 5 - 0xFFFFFFF0 is +21 as a
// signed number, so that press is late; the other way round it is -21 and early.
TEST(HostLoopTest, APressAtOrBeforeTheBarrierNeutralisesItsRelease) {
    struct Case {
        uint32_t barrier;
        uint32_t pressTime;
        bool early;
    };
    // Times compare by signed difference, so the barrier holds across the tick's wrap.
    for (const Case c : {Case{1000, 999, true}, Case{1000, 1000, true}, Case{1000, 1001, false},
                         Case{0xFFFFFFF0u, 5, false}, Case{5, 0xFFFFFFF0u, true}}) {
        HostLoop loop;
        Recorder client;
        loop.IgnoreEarlyClicks(c.barrier);
        const int32_t at = MakePointParam(10, 20);
        loop.Handle(&client, {WM_LBUTTONDOWN, 1, at, c.pressTime}, true);
        loop.Handle(&client, {WM_LBUTTONUP, 0, at, c.pressTime + 1}, true);
        ASSERT_EQ(client.seen.size(), 2u);
        // Both messages reach the client; an early press costs the release its position, not its
        // delivery.
        EXPECT_EQ(client.seen[1].lParam, c.early ? HostLoop::kNeutralPoint : at)
            << c.barrier << " " << c.pressTime;
        // A press after the barrier clears it to 0, while an early one leaves it in force for the
        // next press.
        EXPECT_EQ(loop.GetClickBarrier(), c.early ? c.barrier : 0u);
    }
}

TEST(HostLoopTest, TicksComeLastAndPollOnlyWhileActive) {
    HostLoop loop;
    Recorder client;
    // The timer is made due before the key is posted, so the key coming out first shows priority
    // and not order of arrival.
    loop.SetTimerDue();
    loop.Post({WM_KEYDOWN, 0x41, 0, 0});
    HostMessage m;
    ASSERT_TRUE(loop.Take(&m));
    EXPECT_EQ(m.message, WM_KEYDOWN);
    ASSERT_TRUE(loop.Take(&m));
    EXPECT_EQ(m.message, WM_TIMER);
    // Handled as inactive: the client hears of the timer message but gets no tick.
    loop.Handle(&client, m, false);
    EXPECT_EQ(client.timerMessages, 1);
    EXPECT_EQ(client.ticks, 0);
    EXPECT_EQ(client.dispatched, 1) << "posted callbacks run after the tick too";
}

TEST(HostLoopTest, TheWakeDelayIsTheClientsInWholeTicksUnlessWorkWaitsNow) {
    struct Case {
        uint32_t client;
        uint32_t wake;
    };
    // A client that cannot tell (0) gets the old steady tick.
    for (const Case c : {Case{LoopClient::kNothingDue, LoopClient::kNothingDue}, Case{0, 10},
                         Case{1, 10}, Case{10, 10}, Case{11, 20}, Case{500, 500}}) {
        HostLoop loop;
        Recorder client;
        client.wakeDelay = c.client;
        EXPECT_EQ(loop.GetWakeDelay(&client, 10), 0u) << "the first idle pass is due";
        EXPECT_EQ(loop.GetWakeDelay(&client, 10, false), c.wake) << "a nested loop's wait";
        // This uses up the first idle pass, which would otherwise keep the main loop's delay at 0.
        loop.IdlePass(&client, true);
        EXPECT_EQ(loop.GetWakeDelay(&client, 10), c.wake) << c.client;
        loop.SetTimerDue();
        EXPECT_EQ(loop.GetWakeDelay(&client, 10), 0u);
        HostMessage message;
        // The timer is taken out first, so that the 0 below can come only from the posted command.
        ASSERT_TRUE(loop.Take(&message));
        loop.Post({WM_COMMAND, 0, 0, 0});
        EXPECT_EQ(loop.GetWakeDelay(&client, 10), 0u);
    }
    HostLoop loop;
    Recorder client;
    loop.IdlePass(&client, true);
    // The client's delay is 0 here, which would give 10 in a running loop; handling the quit
    // overrides it.
    loop.Handle(&client, {WM_QUIT, 0, 0, 0}, true);
    EXPECT_EQ(loop.GetWakeDelay(&client, 10), LoopClient::kNothingDue) << "the loop has ended";
}

// A loop nested in the program's code takes what was posted around the module switches and the
// quit message, which wait, in order, for the main loop; they do not keep the nested loop awake.
TEST(HostLoopTest, ANestedLoopLeavesModuleSwitchesAndTheQuitForTheMainLoop) {
    HostLoop loop;
    Recorder client;
    // A delay well away from 0 shows below that the held messages do not count as work for the
    // nested loop.
    client.wakeDelay = 500;
    loop.IdlePass(&client, true);
    loop.Post({WM_SWITCHMODULE, 0, 60000, 0});
    loop.Post({WM_KEYDOWN, 0x41, 0, 0});
    loop.Post({WM_SWITCHMODULE, 0, 20000, 0});
    loop.PostQuit(3);
    loop.SetTimerDue();
    HostMessage m;
    // With false, Take steps over the first module switch to reach the key behind it, and leaves
    // the switch in its place.
    ASSERT_TRUE(loop.Take(&m, false));
    EXPECT_EQ(m.message, WM_KEYDOWN);
    ASSERT_TRUE(loop.Take(&m, false));
    EXPECT_EQ(m.message, WM_TIMER);
    EXPECT_FALSE(loop.Take(&m, false));
    EXPECT_FALSE(loop.HasWaiting(false));
    EXPECT_EQ(loop.GetWakeDelay(&client, 10, false), 500u);
    EXPECT_TRUE(loop.IsQuitPending());

    // The same queue seen by the main loop: the held messages now count as waiting work.
    EXPECT_EQ(loop.GetWakeDelay(&client, 10), 0u);
    std::vector<std::pair<uint32_t, int32_t>> main;
    while (loop.Take(&m)) {
        main.emplace_back(m.message, m.lParam);
    }
    // The two switches carry different values, so the comparison also catches a changed order. The
    // quit comes last.
    const std::vector<std::pair<uint32_t, int32_t>> expected{
        {WM_SWITCHMODULE, 60000}, {WM_SWITCHMODULE, 20000}, {WM_QUIT, 0}};
    EXPECT_EQ(main, expected);
    EXPECT_FALSE(loop.IsQuitPending());
}

TEST(HostLoopTest, RemoveMessagesDropsARangeOnly) {
    HostLoop loop;
    for (const uint32_t message : {WM_LBUTTONDOWN, WM_KEYDOWN, WM_MOUSEMOVE, WM_CHAR}) {
        loop.Post({message, 0, 0, 0});
    }
    // Both ends of the range are included. WM_KEYDOWN (0x100) and WM_CHAR (0x102) fall inside it;
    // the mouse messages, from 0x200 up, do not. The result is the number dropped.
    EXPECT_EQ(loop.RemoveMessages(WM_KEYDOWN, 0x108), 2);
    EXPECT_EQ(loop.RemoveMessages(WM_LBUTTONDOWN, WM_LBUTTONDOWN), 1);
    HostMessage m;
    ASSERT_TRUE(loop.Take(&m));
    EXPECT_EQ(m.message, WM_MOUSEMOVE);
    EXPECT_FALSE(loop.Take(&m));
}

} // namespace
} // namespace platform
