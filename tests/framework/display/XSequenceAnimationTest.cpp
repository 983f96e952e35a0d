#include "framework/display/XSequenceAnimation.h"

#include "framework/core/XTimerMgr.h"
#include "platform/Exceptions.h"
#include "tests/framework/display/SequenceTestSupport.h"

using namespace seqtest;
using layertest::kBigSpriteId;
using layertest::kSmallSpriteId;
using pixeltest::Pixels;

namespace {

// Logs every notification; at -10 it notes which sequence is still current.
class LoggingSequence : public XSequenceAnimation {
public:
    LoggingSequence(XAnimationLayer *layer, int32_t tracks) : XSequenceAnimation(layer, tracks) {}
    void Notify(int32_t code) override {
        codes.push_back(code);
        if (code == kAnimSequenceDropped) {
            droppedWhileCurrent.push_back(CurrentSequence() != nullptr ? CurrentSequence()->GetID()
                                                                       : 0);
        }
    }
    std::vector<int32_t> codes;
    std::vector<int32_t> droppedWhileCurrent;
};

class XSequenceAnimationTest : public SequenceScene, public ::testing::WithParamInterface<bool> {
protected:
    // The animation at (10, 10) with three tracks, on the scene's animation layer (which owns
    // it).
    LoggingSequence &Make(int32_t tracks = 3) {
        auto *anim = new LoggingSequence(layers_.animation, tracks);
        anim->MoveTo({10, 10});
        return *anim;
    }
    // Time passes and the pane layer ticks: due animations step, damage is composed.
    void Tick(uint32_t ms) {
        host_.Wait(ms);
        PollAllTimerManagers();
    }
    // Stores the resource in the test's byte order and queues its sequence.
    void Queue(XSequenceAnimation &anim, int32_t id, const AnimResourceBuilder &resource) {
        PutAnim(id, resource, GetParam());
        anim.PlaySequence(kSequenceType, id, false);
    }
    static XPoint TrackAt(const XSequenceAnimation &anim, int32_t t) {
        return anim.GetTrack(t)->GetPosition();
    }
};

INSTANTIATE_TEST_SUITE_P(ByteOrders, XSequenceAnimationTest, ::testing::Values(false, true),
                         [](const auto &order) { return order.param ? "Swapped" : "Native"; });

TEST_P(XSequenceAnimationTest, TracksStandInFrontOfTheAnimationDetachedAndWithinLimits) {
    LoggingSequence &anim = Make(3);
    ASSERT_EQ(anim.GetTrackCount(), 3);
    // Front to back: track 2, track 1, track 0, the animation.
    ASSERT_EQ(layers_.animation->GetAnimationCount(), 4);
    for (int32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(layers_.animation->GetAnimationByIndex(i), anim.GetTrack(2 - i));
        EXPECT_FALSE(anim.GetTrack(i)->IsAttached());
    }
    EXPECT_EQ(layers_.animation->GetAnimationByIndex(3), &anim);

    anim.SetTrackCount(0);
    EXPECT_EQ(anim.GetTrackCount(), 1);
    anim.SetTrackCount(100);
    EXPECT_EQ(anim.GetTrackCount(), XSequenceAnimation::kMaxTracks);
    anim.SetTrackCount(2);
    EXPECT_EQ(layers_.animation->GetAnimationCount(), 3);

    // Queued: the count stays. A sequence of 50 tracks grows the row to 48 only.
    AnimResourceBuilder wide(50);
    AnimFrame frame;
    for (int32_t t = 0; t < 50; ++t) {
        frame.Track(t, SetCell(kSmallSpriteId, static_cast<int16_t>(t), 0));
    }
    wide.Frame(frame);
    Queue(anim, 600, wide);
    anim.SetTrackCount(5);
    EXPECT_EQ(anim.GetTrackCount(), XSequenceAnimation::kMaxTracks);
    anim.Start();
    Tick(1);
    EXPECT_EQ(TrackAt(anim, 47), XPoint(10 + 47, 10));
    EXPECT_EQ(anim.GetTrack(47)->GetSpriteID(), kSmallSpriteId);

    // A missing resource queues nothing.
    const int32_t queued = anim.GetQueueLength();
    EXPECT_THROW(anim.PlaySequence(kSequenceType, 4242, false), CResourceException);
    EXPECT_EQ(anim.GetQueueLength(), queued);
}

TEST_P(XSequenceAnimationTest, PlaysFrameByFrameOnTheLayerWithCuesThenDropsAndIdles) {
    AnimResourceBuilder two(2);
    two.Frame(AnimFrame()
                  .Lasting(100)
                  .Cue(7)
                  .Track(0, SetCell(kBigSpriteId, 0, 0))
                  .Track(1, SetCell(kSmallSpriteId, 30, 4)));
    two.Frame(AnimFrame().Lasting(100).Cue(8).Track(0, SetCell(kBigSpriteId, 10, 20)));
    two.Frame(AnimFrame().Lasting(50).Track(1, SetCell(0, 0, 0)));
    LoggingSequence &anim = Make(3);
    anim.GetTrack(2)->SetSpriteIDAndMoveTo(kSmallSpriteId, {60, 40}); // left from before
    Queue(anim, 601, two);
    anim.Start();
    EXPECT_EQ(anim.codes, std::vector<int32_t>{kAnimStarted});

    Tick(1);
    EXPECT_EQ(TrackAt(anim, 0), XPoint(10, 10));
    EXPECT_EQ(TrackAt(anim, 1), XPoint(40, 14));
    EXPECT_EQ(anim.GetTrack(2)->GetSpriteID(), 0); // the sequence has two tracks: cleared
    EXPECT_EQ(Pixels(Screen()), Expected());
    EXPECT_EQ(anim.codes.back(), 7);

    // Frame 1 is due 100 ms after frame 0, and plays on the first tick after that.
    Tick(100);
    EXPECT_EQ(TrackAt(anim, 0), XPoint(10, 10));
    Tick(1);
    EXPECT_EQ(TrackAt(anim, 0), XPoint(20, 30));
    EXPECT_EQ(anim.codes.back(), 8);
    EXPECT_EQ(Pixels(Screen()), Expected());

    Tick(100); // back to back: the last frame hides track 1; the sequence ends and is dropped
    EXPECT_EQ(anim.GetTrack(1)->GetSpriteID(), 0);
    EXPECT_EQ(Pixels(Screen()), Expected());
    EXPECT_EQ(anim.droppedWhileCurrent, std::vector<int32_t>{601});
    EXPECT_EQ(anim.CurrentSequence(), nullptr);
    Tick(1); // one more step finds nothing queued
    EXPECT_EQ(anim.codes,
              (std::vector<int32_t>{kAnimStarted, 7, 8, kAnimSequenceDropped, kAnimFinished}));
    EXPECT_TRUE(anim.IsFinished());
}

TEST_P(XSequenceAnimationTest, SoundsTimeTheirFramesAndTheEndWaitsForThem) {
    AnimResourceBuilder sounds(1);
    sounds.Frame(AnimFrame().Lasting(100).Track(0, SetCell(kSmallSpriteId, 0, 0)));
    sounds.Frame(AnimFrame().Lasting(100).Sounds(kSoundA).Track(0, SetCell(kSmallSpriteId, 5, 0)));
    sounds.Frame(
        AnimFrame().Lasting(10).Sounds(0, kSoundB).Track(0, SetCell(kSmallSpriteId, 9, 0)));
    LoggingSequence &anim = Make(1);
    Queue(anim, 602, sounds);
    anim.Start();
    Tick(1);
    EXPECT_TRUE(PlayingIds().empty());

    // Late by 150 ms: frame 1 plays and starts its sound; frame 2 is timed from now, not from
    // when frame 1 was due, so it does not follow in the same step.
    Tick(250);
    EXPECT_EQ(TrackAt(anim, 0), XPoint(15, 10));
    EXPECT_EQ(PlayingIds(), std::vector<int32_t>{kSoundA});
    Tick(100);
    EXPECT_EQ(TrackAt(anim, 0), XPoint(15, 10));
    Tick(1);
    EXPECT_EQ(TrackAt(anim, 0), XPoint(19, 10));
    EXPECT_EQ(PlayingIds().size(), 2u);

    // At its end the sequence waits while its sounds play, however long, and asks for no
    // wake-up meanwhile: the end of the sound tells it.
    Tick(5000);
    ASSERT_NE(anim.CurrentSequence(), nullptr);
    EXPECT_EQ(anim.CurrentSequence()->GetID(), 602);
    EXPECT_TRUE(anim.IsRunning());
    EXPECT_TRUE(anim.droppedWhileCurrent.empty());
    EXPECT_EQ(layers_.animation->GetNextStepTime(), kNotScheduled);
    EXPECT_EQ(GetMsUntilNextTimer(), UINT32_MAX);
    device_.Finish(device_.playing.begin()->first);
    Tick(1); // looks again, and one sound still plays
    EXPECT_TRUE(anim.droppedWhileCurrent.empty());
    EXPECT_EQ(GetMsUntilNextTimer(), UINT32_MAX);
    FinishSounds();
    EXPECT_LE(GetMsUntilNextTimer(), 1u);
    Tick(1);
    EXPECT_EQ(anim.droppedWhileCurrent, std::vector<int32_t>{602});
}

// A sound that ends early does not cut the last frame short, and one that ends after the
// animation was stopped does not start it again.
TEST_P(XSequenceAnimationTest, ASoundsEndComesNeitherBeforeTheLastFrameNorAfterAStop) {
    AnimResourceBuilder shortSound(1);
    shortSound.Frame(
        AnimFrame().Lasting(100).Sounds(kSoundA).Track(0, SetCell(kSmallSpriteId, 5, 0)));
    LoggingSequence &anim = Make(1);
    Queue(anim, 604, shortSound);
    anim.Start();
    Tick(1);
    ASSERT_EQ(PlayingIds(), std::vector<int32_t>{kSoundA});
    Tick(30);
    FinishSounds();
    Tick(30);
    EXPECT_TRUE(anim.droppedWhileCurrent.empty()) << "the frame lasts 100 ms";
    EXPECT_GT(GetMsUntilNextTimer(), 0u);
    Tick(50);
    EXPECT_EQ(anim.droppedWhileCurrent, std::vector<int32_t>{604});

    Queue(anim, 604, shortSound);
    anim.Start();
    Tick(1);
    Tick(200);
    ASSERT_TRUE(anim.IsWaitingForSound());
    anim.Stop();
    EXPECT_FALSE(anim.IsRunning());
    FinishSounds();
    Tick(100);
    EXPECT_EQ(anim.GetNextTime(), kNotScheduled);
    EXPECT_EQ(anim.GetQueueLength(), 1);
}

TEST_P(XSequenceAnimationTest, EndSequenceEndsAtOnceStopsSoundsAndLosesNoCue) {
    AnimResourceBuilder cues(1);
    for (int32_t i = 1; i <= 40; ++i) {
        cues.Frame(AnimFrame().Lasting(1000).Cue(i).Track(
            0, SetCell(kSmallSpriteId, static_cast<int16_t>(i), 0)));
    }
    AnimResourceBuilder longSound(1);
    longSound.Frame(AnimFrame().Lasting(10).Sounds(kSoundA).Track(0, SetCell(kBigSpriteId)));
    LoggingSequence &anim = Make(1);
    Queue(anim, 603, longSound);
    Queue(anim, 604, cues);
    anim.Start();
    Tick(1);
    Tick(20);
    ASSERT_EQ(PlayingIds(), std::vector<int32_t>{kSoundA});
    ASSERT_NE(anim.CurrentSequence(), nullptr);
    ASSERT_EQ(anim.CurrentSequence()->GetID(), 603); // waiting for its sound

    anim.codes.clear();
    anim.EndSequence();
    EXPECT_TRUE(PlayingIds().empty());
    EXPECT_EQ(anim.droppedWhileCurrent, (std::vector<int32_t>{603, 604}));
    std::vector<int32_t> expected = {kAnimSequenceDropped};
    for (int32_t i = 1; i <= 40; ++i) {
        expected.push_back(i);
    }
    expected.push_back(kAnimSequenceDropped);
    expected.push_back(kAnimEnded);
    EXPECT_EQ(anim.codes, expected);
    EXPECT_EQ(TrackAt(anim, 0), XPoint(50, 10)); // the last frame shows
    EXPECT_TRUE(anim.IsFinished());
    PollAllTimerManagers();
    EXPECT_EQ(Pixels(Screen()), Expected());
}

TEST_P(XSequenceAnimationTest, ALoopingSequenceStartsOverAndKeepsTheNextOneWaiting) {
    AnimResourceBuilder loop(1);
    loop.Frame(AnimFrame().Lasting(10).Track(0, SetCell(kSmallSpriteId, 1, 0)));
    loop.Frame(AnimFrame().Lasting(10).Track(0, SetCell(kSmallSpriteId, 2, 0)));
    AnimResourceBuilder after(1);
    after.Frame(AnimFrame().Lasting(10).Track(0, SetCell(kBigSpriteId, 3, 0)));
    LoggingSequence &anim = Make(1);
    PutAnim(605, loop, GetParam());
    auto *looping = new XSequence(kSequenceType, 605, 0);
    looping->SetLoop(true);
    anim.PlaySequence(looping, true);
    EXPECT_TRUE(looping->IsPreloaded());
    Queue(anim, 606, after);
    anim.Start();
    for (int i = 0; i < 20; ++i) {
        Tick(10);
    }
    EXPECT_EQ(anim.CurrentSequence(), looping);
    EXPECT_GE(std::count(anim.codes.begin(), anim.codes.end(), kAnimSequenceRestarted), 8);
    EXPECT_TRUE(anim.droppedWhileCurrent.empty());

    // Only ending it moves on: loops are ignored and both are played out.
    anim.EndSequence();
    EXPECT_EQ(anim.droppedWhileCurrent, (std::vector<int32_t>{605, 606}));
    EXPECT_EQ(TrackAt(anim, 0), XPoint(13, 10));
    EXPECT_EQ(anim.GetTrack(0)->GetSpriteID(), kBigSpriteId);

    // A looping sequence without frames is dropped rather than started over forever.
    auto *empty = new XSequence(AnimResourceBuilder(1).Build(false).data(), 52, 607, false);
    empty->SetLoop(true);
    anim.PlaySequence(empty, false);
    anim.Start();
    Tick(1);
    EXPECT_EQ(anim.droppedWhileCurrent.back(), 607);
}

TEST_P(XSequenceAnimationTest, CellSizeChangesScaleTheTrackAndScalingResetsEveryTrack) {
    AnimResourceBuilder sizes(3);
    sizes.Frame(AnimFrame()
                    .Track(0, SetCell(kBigSpriteId, 10, 0, 6, 0))     // 12 wide + 6: 1.5
                    .Track(1, SetCell(kSmallSpriteId, 0, 20, 0, 1))   // plain scale
                    .Track(2, SetCell(kSmallSpriteId, 0, 0, 0, -5))); // 10 high - 5: 0.5
    LoggingSequence &anim = Make(3);
    Queue(anim, 608, sizes);
    anim.GoToFrame(0);
    EXPECT_EQ(anim.GetTrack(0)->GetXScale(), XFixed(3, 2));
    EXPECT_EQ(anim.GetTrack(0)->GetFrameSize(), XSize(18, 12));
    EXPECT_EQ(anim.GetTrack(1)->GetFrameSize(), XSize(10, 10));
    EXPECT_EQ(anim.GetTrack(2)->GetFrameSize(), XSize(10, 5));

    // Scaling the animation gives every track the plain new scale and places it at its offset
    // under that scale.
    anim.SetScale(XFixed(2), XFixed(1, 2));
    EXPECT_EQ(anim.GetTrack(0)->GetFrameSize(), XSize(24, 6));
    EXPECT_EQ(anim.GetTrack(2)->GetFrameSize(), XSize(20, 5));
    EXPECT_EQ(TrackAt(anim, 0), XPoint(30, 10));
    EXPECT_EQ(TrackAt(anim, 1), XPoint(10, 20));
    // Cells applied under a scale place the offset scaled.
    anim.GoToFrame(0);
    EXPECT_EQ(TrackAt(anim, 1), XPoint(10, 20));
    EXPECT_EQ(anim.GetTrack(0)->GetFrameSize(), XSize(36, 6));
}

TEST_P(XSequenceAnimationTest, GoToFrameShowsAFrameWithoutClockCuesOrSounds) {
    AnimResourceBuilder show(1);
    show.Frame(AnimFrame().Cue(3).Sounds(kSoundA).Track(0, SetCell(kSmallSpriteId, 1, 1)));
    show.Frame(AnimFrame().Cue(4).Sounds(kSoundB).Track(0, SetCell(kBigSpriteId, 2, 2)));
    LoggingSequence &anim = Make(1);
    Queue(anim, 609, show);
    anim.GoToFrame(1);
    EXPECT_EQ(anim.GetTrack(0)->GetSpriteID(), kBigSpriteId);
    EXPECT_EQ(TrackAt(anim, 0), XPoint(12, 12));
    EXPECT_FALSE(anim.IsRunning());
    EXPECT_TRUE(anim.codes.empty());
    EXPECT_TRUE(PlayingIds().empty());
    PollAllTimerManagers();
    EXPECT_EQ(Pixels(Screen()), Expected());
}

TEST_P(XSequenceAnimationTest, TheAnimationForwardsPlaceVisibilityOrderAndHitsToItsTracks) {
    AnimResourceBuilder two(2);
    two.Frame(AnimFrame()
                  .Track(0, SetCell(kSmallSpriteId, 0, 0))
                  .Track(1, SetCell(kSmallSpriteId, 40, 0)));
    LoggingSequence &anim = Make(2);
    Queue(anim, 610, two);
    anim.GoToFrame(0);
    EXPECT_TRUE(anim.HitTest({15, 15}));
    EXPECT_EQ(anim.TrackAt({55, 15}), 1);
    EXPECT_EQ(anim.TrackAt({35, 15}), -1);
    // The layer's hit test finds the animation itself, never a detached track.
    EXPECT_EQ(layers_.animation->FindAnimationAt({55, 15}), &anim);
    XRect bounds;
    anim.GetTracksBounds(bounds);
    EXPECT_EQ(bounds, XRect(10, 10, 60, 20));

    anim.OffsetBy(5, 5);
    EXPECT_EQ(TrackAt(anim, 1), XPoint(55, 15));
    anim.SetVisible(false);
    EXPECT_FALSE(anim.GetTrack(0)->IsVisible());
    EXPECT_FALSE(anim.HitTest({20, 20}));
    anim.SetVisible(true);
    auto *other = new layertest::LoggingSprite("other", layers_.animation, kBigSpriteId, {0, 0}, 5);
    anim.SetOrder(9);
    EXPECT_EQ(anim.GetTrack(0)->GetOrder(), 9);
    EXPECT_EQ(layers_.animation->GetAnimationByIndex(0), anim.GetTrack(1));
    EXPECT_EQ(layers_.animation->GetAnimationByIndex(1), anim.GetTrack(0));
    EXPECT_EQ(layers_.animation->GetAnimationByIndex(2), &anim);
    EXPECT_EQ(layers_.animation->GetAnimationByIndex(3), other);
    PollAllTimerManagers();
    EXPECT_EQ(Pixels(Screen()), Expected());
}

TEST_P(XSequenceAnimationTest, DeactivationEndsTheSequencesAndActivationStartsNewOnes) {
    AnimResourceBuilder one(1);
    one.Frame(AnimFrame().Lasting(10).Track(0, SetCell(kSmallSpriteId, 1, 0)));
    one.Frame(AnimFrame().Lasting(10).Sounds(kSoundA).Track(0, SetCell(kSmallSpriteId, 7, 0)));
    LoggingSequence &anim = Make(1);
    Queue(anim, 611, one);
    anim.Start();
    Tick(1);
    anim.codes.clear();
    anim.SetActive(false);
    EXPECT_EQ(TrackAt(anim, 0), XPoint(17, 10)); // played out, without its sound
    EXPECT_TRUE(PlayingIds().empty());
    EXPECT_EQ(anim.codes,
              (std::vector<int32_t>{kAnimSequenceDropped, kAnimEnded, kAnimDeactivated}));
    anim.codes.clear();
    anim.SetActive(true);
    EXPECT_FALSE(anim.IsRunning()); // nothing queued
    anim.SetActive(false);
    Queue(anim, 612, one);
    anim.codes.clear();
    anim.SetActive(true);
    EXPECT_EQ(anim.codes, (std::vector<int32_t>{kAnimActivated, kAnimStarted}));
    // Stop keeps the queue and stops the sounds.
    Tick(1);
    Tick(11);
    ASSERT_EQ(PlayingIds(), std::vector<int32_t>{kSoundA});
    anim.Stop();
    EXPECT_TRUE(PlayingIds().empty());
    EXPECT_EQ(anim.GetQueueLength(), 1);
}

} // namespace
