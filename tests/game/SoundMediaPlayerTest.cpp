#include "framework/core/XPostedCallback.h"
#include "framework/core/XTimerMgr.h"
#include "framework/media/ResourceChain.h"
#include "framework/media/ResourceTypes.h"
#include "framework/sound/CSoundChannel.h"
#include "framework/sound/XChannelSound.h"
#include "framework/sound/XSound.h"
#include "framework/sound/XSoundRef.h"
#include "game/TDoNothingMediaPlayer.h"
#include "game/TMediaGroup.h"
#include "game/TMediaSeqCallback.h"
#include "game/TMediaSequence.h"
#include "game/TSoundMediaPlayer.h"
#include "platform/Exceptions.h"
#include "tests/framework/media/ResourceTestSupport.h"
#include "tests/framework/sound/ChannelTestSupport.h"
#include "tests/framework/sound/SoundServicesFixture.h"
#include "tests/game/MediaPlayerTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

constexpr int32_t kSound = 601;
constexpr int32_t kOtherSound = 602;

class Counter : public TMediaSeqCallback {
public:
    void OnPlayerDone(TMediaPlayer *) override { ++playerDone; }
    void OnSequenceDone(TMediaSequence *) override { ++sequenceDone; }
    int playerDone = 0;
    int sequenceDone = 0;
};

// Sound players on the holding device: a play lasts until the test ends it, as a sound of some
// duration ends on a real device.
class SoundMediaPlayerTest : public channeltest::SoundServicesFixture {
protected:
    void SetUp() override {
        RunPostedCallbacks();
        SoundServicesFixture::SetUp();
        auto *fetcher = new restest::MemoryFetcher;
        fetcher->Put(kWaveSoundType, kSound, channeltest::Wave(1, 22050, 16, 22050));
        fetcher->Put(kWaveSoundType, kOtherSound, channeltest::Wave(1, 22050, 16, 22050));
        AddResourceFetcher(fetcher);
    }
    void TearDown() override {
        RunPostedCallbacks();
        SoundServicesFixture::TearDown();
    }

    std::unique_ptr<TMediaSequence> Play(TMediaPlayer *player) {
        return playertest::PlayAlone(player, &counter_);
    }
    void Pass(uint32_t ms) {
        clock_.Advance(ms);
        PollAllTimerManagers();
        RunPostedCallbacks();
    }

    Counter counter_;
};

TEST_F(SoundMediaPlayerTest, EndOfTheSoundIsFoundAtTheNextPoll) {
    auto *player = new TSoundMediaPlayer(kSound, 200);
    auto sequence = Play(player);
    ASSERT_EQ(device_.plays.size(), 1u);
    EXPECT_TRUE(player->IsPlaying());
    Pass(200);
    EXPECT_EQ(counter_.playerDone, 0) << "still playing";
    device_.Finish(device_.plays.back().channel);
    Pass(150);
    EXPECT_EQ(counter_.playerDone, 0) << "found only when the poll period has passed";
    Pass(50);
    EXPECT_EQ(counter_.playerDone, 1);
    EXPECT_EQ(counter_.sequenceDone, 1);
    EXPECT_EQ(player->GetChannel(), nullptr);
}

TEST_F(SoundMediaPlayerTest, PollPeriodZeroChecksAtEveryPass) {
    auto *player = new TSoundMediaPlayer(kSound, 0);
    auto sequence = Play(player);
    device_.Finish(device_.plays.back().channel);
    Pass(0);
    EXPECT_EQ(counter_.playerDone, 1);
}

TEST_F(SoundMediaPlayerTest, StoppedWhilePlayingStopsTheChannelAndReportsNothing) {
    auto *player = new TSoundMediaPlayer(kSound, 200);
    auto sequence = Play(player);
    ASSERT_EQ(device_.playing.size(), 1u);
    sequence->Stop(false);
    EXPECT_TRUE(device_.playing.empty());
    EXPECT_EQ(player->GetChannel(), nullptr);
    Pass(1000);
    EXPECT_EQ(counter_.playerDone, 0);
}

TEST_F(SoundMediaPlayerTest, UnplayableOrUnpreparedFinishesAtOnce) {
    {
        auto *player = new TSoundMediaPlayer(kSound, 200);
        TMediaGroup group;
        group.AppendPlayer(player);
        player->Start(); // never prepared
        EXPECT_EQ(device_.plays.size(), 0u);
        EXPECT_FALSE(player->IsPlaying());
    }
    device_.refuse = true;
    auto sequence = Play(new TSoundMediaPlayer(kSound, 200));
    RunPostedCallbacks();
    EXPECT_EQ(counter_.playerDone, 1) << "a sound that cannot play is no error";
    device_.refuse = false;
}

TEST_F(SoundMediaPlayerTest, ReferenceUsesFollowThePlayer) {
    XSound keep(kOtherSound);
    XSoundRef *ref = FindSoundRef(kOtherSound);
    ASSERT_NE(ref, nullptr);
    const int32_t base = ref->GetUseCount();
    auto *player = new TSoundMediaPlayer(ref, 200);
    EXPECT_EQ(ref->GetUseCount(), base + 1);
    auto sequence = Play(player);
    EXPECT_EQ(ref->GetUseCount(), base + 2) << "the playing sound holds one more";
    device_.Finish(device_.plays.back().channel);
    Pass(200);
    EXPECT_EQ(ref->GetUseCount(), base + 1);
    sequence.reset();
    EXPECT_EQ(ref->GetUseCount(), base);
}

TEST_F(SoundMediaPlayerTest, MissingSoundFailsWhereItIsLoaded) {
    TSoundMediaPlayer player(999, 200);
    EXPECT_THROW(player.Prepare(), CResourceException);
}

TEST_F(SoundMediaPlayerTest, DoNothingWaitsItsDurationOnce) {
    auto *zero = new TDoNothingMediaPlayer(0);
    auto sequence = Play(zero);
    EXPECT_EQ(counter_.playerDone, 0);
    Pass(0);
    EXPECT_EQ(counter_.playerDone, 1) << "duration 0 ends at the next timer pass";

    auto *wait = new TDoNothingMediaPlayer(500);
    auto second = Play(wait);
    Pass(499);
    EXPECT_EQ(counter_.playerDone, 1);
    Pass(1);
    EXPECT_EQ(counter_.playerDone, 2);
    Pass(2000);
    EXPECT_EQ(counter_.playerDone, 2) << "once only";
}

} // namespace
