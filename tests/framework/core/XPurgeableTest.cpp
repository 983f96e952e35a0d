/*
 * Checks which objects are dropped when memory runs short, and in what order. Each Recorder gets a
 * name, a purge level, a byte count and a log; loading it puts it on the global purge list, and
 * the log shows the order of the purges. The fixture tests move a clock by hand to control the
 * times of last use. The remaining tests switch the global purging state on and off themselves, so
 * there the order of those calls relative to the loads decides what is listed.
 */
#include "tests/framework/core/PurgeTestSupport.h"

#include "framework/core/XMemoryBudget.h"
#include "tests/support/FakeSystemProbe.h"
#include "tests/support/SelfAssign.h"

#include <gtest/gtest.h>

#include <memory>
#include <new>
#include <thread>

namespace {

using purgetest::PurgeFixture;
using purgetest::Recorder;

using XPurgeOrder = PurgeFixture;

// Level outranks age: high is used 500 ticks after low and still goes first. PurgeOne returns the
// bytes of the object it purged, and 0 once there is no candidate left.
TEST_F(XPurgeOrder, HighestLevelFirstEvenWhenUsedMoreRecently) {
    Recorder low("low", 1, 10, &log_);
    low.Load();
    clock_.Advance(500);
    Recorder high("high", 2, 10, &log_);
    high.Load();
    EXPECT_EQ(PurgeOne(nullptr), 10u);
    EXPECT_EQ(PurgeOne(nullptr), 10u);
    EXPECT_EQ(PurgeOne(nullptr), 0u);
    EXPECT_EQ(log_, (std::vector<std::string>{"high", "low"}));
    EXPECT_TRUE(high.IsPurged());
    EXPECT_FALSE(high.IsListed());
}

// After the touch, b is the oldest, c and d tie 10 ticks later, and a is the newest. Within the
// tie d joined last and goes first, which gives b, d, c, a.
TEST_F(XPurgeOrder, LeastRecentlyUsedThenLastJoinedWithinALevel) {
    Recorder a("a", 3, 1, &log_);
    Recorder b("b", 3, 1, &log_);
    Recorder c("c", 3, 1, &log_);
    Recorder d("d", 3, 1, &log_);
    a.Load();
    b.Load(); // same tick as a, joined later
    clock_.Advance(10);
    c.Load();
    d.Load();
    clock_.Advance(10);
    a.Touch(); // a is now the most recent
    // The four objects hold 1 byte each, so a request for 100 takes them all and returns the 4
    // bytes really freed.
    EXPECT_EQ(PurgeMemory(100), 4u);
    EXPECT_EQ(log_, (std::vector<std::string>{"b", "d", "c", "a"}));
}

// By loading time alone a would be 5 ticks older than b and go first. The permit at tick 10 renews
// its last use, so b goes instead.
TEST_F(XPurgeOrder, PermitPurgeCountsAsAUse) {
    Recorder a("a", 1, 1, &log_);
    Recorder b("b", 1, 1, &log_);
    a.Load();
    clock_.Advance(5);
    b.Load();
    clock_.Advance(5);
    a.ForbidPurge();
    a.PermitPurge();
    PurgeOne(nullptr);
    EXPECT_EQ(log_, (std::vector<std::string>{"b"}));
}

TEST_F(XPurgeOrder, OrderSurvivesTheTickWrap) {
    clock_.Set(0xFFFFFF00u);
    Recorder older("older", 1, 1, &log_);
    older.Load();
    // 0xFFFFFF00 + 0x200 wraps to 0x100, so newer carries the smaller raw tick. A plain comparison
    // of the two values would purge newer first; the age has to come from a wrapping difference.
    clock_.Advance(0x200); // the counter wraps past 0
    Recorder newer("newer", 1, 1, &log_);
    newer.Load();
    PurgeOne(nullptr);
    EXPECT_EQ(log_, (std::vector<std::string>{"older"}));
}

TEST_F(XPurgeOrder, SkipsLockedForbiddenLevelZeroAndRefusingObjects) {
    Recorder locked("locked", 9, 1, &log_);
    Recorder forbidden("forbidden", 9, 1, &log_);
    Recorder levelZero("levelZero", 0, 1, &log_);
    Recorder refusing("refusing", 9, 1, &log_);
    Recorder plain("plain", 1, 1, &log_);
    for (Recorder *r : {&locked, &forbidden, &levelZero, &refusing, &plain}) {
        r->Load();
    }
    locked.Lock();
    forbidden.ForbidPurge();
    // Forbids are counted, not just flagged: after two forbids and one permit, one forbid is still
    // open, and a permission of 0 keeps the object from being purged.
    forbidden.ForbidPurge();
    forbidden.PermitPurge();
    EXPECT_EQ(forbidden.GetPurgePermission(), 0);
    refusing.SetAllowed(false);
    EXPECT_TRUE(levelZero.IsListed()) << "a loaded level-0 object stays listed";

    // The request is far too large to be met, so the purge goes on until it runs out of
    // candidates. Objects that survive it were therefore passed over, not merely left for later.
    EXPECT_EQ(PurgeMemory(1u << 30), 1u);
    EXPECT_EQ(log_, (std::vector<std::string>{"plain"}));
    EXPECT_EQ(PurgeOne(nullptr), 0u);
    locked.Unlock();
}

TEST_F(XPurgeOrder, AnObjectReportingNoBytesCountsAsOne) {
    Recorder a("a", 1, 0, &log_);
    Recorder b("b", 1, -5, &log_);
    Recorder c("c", 1, 0, &log_);
    for (Recorder *r : {&a, &b, &c}) {
        r->Load();
    }
    // Sizes of 0 and -5 are both raised to 1. Taken as they are, they would never add up to the 2
    // bytes asked for, and all three objects would go.
    EXPECT_EQ(PurgeMemory(2), 2u) << "two objects count as two bytes, so the purge stops there";
    EXPECT_EQ(log_.size(), 2u);
}

TEST_F(XPurgeOrder, SlackIsAddedToEveryRequest) {
    std::vector<std::unique_ptr<Recorder>> objects;
    for (int i = 0; i < 6; ++i) {
        objects.push_back(std::make_unique<Recorder>("o", 1, 0x10000, &log_));
        objects.back()->Load();
    }
    EXPECT_EQ(PurgeMemory(0), 0x10000u) << "slack 0: one object, however small the request";
    EnablePurging(0x40000);
    // The request of 0 plus the slack of 0x40000 takes four more objects of 0x10000. With the one
    // purged before, five of six are gone.
    EXPECT_EQ(PurgeMemory(0), 0x40000u);
    EXPECT_EQ(log_.size(), 5u);
    EXPECT_EQ(XPurgeList::Get().GetCount(), 1u);
}

TEST_F(XPurgeOrder, APurgeInsideAPurgeFreesNothing) {
    // Asks for memory from within its own purge, as an allocation made during a purge could. The
    // starting value 99 tells a refused call, which returns 0, from one that never ran.
    struct Nested : Recorder {
        using Recorder::Recorder;
        int64_t Purge() override {
            nested = PurgeMemory(1000);
            return Recorder::Purge();
        }
        uint64_t nested = 99;
    };
    Nested outer("outer", 2, 1, &log_);
    Recorder other("other", 1, 1, &log_);
    outer.Load();
    other.Load();
    // outer goes first because of its higher level. Had its inner request for 1000 bytes been
    // honoured, other would be in the log too.
    EXPECT_EQ(PurgeMemory(0), 1u);
    EXPECT_EQ(outer.nested, 0u);
    EXPECT_EQ(log_, (std::vector<std::string>{"outer"}));
}

TEST_F(XPurgeOrder, OnlyThePurgingThreadPurges) {
    Recorder a("a", 1, 1, &log_);
    a.Load();
    uint64_t freed = 99;
    // freed starts at 99, so the 0 checked below must come from the thread, and the join makes it
    // visible here. The last check purges a from the test's own thread, which shows that it was a
    // candidate all along.
    std::thread([&freed] { freed = PurgeMemory(10) + PurgeOne(nullptr); }).join();
    EXPECT_EQ(freed, 0u);
    EXPECT_TRUE(log_.empty());
    EXPECT_EQ(PurgeOne(nullptr), 1u);
}

using XPurgeableState = PurgeFixture;

TEST_F(XPurgeableState, PurgedObjectsReloadAtTheirNextLock) {
    Recorder r("r", 1, 1, &log_);
    EXPECT_TRUE(r.IsListed()) << "made with its data, and given a level";
    EXPECT_EQ(XPurgeList::Get().GetCount(), 1u);
    r.Lock();
    r.Lock();
    r.Unlock();
    EXPECT_EQ(r.loads, 1) << "only the first lock loads";
    // The locks nest, so only this second unlock makes the object purgeable again.
    r.Unlock();
    EXPECT_EQ(PurgeOne(nullptr), 1u);
    EXPECT_TRUE(r.IsPurged());
    EXPECT_EQ(XPurgeList::Get().GetCount(), 0u);
    // Moves the clock so that the reload's time of last use cannot be mistaken for the earlier
    // one.
    clock_.Advance(40);
    r.Load();
    EXPECT_EQ(r.loads, 2);
    EXPECT_FALSE(r.IsPurged());
    EXPECT_EQ(r.GetLastUse(), clock_.Now());
    EXPECT_EQ(XPurgeList::Get().GetCount(), 1u);
}

TEST_F(XPurgeableState, SetPurgeLevel) {
    Recorder r("r", 0, 1, &log_);
    r.SetPurgeLevel(4);
    EXPECT_TRUE(r.IsListed()) << "a loaded object with a level joins";
    const uint32_t count = XPurgeList::Get().GetCount();
    r.SetPurgeLevel(4);
    EXPECT_EQ(XPurgeList::Get().GetCount(), count);
    // Setting level 0 takes the object off the list, whereas an object made with level 0 does get
    // listed when it is loaded.
    r.SetPurgeLevel(0);
    EXPECT_FALSE(r.IsListed());
    EXPECT_EQ(XPurgeList::Get().GetCount(), count - 1);

    Recorder purged("p", 0, 1, &log_);
    purged.MarkPurged();
    purged.SetPurgeLevel(5);
    EXPECT_FALSE(purged.IsListed()) << "a purged object waits for its next lock";
    EXPECT_EQ(purged.GetPurgeLevel(), 5);
}

// A copy takes over level and permission, but gets its own list entry and the current tick as last
// use, not the source's, which is 100 ticks older.
TEST_F(XPurgeableState, CopiesJoinTheListAndDestructionLeavesIt) {
    auto source = std::make_unique<Recorder>("s", 2, 1, &log_);
    source->Load();
    source->ForbidPurge();
    clock_.Advance(100);
    {
        Recorder copy(*source);
        EXPECT_TRUE(copy.IsListed());
        EXPECT_EQ(copy.GetPurgeLevel(), 2);
        EXPECT_EQ(copy.GetPurgePermission(), 0);
        EXPECT_EQ(copy.GetLastUse(), clock_.Now());
        EXPECT_EQ(XPurgeList::Get().GetCount(), 2u);

        Recorder target("t", 0, 1, &log_);
        target = copy;
        EXPECT_EQ(XPurgeList::Get().GetCount(), 3u);
        // Source, copy and target make three entries; assigning target to itself must neither drop
        // its entry nor add a second one.
        testsupport::AssignToItself(target);
        EXPECT_EQ(XPurgeList::Get().GetCount(), 3u);
    }
    EXPECT_EQ(XPurgeList::Get().GetCount(), 1u);
    source.reset();
    EXPECT_EQ(XPurgeList::Get().GetCount(), 0u);
    EXPECT_EQ(PurgeOne(nullptr), 0u);
}

TEST_F(XPurgeableState, PurgeableObjectsAreAllocatedThroughTheBudget) {
    const uint64_t before = XMemoryBudget::Global().GetTotal();
    auto *r = new Recorder("heap", 1, 1, &log_);
    // The total grows by exactly the object's own size, so anything else its constructor may
    // allocate is not counted here.
    EXPECT_EQ(XMemoryBudget::Global().GetTotal(), before + sizeof(Recorder));
    delete r;
    EXPECT_EQ(XMemoryBudget::Global().GetTotal(), before);
}

TEST(XPurgeSwitch, NothingIsListedOrPurgedWhilePurgingIsOff) {
    DisablePurging();
    std::vector<std::string> log;
    Recorder r("r", 1, 1, &log);
    r.Load();
    EXPECT_FALSE(r.IsListed()) << "there is no list to be in";
    EXPECT_EQ(XPurgeList::Get().GetCount(), 0u);
    EXPECT_EQ(PurgeMemory(100), 0u);

    EnablePurging(0);
    Recorder s("s", 1, 1, &log);
    s.Load();
    EXPECT_EQ(XPurgeList::Get().GetCount(), 1u);
    // The list is emptied without visiting the objects, so s keeps its listed flag. While purging
    // is off, IsListed alone does not prove membership.
    DisablePurging();
    EXPECT_EQ(XPurgeList::Get().GetCount(), 0u) << "turning purging off empties the list";
    EXPECT_TRUE(s.IsListed()) << "the objects are not told";
    EXPECT_TRUE(log.empty());
}

TEST(XPurgeSwitch, ObjectsLoadedBeforePurgingStartsBecomeCandidates) {
    DisablePurging();
    std::vector<std::string> log;
    Recorder early("early", 3, 10, &log);
    early.Load();
    Recorder leveledLater("later", 0, 10, &log);
    leveledLater.Load();

    EnablePurging(0);
    // Loaded while purging was off, they wait for their next first lock or a new level.
    EXPECT_FALSE(early.IsListed());
    EXPECT_EQ(PurgeMemory(1), 0u);
    early.Load();
    EXPECT_TRUE(early.IsListed());
    leveledLater.SetPurgeLevel(2);
    EXPECT_TRUE(leveledLater.IsListed());

    // Both objects together fall short of the 100 bytes asked for, so both go, level 3 before
    // level 2: 10 + 10 = 20.
    EXPECT_EQ(PurgeMemory(100), 20u);
    EXPECT_EQ(log, (std::vector<std::string>{"early", "later"}));
    EXPECT_TRUE(early.IsPurged());
    early.Load();
    EXPECT_EQ(early.loads, 3) << "a purged object reloads at its next lock";
    EXPECT_TRUE(early.IsListed());
    // The switch is global and outlives the test, so it is left off for the next one.
    DisablePurging();
}

TEST(XPurgeSwitch, PurgingTurnedOnAgainListsObjectsAtTheirNextLock) {
    DisablePurging();
    std::vector<std::string> log;
    EnablePurging(0);
    Recorder r("r", 1, 5, &log);
    r.Load();
    DisablePurging();
    EnablePurging(0);
    EXPECT_EQ(XPurgeList::Get().GetCount(), 0u) << "turning purging off emptied the list";
    // Turning purging off left the object's listed flag set. The load must see that the flag
    // belongs to the emptied list; relying on it would keep r out of the new one.
    r.Load();
    EXPECT_EQ(XPurgeList::Get().GetCount(), 1u);
    EXPECT_EQ(PurgeMemory(1), 5u);
    EXPECT_EQ(log, (std::vector<std::string>{"r"}));
    DisablePurging();
}

int gKeptCalls = 0;
// Returns 7 to be told apart from the 1 with which PurgingNewHandler reports that it freed
// something.
int KeptHandler(std::size_t) {
    ++gKeptCalls;
    return 7;
}
// The standard lets a new handler free memory, throw bad_alloc or end the program; throwing makes
// it visible to the test that this one was reached.
void KeptStdHandler() {
    throw std::bad_alloc();
}

TEST(XPurgeHandlers, EnableInstallsAndDisableRestoresTheHandlers) {
    // Both handlers must be in place before EnablePurging, which keeps the ones it finds and falls
    // back on them when nothing can be purged.
    XMemoryBudget::Global().SetNewHandler(KeptHandler);
    std::set_new_handler(KeptStdHandler);
    EnablePurging(0);
    // If the second call saved the current handlers again, it would keep the purging ones as their
    // own fallback.
    EnablePurging(0); // twice must not lose the kept handlers
    std::vector<std::string> log;
    {
        Recorder r("r", 1, 5, &log);
        r.Load();
        EXPECT_EQ(PurgingNewHandler(100), 1) << "it freed something: try again";
        gKeptCalls = 0;
        EXPECT_EQ(PurgingNewHandler(100), 7) << "nothing left: the kept handler answers";
        EXPECT_EQ(gKeptCalls, 1);

        Recorder s("s", 1, 5, &log);
        s.Load();
        std::new_handler handler = std::get_new_handler();
        ASSERT_NE(handler, nullptr);
        ASSERT_NE(handler, KeptStdHandler);
        handler(); // purges s and returns, so the library retries
        EXPECT_TRUE(s.IsPurged());
        EXPECT_THROW(handler(), std::bad_alloc) << "nothing left: the kept handler throws";
    }
    DisablePurging();
    // Each call returns the handler it replaces, so these lines check the restored handlers and
    // clear them in one step.
    EXPECT_EQ(XMemoryBudget::Global().SetNewHandler(nullptr), KeptHandler);
    EXPECT_EQ(std::set_new_handler(nullptr), KeptStdHandler);
}

TEST_F(XPurgeOrder, HeapErrorHandlerPurgesHalfAMegabyte) {
    std::vector<std::unique_ptr<Recorder>> objects;
    for (int i = 0; i < 8; ++i) {
        objects.push_back(std::make_unique<Recorder>("o", 1, 100000, &log_));
        objects.back()->Load();
    }
    // Five objects give 500000 bytes, still short of 524288, so a sixth is purged.
    EXPECT_EQ(HeapErrorHandler(), 600000u);
    EXPECT_EQ(log_.size(), 6u);
}

TEST_F(XPurgeOrder, EnsureFreeMemory) {
    int probes = 0;
    uint64_t figure = 0;
    testsupport::FakeSystemProbe probe;
    probe.availableMemory = [&] {
        ++probes;
        return figure;
    };
    const testsupport::ScopedSystemProbe installed(probe);
    Recorder a("a", 1, 0x30000, &log_);
    Recorder b("b", 1, 0x30000, &log_);
    a.Load();
    b.Load();

    EXPECT_EQ(EnsureFreeMemory(0xFFFF), -1);
    EXPECT_EQ(probes, 0) << "small requests never probe";

    // Exactly the request plus the reserve of 0x40000 is available. The limit itself is enough, so
    // nothing is purged and the answer is -1.
    figure = 0x10000 + 0x40000;
    EXPECT_EQ(EnsureFreeMemory(0x10000), -1);
    EXPECT_TRUE(log_.empty());

    figure = 0x40000; // 0x20000 short of 0x20000 + 0x40000
    // One object of 0x30000 covers the shortfall of 0x20000, so the second stays. The result is
    // the memory available before plus the bytes freed.
    EXPECT_EQ(EnsureFreeMemory(0x20000), 0x30000 + 0x40000);
    EXPECT_EQ(log_.size(), 1u);
}

} // namespace
