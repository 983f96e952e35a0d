#include "framework/display/XAnimationLayer.h"
#include "framework/display/XSequenceAnimation.h"
#include "game/StagedAnim.h"
#include "game/TMediaSequence.h"
#include "game/TSeqAnimMediaPlayer.h"
#include "game/TSequenceAnimation.h"
#include "game/TXSequence.h"
#include "tests/game/DeletionWatch.h"
#include "tests/game/MediaPlayerTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace seqtest;
using layertest::kBigSpriteId;
using layertest::kSmallSpriteId;

namespace {

class SeqAnimMediaPlayerTest : public playertest::AnimPlayerScene {
protected:
    SeqAnimMediaPlayerTest() : AnimPlayerScene(true) {}

    void SetUp() override {
        AnimPlayerScene::SetUp();
        // Two sequences: the first shows a sprite and cues 7 in its second frame, the second
        // cues 9 in its only frame.
        AnimResourceBuilder first(1);
        first.Frame(AnimFrame().Lasting(100).Track(0, SetCell(kSmallSpriteId, 2, 3)));
        first.Frame(AnimFrame().Lasting(100).Cue(7).Track(0, SetCell(kBigSpriteId, 2, 3)));
        PutAnim(801, first, false);
        AnimResourceBuilder second(1);
        second.Frame(AnimFrame().Lasting(100).Cue(9).Track(0, SetCell(kSmallSpriteId, 4, 4)));
        PutAnim(802, second, true);
    }
};

TEST_F(SeqAnimMediaPlayerTest, PlaysTwoSequencesRelaysMarkersAndHidesWhenDone) {
    auto *player = new TSeqAnimMediaPlayer(layers_.animation, 2, false, 0);
    player->AddSequenceIds({801, 802});
    player->SetHideWhenDone(true);
    auto sequence = Play(player);
    XSequenceAnimation *animation = player->GetAnimation();
    EXPECT_EQ(animation->GetQueueLength(), 2);
    EXPECT_TRUE(player->IsPlaying());
    for (int i = 0; i < 20 && client_.log.size() < 4; ++i) {
        Tick(50);
    }
    EXPECT_EQ(client_.log,
              (std::vector<std::string>{"marker 7", "marker 9", "done", "sequence done"}));
    EXPECT_FALSE(animation->IsVisible());
}

TEST_F(SeqAnimMediaPlayerTest, WithoutSequencesItFinishesAtOnce) {
    auto *player = new TSeqAnimMediaPlayer(layers_.animation, 2, false, 0);
    auto sequence = Play(player);
    RunPostedCallbacks();
    EXPECT_EQ(client_.log, (std::vector<std::string>{"done", "sequence done"}));
    Tick(100);
    EXPECT_EQ(client_.log.size(), 2u) << "and only once";
}

TEST_F(SeqAnimMediaPlayerTest, ShowFirstFrameQueuesTheFirstSequenceAtPreparation) {
    auto *player = new TSeqAnimMediaPlayer(layers_.animation, 2, true, 0);
    player->AddSequenceIds({801, 802});
    TMediaGroup group;
    group.AppendPlayer(player);
    group.Prepare();
    XSequenceAnimation *animation = player->GetAnimation();
    EXPECT_EQ(animation->GetQueueLength(), 1);
    EXPECT_EQ(player->GetPreparedCount(), 1);
    EXPECT_EQ(animation->GetTrack(0)->GetSpriteID(), kSmallSpriteId) << "frame 0 is shown";
    player->Start();
    EXPECT_EQ(animation->GetQueueLength(), 2);
    EXPECT_EQ(animation->CurrentSequence()->GetID(), 801);
    EXPECT_TRUE(player->IsPlaying());
    group.Stop();
}

TEST_F(SeqAnimMediaPlayerTest, StoppedPlayerHidesAndReportsNothing) {
    auto *player = new TSeqAnimMediaPlayer(layers_.animation, 2, false, 0);
    player->AddSequenceIds({801, 802});
    player->SetHideWhenDone(true);
    auto sequence = Play(player);
    Tick(20);
    sequence->Stop(false);
    Tick(500);
    EXPECT_TRUE(client_.log.empty()) << "no markers while running to the end, no completion";
    EXPECT_FALSE(player->GetAnimation()->IsVisible());
    EXPECT_TRUE(player->IsHalted());
}

// Whichever goes first, the layer or the sequence, each animation dies exactly once and the
// player touches none afterwards: its own animation and a host animation it drives.
TEST_F(SeqAnimMediaPlayerTest, ALayerThatDiesFirstTakesThePlayersAnimationsOnce) {
    auto layer = std::make_unique<XAnimationLayer>(XSize(64, 64), nullptr, nullptr);
    auto *own = new TSeqAnimMediaPlayer(layer.get(), 2, false, 0);
    own->AddSequenceIds({801, 802});
    auto *host = new TSequenceAnimation(layer.get(), 2, 0, nullptr);
    auto *borrower = new TSeqAnimMediaPlayer(host, false, false);
    borrower->AddSequenceId(801);
    auto sequence = playertest::PlayGroup({own, borrower}, true, &client_);
    ASSERT_TRUE(own->IsPlaying());
    ASSERT_TRUE(borrower->IsPlaying());

    layer.reset();
    EXPECT_EQ(own->GetAnimation(), nullptr);
    EXPECT_FALSE(own->OwnsAnimation());
    EXPECT_EQ(borrower->GetAnimation(), nullptr);
    EXPECT_FALSE(own->IsPlaying());
    sequence->Stop(false);
    sequence->Start(); // nothing left to play: both players finish at once
    Tick(100);
    EXPECT_EQ(client_.log, (std::vector<std::string>{"done", "done", "sequence done"}));
    sequence.reset();
}

// A given animation is deleted exactly when the player owns it: one it cannot play at once,
// a sequence animation with the player, a borrowed one never.
TEST_F(SeqAnimMediaPlayerTest, DeletesOnlyTheAnimationsItOwns) {
    struct Case {
        const char *what;
        bool sequence;
        bool owned;
        int goneAtStart;
        int goneAtEnd;
    };
    const Case cases[] = {
        {"plain, owned", false, true, 1, 1},
        {"plain, borrowed", false, false, 0, 0},
        {"sequence, owned", true, true, 0, 1},
        {"sequence, borrowed", true, false, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        int gone = 0;
        std::unique_ptr<XAnimation> animation;
        if (c.sequence) {
            animation = std::make_unique<gametest::Watched<XSequenceAnimation>>(&gone, nullptr, 2);
        } else {
            animation = std::make_unique<gametest::Watched<XAnimation>>(&gone, nullptr);
        }
        XAnimation *given = c.owned ? animation.release() : animation.get();
        {
            TSeqAnimMediaPlayer player(given, c.owned, false);
            EXPECT_EQ(gone, c.goneAtStart);
            EXPECT_EQ(player.OwnsAnimation(), c.sequence && c.owned);
            EXPECT_EQ(player.GetAnimation() != nullptr, c.sequence);
        }
        EXPECT_EQ(gone, c.goneAtEnd);
    }
}

TEST_F(SeqAnimMediaPlayerTest, SequenceMemorySizeCountsReferencesOncePreloaded) {
    TXSequence sequence(kSequenceType, 801, 801);
    EXPECT_EQ(sequence.GetMemorySize(), GetResourceSizeInChain(kSequenceType, 801));
}

// The boat: four stages in a ring, each resting on its forward sequence's first frame.
class StagedAnimTest : public SeqAnimMediaPlayerTest {
protected:
    void SetUp() override {
        SeqAnimMediaPlayerTest::SetUp();
        for (int32_t s = 0; s < 4; ++s) {
            AnimResourceBuilder forward(1);
            forward.Frame(AnimFrame().Lasting(50).Track(0, SetCell(kSmallSpriteId, 10 * s, 0)));
            forward.Frame(AnimFrame().Lasting(50).Track(0, SetCell(kBigSpriteId, 10 * s, 5)));
            PutAnim(900 + s, forward, false);
            AnimResourceBuilder backward(1);
            backward.Frame(AnimFrame().Lasting(50).Track(0, SetCell(kBigSpriteId, 10 * s, 9)));
            PutAnim(950 + s, backward, false);
        }
    }
    static std::vector<StagedAnimStage> Ring() {
        std::vector<StagedAnimStage> stages;
        for (int32_t s = 0; s < 4; ++s) {
            stages.push_back({100 + s, 900 + s, 950 + s});
        }
        return stages;
    }
    void Settle() {
        for (int i = 0; i < 10; ++i) {
            Tick(50);
        }
    }
};

TEST_F(StagedAnimTest, RingGoesRoundBothWays) {
    auto *boat = new StagedAnim(layers_.animation, Ring(), 3);
    EXPECT_EQ(boat->GetTrackCount(), StagedAnim::kTrackCount);
    boat->GoToStage(3);
    EXPECT_EQ(boat->GetTrack(0)->GetPosition(), XPoint(30, 0) + boat->GetPosition());
    boat->Step(true);
    EXPECT_EQ(boat->GetCurrentIndex(), 0) << "forward from the last stage";
    Settle();
    StagedAnimStage stage;
    ASSERT_TRUE(boat->GetCurrentStage(stage));
    EXPECT_EQ(stage.key, 100);
    EXPECT_EQ(boat->CurrentSequence()->GetID(), 900) << "resting on stage 0's forward sequence";
    EXPECT_FALSE(boat->IsRunning());

    boat->Step(false);
    EXPECT_EQ(boat->GetCurrentIndex(), 3) << "backward from stage 0";
    EXPECT_EQ(boat->CurrentSequence()->GetID(), 950);
    Settle();
    EXPECT_EQ(boat->CurrentSequence()->GetID(), 903);
    EXPECT_EQ(boat->GetTrack(0)->GetSpriteID(), kSmallSpriteId) << "the resting picture";
}

TEST_F(StagedAnimTest, StageTableEdits) {
    auto *boat = new StagedAnim(layers_.animation, Ring(), 2);
    boat->RemoveStage(0);
    EXPECT_EQ(boat->GetStageCount(), 4) << "the first stage is never removed";
    boat->InsertStage({200, 901, 951}, 2);
    EXPECT_EQ(boat->GetCurrentIndex(), 3) << "the same record stays current";
    boat->RemoveStage(1);
    EXPECT_EQ(boat->GetCurrentIndex(), 2);
    StagedAnimStage stage;
    ASSERT_TRUE(boat->GetCurrentStage(stage));
    EXPECT_EQ(stage.key, 102);
    boat->RemoveStageByKey(102);
    EXPECT_EQ(boat->GetCurrentIndex(), -1) << "the current record is gone";
    EXPECT_FALSE(boat->GetCurrentStage(stage));
    boat->Step(true);
    EXPECT_EQ(boat->GetCurrentIndex(), -1) << "no stage: stepping does nothing";
    EXPECT_FALSE(boat->IsRunning());
    boat->GoToStageByKey(103);
    EXPECT_EQ(boat->GetCurrentIndex(), boat->FindStage(103));
    boat->GoToStage(9);
    EXPECT_EQ(boat->GetCurrentIndex(), -1);
    auto *clamped = new StagedAnim(layers_.animation, Ring(), 12);
    EXPECT_EQ(clamped->GetCurrentIndex(), 4);
    EXPECT_FALSE(clamped->GetCurrentStage(stage));
}

} // namespace
