/*
 * Plays short animation scripts through a TClAnimMediaPlayer and checks what reaches the outside:
 * markers and completion in client_.log, sounds in device_.plays, and the place and visibility of
 * the animation. Script() builds the common instruction list. A test hands a player to a sequence
 * with Play, moves time on with Tick and reads the results. The later tests end things out of the
 * usual order: a stop halfway, a player that dies before its animation, and a layer that dies
 * before its players.
 */
#include "framework/core/XPostedCallback.h"
#include "framework/display/XAnimationLayer.h"
#include "game/TClAnimMediaPlayer.h"
#include "game/TClAnimScript.h"
#include "game/TClassicAnimation.h"
#include "game/TMediaSequence.h"
#include "platform/Exceptions.h"
#include "tests/game/MediaPlayerTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace seqtest;
using layertest::kBigSpriteId;
using layertest::kSmallSpriteId;

namespace {

class ClAnimMediaPlayerTest : public playertest::AnimPlayerScene {
protected:
    ClAnimMediaPlayerTest() : AnimPlayerScene(false) {}

    // Sprite, marker 5, sound A, a pause, sprite and move, sound B, marker 6.
    static std::unique_ptr<TClAnimScript> Script() {
        // The preload instructions take the script's raw address. Moving the unique_ptr into a
        // player later does not move the script itself, so that address stays good.
        auto script = std::make_unique<TClAnimScript>();
        script->AddInstruction(new TIPreloadSetSpriteID(kSmallSpriteId, script.get()));
        script->AddInstruction(new TIEventMarker(5));
        script->AddInstruction(new TIPreloadPlaySound(kSoundA, script.get()));
        script->AddInstruction(new XIPause(100));
        script->AddInstruction(new TIPreloadSpriteIDMoveTo(kBigSpriteId, 30, 20, script.get()));
        script->AddInstruction(new TIPreloadPlaySound(kSoundB, script.get()));
        script->AddInstruction(new TIEventMarker(6));
        return script;
    }
};

TEST_F(ClAnimMediaPlayerTest, RunsTheScriptRelaysMarkersAndHidesWhenDone) {
    std::unique_ptr<TClAnimScript> owned = Script();
    // Kept because owned is empty after the move below. The pointer is good for as long as the
    // player keeps its script.
    TClAnimScript *script = owned.get();
    EXPECT_EQ(script->GetSpriteIds(), (std::vector<int32_t>{kSmallSpriteId, kBigSpriteId}));
    EXPECT_EQ(script->GetSoundIds(), (std::vector<int32_t>{kSoundA, kSoundB}));
    auto *player = new TClAnimMediaPlayer(layers_.animation, std::move(owned), 0, 0, 0, 0);
    player->SetHideWhenDone(true);
    auto sequence = Play(player);
    // Both counts are full before the first Tick, so loading belongs to the preparation and not to
    // the instruction that first needs a sprite or sound.
    EXPECT_EQ(script->GetLoadedSpriteCount(), 2);
    EXPECT_EQ(script->GetLoadedSoundCount(), 2);
    // Ten ticks of 50 make 500, well beyond the pause of 100, which leaves ticks over for the
    // markers and sounds that take a step of their own.
    for (int i = 0; i < 10; ++i) {
        Tick(50);
    }
    EXPECT_EQ(client_.log, (std::vector<std::string>{"marker 5", "marker 6", "done"}));
    EXPECT_EQ(player->GetAnimation()->GetPosition(), XPoint(30, 20));
    EXPECT_FALSE(player->GetAnimation()->IsVisible());
    EXPECT_EQ(device_.plays.size(), 2u);
    // The animation's program is gone; the script's instructions are not, and play again.
    EXPECT_EQ(player->GetAnimation()->GetCount(), 0);
    EXPECT_EQ(script->GetInstructionCount(), 7);
    // Emptied so that the second run's entries can be compared alone.
    client_.log.clear();
    sequence->Start();
    EXPECT_TRUE(player->GetAnimation()->IsVisible()) << "shown again when started";
    for (int i = 0; i < 10; ++i) {
        Tick(50);
    }
    EXPECT_EQ(client_.log, (std::vector<std::string>{"marker 5", "marker 6", "done"}));
}

TEST_F(ClAnimMediaPlayerTest, StoppedPlayerRunsToTheEndSilently) {
    auto *player = new TClAnimMediaPlayer(layers_.animation, Script(), 0, 0, 0, 0);
    player->SetHideWhenDone(true);
    auto sequence = Play(player);
    Tick(20);
    Tick(20); // the marker ends one step, the sound the next; then the pause
    // The stop must fall between the two halves of the script. Had marker 6 or sound B already
    // come out, the checks after the stop would prove nothing.
    ASSERT_EQ(client_.log, (std::vector<std::string>{"marker 5"}));
    ASSERT_EQ(device_.plays.size(), 1u);
    client_.log.clear();
    sequence->Stop(false);
    Tick(500);
    EXPECT_TRUE(client_.log.empty()) << "no marker 6 and no completion after a stop";
    EXPECT_EQ(device_.plays.size(), 1u) << "no sound while running to the end";
    // Stopping does not freeze the picture: the script's last move and the hiding still take
    // effect.
    EXPECT_EQ(player->GetAnimation()->GetPosition(), XPoint(30, 20));
    EXPECT_FALSE(player->GetAnimation()->IsVisible());
    EXPECT_TRUE(player->IsHalted());
}

TEST_F(ClAnimMediaPlayerTest, WithoutAScriptItFinishesAtOnce) {
    auto sequence = Play(new TClAnimMediaPlayer(layers_.animation, nullptr, 0, 0, 0, 0));
    // Completion arrives through a posted callback, so the callbacks are run here; no time has to
    // pass.
    RunPostedCallbacks();
    EXPECT_EQ(client_.log, (std::vector<std::string>{"done"}));
}

TEST_F(ClAnimMediaPlayerTest, HostAnimationKeepsNoBorrowedInstructionsAfterThePlayer) {
    auto *animation = new TClassicAnimation(layers_.animation, 0, 0, 0, 3);
    EXPECT_EQ(animation->GetID(), 3);
    {
        // The block ends the sequence while the script is still partly played, which the count
        // above zero confirms.
        auto sequence = Play(new TClAnimMediaPlayer(animation, false, Script()));
        Tick(20);
        EXPECT_GT(animation->GetCount(), 0);
    }
    EXPECT_EQ(animation->GetCount(), 0) << "the script died with its player";
    EXPECT_EQ(animation->GetPlayer(), nullptr);
    // Time goes on without the player. An animation still holding the dead script's instructions
    // would use them here.
    Tick(500);
}

// A layer that dies before the sequence takes the player's animation with it once, whether the
// player had started yet or not, and the players touch it no more.
TEST_F(ClAnimMediaPlayerTest, ALayerThatDiesFirstTakesThePlayersAnimationsOnce) {
    auto layer = std::make_unique<XAnimationLayer>(XSize(64, 64), nullptr, nullptr);
    auto *playing = new TClAnimMediaPlayer(layer.get(), Script(), 0, 0, 0, 0);
    auto *waiting = new TClAnimMediaPlayer(layer.get(), Script(), 0, 0, 0, 0);
    // The second starts only once the first has finished.
    auto sequence = playertest::PlayGroup({playing, waiting}, false, &client_);
    ASSERT_TRUE(playing->IsPlaying());
    ASSERT_FALSE(waiting->IsPlaying());

    layer.reset();
    EXPECT_EQ(playing->GetAnimation(), nullptr);
    EXPECT_EQ(waiting->GetAnimation(), nullptr);
    // Stopping, ticking and destroying the sequence each come after the layer's death, when both
    // players have no animation left.
    sequence->Stop(false);
    Tick(100);
    sequence.reset();
    EXPECT_TRUE(client_.log.empty());
}

TEST_F(ClAnimMediaPlayerTest, MissingSpriteFailsInPreload) {
    auto script = std::make_unique<TClAnimScript>();
    script->AddInstruction(new TIPreloadSetSpriteID(4321, script.get()));
    // The player is a local and no sequence is involved, so the exception from Prepare reaches the
    // test directly.
    TClAnimMediaPlayer player(layers_.animation, std::move(script), 0, 0, 0, 0);
    EXPECT_THROW(player.Prepare(), CResourceException);
}

} // namespace
