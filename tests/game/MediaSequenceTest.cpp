/*
 * Drives whole media sequences with fake players, checking which players start, when, and what a
 * client hears. The test takes the part of the media: it ends a player or raises a marker by hand,
 * and the group and sequence react inside that call by starting whatever waited on it. Notices to
 * clients travel apart from this, through the posted callback queue, so start counts can be
 * checked at once but the log only after the queue has run. Delayed starts need two steps, the
 * clock moved on and then the timer managers polled.
 */
#include "framework/core/Random.h"
#include "framework/core/XPostedCallback.h"
#include "framework/core/XTimerMgr.h"
#include "game/TMediaGroup.h"
#include "game/TMediaPlayer.h"
#include "game/TMediaSeqCallback.h"
#include "game/TMediaSequence.h"
#include "game/TMediaSet.h"
#include "game/TRandomRepeatTracker.h"
#include "game/TRepeatTrackerMap.h"
#include "tests/support/TestClock.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// A player the test finishes and makes raise markers by hand.
class FakePlayer : public TMediaPlayer {
public:
    // Nothing else in this class reports the end of play, so a player that accepted its start goes
    // on until the test calls this.
    void Finish() { Done(); }
    void Raise(int32_t marker) { Event(marker); }
    bool IsPlayingNow() { return IsPlaying(); }

    int starts = 0;
    int stops = 0;
    int prepares = 0;
    // Makes DoStart return 0. The sequence then takes the player as finished at once and reports
    // it done without a call to Finish.
    bool refuseStart = false;

protected:
    int32_t DoPrepare() override {
        ++prepares;
        return 1;
    }
    int32_t DoStart() override {
        // Counted before the answer is given, so a refused start shows up here too.
        ++starts;
        return refuseStart ? 0 : 1;
    }
    int32_t DoStop() override {
        ++stops;
        return 1;
    }
};

// Turns each notice into a line of text, so that one comparison checks both which notices came and
// their order. Player notices carry no name: two players that finish leave two equal lines.
class Recorder : public TMediaSeqCallback {
public:
    void OnPlayerDone(TMediaPlayer *) override { log.push_back("player done"); }
    void OnPlayerEvent(TMediaPlayer *, int32_t marker) override {
        log.push_back("marker " + std::to_string(marker));
    }
    void OnGroupStart(TMediaGroup *group) override { log.push_back("group start " + Name(group)); }
    void OnGroupDone(TMediaGroup *group) override { log.push_back("group done " + Name(group)); }
    void OnSequenceStart(TMediaSequence *) override { log.push_back("sequence start"); }
    void OnSequenceDone(TMediaSequence *) override { log.push_back("sequence done"); }
    void OnSequenceStopped(TMediaSequence *) override { log.push_back("sequence stopped"); }

    // A group's id is four characters packed into 32 bits, the first in the highest byte. Each
    // shift brings one character down and the cast drops the bits above it, so 0x67727041 reads
    // "grpA".
    static std::string Name(TMediaGroup *group) {
        const uint32_t id = group->GetId();
        return std::string(1, static_cast<char>(id >> 24)) + static_cast<char>(id >> 16) +
               static_cast<char>(id >> 8) + static_cast<char>(id);
    }

    std::vector<std::string> log;
};

class MediaSequenceTest : public ::testing::Test {
protected:
    // The posted queue outlives a single test. Running it here keeps leftover notices out of this
    // test's log, and running it again in TearDown delivers this test's own while client_ still
    // exists.
    void SetUp() override { RunPostedCallbacks(); }
    void TearDown() override { RunPostedCallbacks(); }

    // Runs the queue first and then empties the log by the swap, so each call returns just what
    // was reported since the one before.
    std::vector<std::string> Drain() {
        RunPostedCallbacks();
        std::vector<std::string> out;
        out.swap(client_.log);
        return out;
    }

    // A set of one player and, `delayMs` after it finishes, a second player: the sequence owns
    // them all.
    struct DelayedPair {
        TMediaGroup *group;
        TMediaSet *firstSet;
        FakePlayer *first;
        FakePlayer *later;
    };
    // The first set must join the group before the later player, because a set outside the group
    // is refused as a trigger. The later player gets a set of its own, which the tests reach as
    // GetSet(1). The returned pointers are borrowed and die with the sequence.
    static DelayedPair AddDelayedPair(TMediaSequence &sequence, int32_t delayMs) {
        auto *group = new TMediaGroup;
        auto *first = new FakePlayer;
        auto *later = new FakePlayer;
        auto *firstSet = new TMediaSet(false);
        firstSet->AddPlayer(first, 1);
        group->AddSetWithGroup(firstSet);
        group->AddPlayerAfterSet(later, firstSet, delayMs);
        sequence.AddGroup(group);
        return {group, firstSet, first, later};
    }

    testsupport::TestClock clock_;
    Recorder client_;
};

using Log = std::vector<std::string>;

TEST_F(MediaSequenceTest, OneGroupOnePlayerPostsStartThenDoneInOrder) {
    TMediaSequence sequence(0);
    auto *group = new TMediaGroup;
    auto *player = new FakePlayer;
    EXPECT_EQ(group->AppendPlayer(player), kFirstMediaSetId);
    EXPECT_EQ(sequence.AddGroup(group), kFirstMediaGroupId);
    sequence.AddCallback(&client_);

    sequence.Start();
    EXPECT_TRUE(client_.log.empty()) << "notices wait for the posted queue";
    // The player's start itself did not wait for the queue; only the news of it did.
    EXPECT_EQ(Drain(), (Log{"sequence start", "group start grpA"}));
    EXPECT_EQ(player->starts, 1);

    player->Finish();
    // The one player was all its set, group and sequence were waiting for, so a single Finish ends
    // all three, reported from the innermost outwards.
    EXPECT_EQ(Drain(), (Log{"player done", "group done grpA", "sequence done"}));
    EXPECT_FALSE(sequence.IsRunning());
}

TEST_F(MediaSequenceTest, PlayersThatFinishAtOnceStillReportAfterTheStarts) {
    TMediaSequence sequence(0);
    for (int i = 0; i < 2; ++i) {
        auto *group = new TMediaGroup;
        auto *player = new FakePlayer;
        player->refuseStart = true;
        group->AppendPlayer(player);
        sequence.AddGroup(group);
    }
    sequence.AddCallback(&client_);
    sequence.Start();
    // Both players refuse, so the whole run is over before Start returns. The log must still read
    // as if played in turn, with group B starting only after group A is done.
    EXPECT_EQ(Drain(),
              (Log{"sequence start", "group start grpA", "player done", "group done grpA",
                   "group start grpB", "player done", "group done grpB", "sequence done"}));
}

TEST_F(MediaSequenceTest, StartWhileRunningOnlyPostsAnotherStart) {
    TMediaSequence sequence(0);
    auto *group = new TMediaGroup;
    auto *player = new FakePlayer;
    group->AppendPlayer(player);
    sequence.AddGroup(group);
    sequence.AddCallback(&client_);
    sequence.Start();
    Drain();
    sequence.Start();
    // The second Start neither restarts the group nor the player, which would show as another
    // group notice and a start count of 2.
    EXPECT_EQ(Drain(), (Log{"sequence start"}));
    EXPECT_EQ(player->starts, 1);
}

TEST_F(MediaSequenceTest, NoGroupsPostsStartAndNeverDone) {
    TMediaSequence sequence(0);
    sequence.AddCallback(&client_);
    sequence.Start();
    EXPECT_EQ(Drain(), (Log{"sequence start"}));
    // Without a group there is nothing to finish, so a client that waits for the done notice of an
    // empty sequence waits forever.
    EXPECT_FALSE(sequence.IsRunning());
}

TEST_F(MediaSequenceTest, SetsStartAfterTheirTriggerAndNeverWithoutOne) {
    TMediaSequence sequence(0);
    auto *group = new TMediaGroup;
    auto *first = new FakePlayer;
    auto *after = new FakePlayer;
    auto *orphan = new FakePlayer;
    auto *firstSet = new TMediaSet(false);
    firstSet->AddPlayer(first, 1);
    group->AddSetWithGroup(firstSet);
    group->AddPlayerAfterSet(after, firstSet, 0);
    // No set finishes under the id kMediaSetNone, so nothing sets this player off.
    group->AddPlayerAfter(orphan, kMediaSetNone, 0);
    sequence.AddGroup(group);
    sequence.AddCallback(&client_);
    sequence.Start();
    EXPECT_EQ(after->starts, 0);
    first->Finish();
    // With a delay of 0 the next set starts inside Finish, with no timer to poll and no queue to
    // run.
    EXPECT_EQ(after->starts, 1);
    after->Finish();
    EXPECT_EQ(orphan->starts, 0);
    // Three sets less the two that finished leaves the orphan's.
    EXPECT_EQ(group->GetUnfinishedCount(), 1);
    EXPECT_EQ(Drain(), (Log{"sequence start", "group start grpA", "player done", "player done"}));
    EXPECT_TRUE(sequence.IsRunning()) << "the orphan set keeps its group from ending";
    // A set not in the group cannot be a trigger.
    TMediaSet stranger(false);
    // Held by a unique_ptr because a refused set is not taken over by the group; one that is
    // accepted belongs to the group and must not be held like this.
    auto refused = std::make_unique<TMediaSet>(false);
    EXPECT_EQ(group->AddSetAfterSet(refused.get(), &stranger, 0), kMediaSetNotAdded);
    EXPECT_EQ(group->GetSetCount(), 3) << "nothing added; the set stays the caller's";
}

TEST_F(MediaSequenceTest, DelayedStartWaitsForTheTimerAndAStopDeletesIt) {
    TMediaSequence sequence(0);
    auto [group, firstSet, first, later] = AddDelayedPair(sequence, 300);
    sequence.Start();
    first->Finish();
    TMediaSet *laterSet = group->GetSet(1);
    ASSERT_NE(laterSet->GetDelayTimer(), nullptr);
    // One millisecond short of the 300, to pin the delay exactly; the poll after the next step
    // finds it due.
    clock_.Advance(299);
    PollAllTimerManagers();
    EXPECT_EQ(later->starts, 0);
    clock_.Advance(1);
    PollAllTimerManagers();
    EXPECT_EQ(later->starts, 1);
    EXPECT_EQ(laterSet->GetDelayTimer(), nullptr);

    // Again, but stopped while the delay runs: the delayed player never starts.
    sequence.Stop(false);
    sequence.Start();
    first = static_cast<FakePlayer *>(group->GetSet(0)->GetPlayer(0));
    first->Finish();
    ASSERT_NE(laterSet->GetDelayTimer(), nullptr);
    sequence.Stop(true);
    EXPECT_EQ(laterSet->GetDelayTimer(), nullptr);
    clock_.Advance(1000);
    PollAllTimerManagers();
    // Still the one start from the first round, although far more than the delay has passed since
    // the stop.
    EXPECT_EQ(later->starts, 1);
    EXPECT_TRUE(sequence.IsStopped());
}

TEST_F(MediaSequenceTest, ADelayTimerDiesWithItsSetAndARetriggerReplacesIt) {
    {
        TMediaSequence sequence(0);
        auto [group, firstSet, first, later] = AddDelayedPair(sequence, 300);
        sequence.Start();
        first->Finish();
        TMediaSet *laterSet = group->GetSet(1);
        ASSERT_NE(laterSet->GetDelayTimer(), nullptr);
        // The trigger again while the delay runs: one new timer, counted from now.
        clock_.Advance(200);
        TMediaSetSettings settings;
        firstSet->GetSettings(settings);
        // Tells the waiting set by hand that its trigger has finished, since the first player has
        // already ended. The trigger is known by its set id, which is read from the settings.
        laterSet->SetFinished(settings.setId);
        ASSERT_NE(laterSet->GetDelayTimer(), nullptr);
        clock_.Advance(200);
        PollAllTimerManagers();
        // The first timer was due at 300 and the clock stands at 400, so it would have fired by
        // now. The second, set at 200, is due at 500, which the next 100 ms reach.
        EXPECT_EQ(later->starts, 0) << "the first timer went with its replacement";
        clock_.Advance(100);
        PollAllTimerManagers();
        EXPECT_EQ(later->starts, 1);
        EXPECT_EQ(laterSet->GetDelayTimer(), nullptr);
        // Once more, and the sequence goes with the timer still pending.
        laterSet->SetFinished(settings.setId);
        ASSERT_NE(laterSet->GetDelayTimer(), nullptr);
    }
    clock_.Advance(1000);
    PollAllTimerManagers(); // a timer left behind would fire into the deleted set
}

TEST_F(MediaSequenceTest, MarkerSetFiresOncePerPreparation) {
    TMediaSequence sequence(0);
    auto *group = new TMediaGroup;
    auto *source = new FakePlayer;
    auto *onMarker = new FakePlayer;
    auto *other = new FakePlayer;
    auto *sourceSet = new TMediaSet(false);
    sourceSet->AddPlayer(source, 1);
    group->AddSetWithGroup(sourceSet);
    group->AddPlayerOnMarkerFromSet(onMarker, 7, sourceSet);
    group->AddPlayerWithGroup(other);
    sequence.AddGroup(group);
    sequence.AddCallback(&client_);
    sequence.Start();
    other->Raise(7); // not the trigger set
    EXPECT_EQ(onMarker->starts, 0);
    source->Raise(5);
    source->Raise(7);
    EXPECT_EQ(onMarker->starts, 1);
    // Firing disarms the set by clearing its marker to 0, which is why the next 7 starts nothing.
    EXPECT_EQ(group->GetSet(1)->GetArmedMarker(), 0);
    source->Raise(7);
    EXPECT_EQ(onMarker->starts, 1);
    sequence.Stop(false);
    group->Prepare();
    EXPECT_EQ(group->GetSet(1)->GetArmedMarker(), 7) << "re-armed by the next preparation";
    // Clients hear every marker raised here, whether or not it starts a set: the first 7 is from
    // the other player, the 5 and the last two 7s from the source. Stop(false) adds no line.
    EXPECT_EQ(Drain(), (Log{"sequence start", "group start grpA", "marker 7", "marker 5",
                            "marker 7", "marker 7"}));
}

TEST_F(MediaSequenceTest, ClientGoneBeforeTheQueueRunsHearsNothing) {
    auto sequence = std::make_unique<TMediaSequence>(0);
    auto *group = new TMediaGroup;
    group->AppendPlayer(new FakePlayer);
    sequence->AddGroup(group);
    auto gone = std::make_unique<Recorder>();
    sequence->AddCallback(gone.get());
    sequence->AddCallback(&client_);
    sequence->Start();
    // The client goes between the posting of its notices and their delivery. They must be dropped
    // for it alone, while the second client still gets both.
    gone.reset();
    RunPostedCallbacks(); // would crash in the gone client
    EXPECT_EQ(client_.log, (Log{"sequence start", "group start grpA"}));
    // Notices already posted still reach live clients after the sequence is deleted.
    sequence = std::make_unique<TMediaSequence>(0);
    sequence->AddCallback(&client_);
    sequence->Start();
    sequence.reset();
    client_.log.clear();
    RunPostedCallbacks();
    EXPECT_EQ(client_.log, (Log{"sequence start"}));
}

TEST_F(MediaSequenceTest, ChoiceTable) {
    // A single entry is taken whatever its weight.
    {
        TMediaSet set(true);
        auto *only = new FakePlayer;
        set.AddPlayer(only, 0);
        set.Prepare();
        EXPECT_EQ(set.GetChosenPlayer(), only);
        EXPECT_EQ(only->prepares, 1);
    }
    // Weighted: an entry of weight 0 is never taken; a zero sum draws evenly.
    {
        // A fixed seed makes the draws the same on each run, so the counts below cannot fail by
        // chance now and then.
        RandomSeed(11);
        TMediaSet set(true);
        auto *never = new FakePlayer;
        set.AddPlayer(never, 0);
        set.AddPlayer(new FakePlayer, 3);
        for (int i = 0; i < 50; ++i) {
            set.Prepare();
            EXPECT_NE(set.GetChosenPlayer(), never);
        }
        TMediaSet zero(true);
        zero.AddPlayer(new FakePlayer, 0);
        zero.AddPlayer(new FakePlayer, 0);
        int first = 0;
        for (int i = 0; i < 200; ++i) {
            zero.Prepare();
            first += zero.GetChosenPlayer() == zero.GetPlayer(0) ? 1 : 0;
        }
        // Even odds give about 100 of 200 draws. The wide bounds rule out a choice stuck on one
        // entry without depending on the exact draws.
        EXPECT_GT(first, 50);
        EXPECT_LT(first, 150);
    }
    // A set without entries chooses nothing and cannot start anything.
    {
        TMediaSet empty(false);
        empty.Prepare();
        EXPECT_EQ(empty.GetChosenPlayer(), nullptr);
        // Passing here means just returning: there is no chosen player to start.
        empty.StartPlayer();
    }
}

TEST_F(MediaSequenceTest, RepeatTrackersAreKeyedByTagGroupAndSet) {
    TRepeatTrackerMap trackers;
    trackers.SetMode(1);
    TMediaSequence sequence(7);
    sequence.SetRepeatTrackers(true, &trackers);
    auto *group = new TMediaGroup;
    auto *set = new TMediaSet(false);
    for (int i = 0; i < 3; ++i) {
        set->AddPlayer(new FakePlayer, 1);
    }
    group->AddSetWithGroup(set);
    sequence.AddGroup(group);
    std::vector<int> seen(3, 0);
    for (int round = 0; round < 3; ++round) {
        set->Prepare();
        for (int i = 0; i < 3; ++i) {
            seen[i] += set->GetChosenPlayer() == set->GetPlayer(i) ? 1 : 0;
        }
    }
    // Each Prepare makes one choice, so three rounds over three entries are exactly one cycle.
    // Plain random draws could repeat an entry and leave another at 0.
    EXPECT_EQ(seen, (std::vector<int>{1, 1, 1})) << "a mode-1 tracker gives each once a cycle";
    ASSERT_NE(trackers.Find(797), nullptr);
    // Three preparations leave one tracker, so the set finds its own again each time; a new one
    // per round would forget what was already chosen.
    EXPECT_EQ(trackers.GetCount(), 1);
}

TEST_F(MediaSequenceTest, ReChoosingStopsThePreviousChoice) {
    TMediaSet set(false);
    auto *only = new FakePlayer;
    set.AddPlayer(only, 1);
    set.Prepare();
    set.Prepare();
    // The second Prepare chooses afresh and prepares its choice again, even when it is the same
    // player.
    EXPECT_EQ(only->prepares, 2);
    TMediaSetSettings settings;
    set.GetSettings(settings);
    // A set that was never added to a group has no id of its own and keeps start mode 0.
    EXPECT_EQ(settings.setId, kMediaSetNone);
    EXPECT_EQ(settings.startMode, 0);
}

} // namespace
