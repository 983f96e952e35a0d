/*
 * Checks how a broadcaster passes a message to its listeners in order of falling priority. Both
 * ends know of each other, so whichever is destroyed first takes itself off the other, even in the
 * middle of a broadcast. Listeners write what they hear into a shared list, and the tests compare
 * its order and contents.
 */
#include "framework/core/ZBaseBroadcaster.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// The list is shared by all the tests here and outlives each of them, so the fixture empties it
// before every test.
std::vector<std::string> gHeard;

class Recorder : public XMsgListener<long> {
public:
    explicit Recorder(std::string name) : name_(std::move(name)) {}
    void ListenToMessage(long &message) override {
        gHeard.push_back(name_ + ":" + std::to_string(message));
        // The message is noted before the hook runs, so it is recorded even when the hook destroys
        // a listener or the broadcaster.
        if (onHear_) {
            onHear_();
        }
    }
    std::function<void()> onHear_;

private:
    std::string name_;
};

class BroadcastTest : public ::testing::Test {
protected:
    void SetUp() override { gHeard.clear(); }
};

TEST_F(BroadcastTest, HigherPrioritiesHearFirst) {
    XMsgBroadcaster<long> broadcaster;
    Recorder one("one"), five("five"), three("three");
    five.SetPriority(5);
    // A priority given here is used for the link; without one the listener's own counts. The order
    // is thus 5, 3, 1, although the listeners were added as 1, 5, 3.
    broadcaster.AddListener(&one, 1);
    broadcaster.AddListener(&five); // its own priority
    broadcaster.AddListener(&three, 3);
    broadcaster.Broadcast(7L);
    EXPECT_EQ(gHeard, (std::vector<std::string>{"five:7", "three:7", "one:7"}));

    gHeard.clear();
    // Changing the priority of a linked listener has to move it: with 9 it passes the listener at
    // 5 and hears first.
    broadcaster.SetListenerPriority(&one, 9);
    EXPECT_EQ(broadcaster.GetListenerPriority(&one), 9);
    long message = 2;
    broadcaster.Broadcast(message);
    EXPECT_EQ(gHeard, (std::vector<std::string>{"one:2", "five:2", "three:2"}));
}

TEST_F(BroadcastTest, SilentSidesAreSkipped) {
    XMsgBroadcaster<long> broadcaster;
    broadcaster.Broadcast(1L); // no listener list at all
    Recorder a("a"), b("b");
    broadcaster.AddListener(&a, 2);
    broadcaster.AddListener(&b, 1);
    // Either side can be silenced. The first listener misses 3 despite its higher priority, and 4
    // reaches nobody because the broadcaster itself is off.
    a.SetListening(0);
    broadcaster.Broadcast(3L);
    broadcaster.SetBroadcasting(0);
    broadcaster.Broadcast(4L);
    EXPECT_EQ(gHeard, (std::vector<std::string>{"b:3"}));
}

TEST_F(BroadcastTest, ListenersMayChangeTheMessageForThoseAfterThem) {
    struct Doubler : XMsgListener<long> {
        // The message travels by reference through the whole chain, so the doubled value reaches
        // both the next listener and the sender: 21 becomes 42.
        void ListenToMessage(long &message) override { message *= 2; }
    } doubler;
    XMsgBroadcaster<long> broadcaster;
    Recorder after("after");
    broadcaster.AddListener(&doubler, 2);
    broadcaster.AddListener(&after, 1);
    long message = 21;
    broadcaster.Broadcast(message);
    EXPECT_EQ(message, 42);
    EXPECT_EQ(gHeard, (std::vector<std::string>{"after:42"}));
}

TEST_F(BroadcastTest, EitherSideMayDieFirst) {
    auto broadcaster = std::make_unique<XMsgBroadcaster<long>>();
    auto listener = std::make_unique<Recorder>("gone");
    Recorder stays("stays");
    broadcaster->AddListener(listener.get());
    broadcaster->AddListener(&stays);
    // Destroying a listener must unlink it, or the broadcast below would call into freed memory.
    listener.reset();
    EXPECT_EQ(broadcaster->GetListenerCount(), 1);
    broadcaster->Broadcast(1L);
    EXPECT_EQ(gHeard, (std::vector<std::string>{"stays:1"}));

    // The listener outlives two broadcasters; destroying it afterwards touches neither.
    auto other = std::make_unique<XMsgBroadcaster<long>>();
    auto survivor = std::make_unique<Recorder>("survivor");
    broadcaster->AddListener(survivor.get());
    other->AddListener(survivor.get());
    broadcaster.reset();
    other.reset();
    survivor.reset();
}

TEST_F(BroadcastTest, AListenerIsLinkedOnce) {
    XMsgBroadcaster<long> broadcaster;
    {
        Recorder twice("twice");
        broadcaster.AddListener(&twice, 1);
        // A second add must not make a second link. If it did, destroying the listener might
        // remove just one of them and leave the other dangling.
        broadcaster.AddListener(&twice, 2);
        EXPECT_EQ(broadcaster.GetListenerCount(), 1);
    }
    EXPECT_EQ(broadcaster.GetListenerCount(), 0);
    broadcaster.Broadcast(1L); // nothing dangles
    EXPECT_TRUE(gHeard.empty());
}

TEST_F(BroadcastTest, ListenersMayUnlinkOrDestroyDuringABroadcast) {
    auto broadcaster = std::make_unique<XMsgBroadcaster<long>>();
    Recorder first("first");
    auto second = std::make_unique<Recorder>("second");
    Recorder third("third");
    broadcaster->AddListener(&first, 3);
    broadcaster->AddListener(second.get(), 2);
    broadcaster->AddListener(&third, 1);

    // The second listener is next in line when it is destroyed. The walk must notice that and
    // still go on to the third.
    first.onHear_ = [&] { second.reset(); };
    broadcaster->Broadcast(1L);
    EXPECT_EQ(gHeard, (std::vector<std::string>{"first:1", "third:1"}));

    gHeard.clear();
    // With the broadcaster gone the walk has to stop without touching it again, so the third
    // listener hears nothing although it is still alive.
    first.onHear_ = [&] { broadcaster.reset(); };
    broadcaster->Broadcast(2L);
    EXPECT_EQ(gHeard, (std::vector<std::string>{"first:2"}));
}

} // namespace
