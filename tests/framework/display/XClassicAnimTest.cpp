/*
 * Runs small instruction programs on an animation and checks what each clock tick leaves behind:
 * position, sprite, program counter, sounds and notification codes. Append starts an idle program,
 * but its instructions wait for the next tick, so tests append first and then call Tick. A tick
 * carries the program on to a pause or another instruction that gives up the rest of the tick. The
 * number of Tick calls is therefore part of what is tested, and adding or removing one shifts the
 * later expectations.
 */
#include "framework/display/XClassicAnim.h"

#include "framework/core/XTimerMgr.h"
#include "tests/framework/display/SequenceTestSupport.h"

using namespace seqtest;
using layertest::kBigSpriteId;
using layertest::kSmallSpriteId;
using pixeltest::Pixels;

namespace {

// Keeps the notification codes in order of arrival, so a test can compare a whole run of starts,
// stops and ends at once.
class LoggingClassic : public XClassicAnim {
public:
    LoggingClassic(XAnimationLayer *layer, int32_t x, int32_t y, int32_t sprite)
        : XClassicAnim(layer, x, y, sprite) {}
    void Notify(int32_t code) override { codes.push_back(code); }
    std::vector<int32_t> codes;
};

// Counts its calls and its deletions; may clear the program it belongs to.
class CountingCallback : public XAnimCallback {
public:
    CountingCallback(int *calls, int *deleted, XClassicAnim *clear = nullptr)
        : calls_(calls), deleted_(deleted), clear_(clear) {}
    // The counters live in the test and are reached through pointers, because they are read after
    // the callback itself is gone.
    ~CountingCallback() override { ++*deleted_; }
    void Call() override {
        ++*calls_;
        // Clears the program while the instruction that owns this callback is still executing, the
        // hardest moment for it to happen.
        if (clear_ != nullptr) {
            clear_->ClearInstructions();
        }
    }

private:
    int *calls_;
    int *deleted_;
    XClassicAnim *clear_;
};

// Always sends the program back to its start: a loop no rule of the stock set can end.
class RestartProgram : public XInstruction {
public:
    bool Execute(XClassicAnim &animation) override {
        animation.SetPC(0);
        return false;
    }
};

class XClassicAnimTest : public SequenceScene {
protected:
    LoggingClassic &Make(int32_t x = 10, int32_t y = 10, int32_t sprite = kSmallSpriteId) {
        return *new LoggingClassic(layers_.animation, x, y, sprite);
    }
    void Tick(uint32_t ms = 1) {
        // The clock has to move before the timers are polled, since a poll acts on what is due by
        // then.
        host_.Wait(ms);
        PollAllTimerManagers();
    }
    static int32_t X(const XAnimation &anim) { return anim.GetPosition().x; }
};

TEST_F(XClassicAnimTest, AProgramRunsUntilAPauseAndFinishesAfterItsLastInstruction) {
    LoggingClassic &anim = Make();
    EXPECT_EQ(anim.GetNextTime(), kNotScheduled);
    anim.Append(new XISetSpriteID(kBigSpriteId));
    EXPECT_EQ(anim.codes, std::vector<int32_t>{kAnimStarted}); // scheduled at once
    anim.Append(new XIMove(5, 0));
    anim.Append(new XIMove(0, 3));
    anim.Append(new XIPause(100));
    anim.Append(new XIMoveTo(40, 30));
    EXPECT_EQ(anim.GetSpriteID(), kSmallSpriteId); // nothing runs before the next tick

    Tick();
    EXPECT_EQ(anim.GetSpriteID(), kBigSpriteId);
    EXPECT_EQ(anim.GetPosition(), XPoint(15, 13));
    // Four instructions ran, indexes 0 to 3, so the counter already points at the XIMoveTo behind
    // the pause.
    EXPECT_EQ(anim.GetPC(), 4);
    EXPECT_EQ(anim.GetNextTime(), GetAnimationClock() + 100);
    EXPECT_EQ(Pixels(Screen()), Expected());
    Tick(100);
    // With the clock exactly at the end of the pause the move has not happened yet; it takes the
    // following tick.
    EXPECT_EQ(anim.GetPosition(), XPoint(15, 13));
    Tick();
    EXPECT_EQ(anim.GetPosition(), XPoint(40, 30));
    EXPECT_EQ(Pixels(Screen()), Expected());
    // Off its end the program is gone; the next step reports the finish and idles.
    EXPECT_EQ(anim.GetCount(), 0);
    Tick();
    EXPECT_EQ(anim.codes, (std::vector<int32_t>{kAnimStarted, kAnimFinished}));
    EXPECT_FALSE(anim.IsRunning());
}

TEST_F(XClassicAnimTest, ACountedLoopRunsItsBodyNPlusOneTimesOnePassATickAndAgainOnReentry) {
    LoggingClassic &anim = Make(0, 0);
    // Jumps back one instruction, to the move, while its counter lasts. A count of 2 gives two
    // repeats after the first pass, so the move runs three times.
    auto *loop = new XIDecLoopNZ(-1, 2);
    anim.Append(new XIMove(1, 0));
    anim.Append(loop);
    anim.Append(new XIPause(1000));
    // Sits at index 3, so a jump of -3 leads to index 0 and enters the counted loop afresh.
    anim.Append(new XILoop(-3));
    for (int32_t pass = 1; pass <= 3; ++pass) {
        Tick();
        EXPECT_EQ(X(anim), pass);
    }
    EXPECT_EQ(loop->GetCounter(), -1); // ready for the next entry
    Tick();                            // the pause
    Tick(1000);
    Tick(); // the endless loop jumps back to the start
    for (int32_t pass = 1; pass <= 3; ++pass) {
        Tick();
        EXPECT_EQ(X(anim), 3 + pass);
    }
    // The loop is used up again, so this tick reaches the pause and the position stays at 6.
    Tick();
    EXPECT_EQ(X(anim), 6);
}

TEST_F(XClassicAnimTest, JumpsStayInsideTheProgramAndTheArrayGrowsBySixteen) {
    LoggingClassic &anim = Make(0, 0);
    auto *self = new XILoop(0);
    anim.Append(self);
    Tick();
    Tick();
    EXPECT_EQ(anim.GetPC(), 0);  // a jump of 0 jumps to itself
    // This instruction is at index 1, and 1 + 50 is far beyond the program.
    anim.Append(new XILoop(50)); // outside: goes on with the next instruction
    anim.SetPC(1);
    // Two instructions are present, so 2, the position just behind the last one, would still be
    // accepted, but 3 is not.
    anim.SetPC(3); // outside 0..count: ignored
    EXPECT_EQ(anim.GetPC(), 1);
    anim.Append(new XIMove(4, 0));
    Tick();
    Tick();
    EXPECT_EQ(X(anim), 4);

    anim.ClearInstructions();
    // Fills the initial 32 slots exactly. The 33rd instruction then makes the array grow to 32 +
    // 16 = 48, and clearing brings it back to 32.
    for (int32_t i = 0; i < 32; ++i) {
        anim.Append(new XIPause(10));
    }
    EXPECT_EQ(anim.GetCapacity(), 32);
    auto *last = new XIPause(10);
    anim.Append(last);
    EXPECT_EQ(anim.GetCapacity(), 48);
    EXPECT_EQ(anim.IndexOf(last), 32);
    anim.GoToEnd();
    // The end is one past the last index, 32, and so equals the count.
    EXPECT_EQ(anim.GetPC(), 33);
    anim.ClearInstructions();
    EXPECT_EQ(anim.GetCapacity(), 32);
    EXPECT_EQ(anim.GetCount(), 0);
}

TEST_F(XClassicAnimTest, SoundInstructionsPlayStopAndHoldTheProgramWhileTheSoundPlays) {
    LoggingClassic &anim = Make(0, 0);
    anim.Append(new XIPlaySound(kSoundA));
    // A jump of 0 leads back to this same instruction, so the program waits here until the sound
    // is over.
    anim.Append(new XILoopWhileSound(0));
    anim.Append(new XIMove(5, 0));
    anim.Append(new XIQueueSound(kSoundB));
    anim.Append(new XIKillSound());
    anim.Append(new XIPause(1000));
    Tick();
    EXPECT_EQ(PlayingIds(), std::vector<int32_t>{kSoundA});
    // Half a second passes, which shows that the wait ends with the sound and not after some time.
    for (int i = 0; i < 5; ++i) {
        Tick(100);
    }
    EXPECT_EQ(X(anim), 0); // still looping while the sound plays
    FinishSounds();
    Tick();
    Tick();
    EXPECT_EQ(X(anim), 5);
    EXPECT_EQ(PlayingIds(), std::vector<int32_t>{kSoundB});
    Tick();
    EXPECT_TRUE(PlayingIds().empty());
}

TEST_F(XClassicAnimTest, StopKeepsTheProgramAndStartResumesAfterTheInstructionThatRan) {
    LoggingClassic &anim = Make(0, 0);
    anim.Append(new XIMove(1, 0));
    anim.Append(new XIPlaySound(kSoundA));
    anim.Append(new XIPause(100));
    anim.Append(new XIMove(10, 0));
    Tick();
    Tick();
    ASSERT_EQ(PlayingIds(), std::vector<int32_t>{kSoundA});
    anim.Stop();
    EXPECT_TRUE(PlayingIds().empty());
    // The pause at index 2 has already run, so the program will resume with the move at index 3.
    EXPECT_EQ(anim.GetPC(), 3);
    EXPECT_EQ(anim.GetCount(), 4);
    // Much longer than the pause, to show that a stopped program does not go on once its pause
    // would be over.
    Tick(500);
    EXPECT_EQ(X(anim), 1);
    anim.Start();
    Tick();
    EXPECT_EQ(X(anim), 11);
    EXPECT_EQ(anim.codes, (std::vector<int32_t>{kAnimStarted, kAnimStopped, kAnimStarted}));

    // Deactivation stops; activation with instructions left starts again.
    anim.Append(new XIMove(0, 2));
    // Cleared after the append, so that the list below holds just the codes from switching the
    // animation off and on.
    anim.codes.clear();
    anim.SetActive(false);
    anim.SetActive(true);
    EXPECT_EQ(anim.codes,
              (std::vector<int32_t>{kAnimStopped, kAnimDeactivated, kAnimActivated, kAnimStarted}));
    Tick();
    EXPECT_EQ(anim.GetPosition(), XPoint(11, 2));
}

TEST_F(XClassicAnimTest, RunToEndAppliesTheRemainingMovesWithoutSoundAndEndsBackwardLoops) {
    LoggingClassic &anim = Make(0, 0);
    anim.Append(new XIPlaySound(kSoundA));
    anim.Append(new XIPause(100));
    anim.Append(new XISetSpriteID(kBigSpriteId));
    anim.Append(new XIMove(3, 0));
    anim.Append(new XIDecLoopNZ(-1, 2)); // three moves of 3
    anim.Append(new XIQueueSound(kSoundB));
    anim.Append(new XIPlaySound(kSoundB));
    anim.Append(new XIPause(5000));
    // From index 8 a jump of -6 leads to index 2, the sprite instruction.
    anim.Append(new XILoop(-6));   // back to the sprite, for ever
    anim.Append(new XIMove(0, 7)); // reached only through the loop's exit
    Tick();
    ASSERT_EQ(PlayingIds(), std::vector<int32_t>{kSoundA});
    anim.codes.clear();

    anim.RunToEnd();
    // The counted loop still makes its three moves, 3 * 3 = 9 across. The endless loop is not
    // followed while running to the end, so the last move adds 7 down.
    EXPECT_EQ(anim.GetPosition(), XPoint(9, 7));
    EXPECT_EQ(anim.GetSpriteID(), kBigSpriteId);
    EXPECT_TRUE(PlayingIds().empty());
    EXPECT_EQ(anim.GetCount(), 0);
    EXPECT_FALSE(anim.IsRunning());
    EXPECT_FALSE(anim.IsRunningToEnd());
    // The run reports a single end code, with neither a stop nor a finish beside it.
    EXPECT_EQ(anim.codes, std::vector<int32_t>{kAnimEnded});
    PollAllTimerManagers();
    EXPECT_EQ(Pixels(Screen()), Expected());

    // Idle: nothing to run.
    anim.RunToEnd();
    EXPECT_EQ(anim.codes, std::vector<int32_t>{kAnimEnded});

    // An instruction of the caller's own that always jumps back is cut off.
    anim.Append(new XIMove(1, 0));
    anim.Append(new RestartProgram());
    anim.RunToEnd();
    // Each pass executes two instructions, the move and the restart, so the limit allows half as
    // many moves on top of the 9 reached before.
    EXPECT_EQ(X(anim), 9 + XClassicAnim::kRunToEndLimit / 2);
    EXPECT_EQ(anim.GetCount(), 0);
}

TEST_F(XClassicAnimTest, CallbacksCopyModesAndScalesEachTakeATick) {
    LoggingClassic &anim = Make(0, 0);
    int calls = 0;
    int deleted = 0;
    anim.Append(new XICallback(std::make_unique<CountingCallback>(&calls, &deleted)));
    anim.Append(new XISetCopyMode(0));
    anim.Append(new XISetScale(XFixed(2), XFixed(3)));
    anim.Append(new XICallback(std::make_unique<CountingCallback>(&calls, &deleted)));
    Tick();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(deleted, 1); // deleted after its call
    EXPECT_EQ(anim.GetCopyMode(), 1);
    Tick();
    EXPECT_EQ(anim.GetCopyMode(), 0);
    Tick();
    EXPECT_EQ(anim.GetFrameSize(), XSize(20, 30));
    // The program owns its callbacks, so clearing it deletes the one that was still waiting.
    anim.ClearInstructions(); // the second callback was never called
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(deleted, 2);

    // A callback may clear the program it runs in.
    anim.Append(new XICallback(std::make_unique<CountingCallback>(&calls, &deleted, &anim)));
    anim.Append(new XIMove(1, 0));
    Tick();
    EXPECT_EQ(calls, 2);
    // Clearing from inside the call must still delete the callback exactly once, and the move
    // behind it must not run.
    EXPECT_EQ(deleted, 3);
    EXPECT_EQ(anim.GetCount(), 0);
    EXPECT_EQ(X(anim), 0);
}

} // namespace
