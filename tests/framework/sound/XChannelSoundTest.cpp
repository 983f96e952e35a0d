/*
 * Drives channel sounds from the handle down to a fake device that records its plays. A handle
 * gets a channel from the table, an idle one or else the one used longest ago, and finds it again
 * by key. The sound then belongs to the channel until the done event deletes it. The tests steer
 * this by moving the clock and ending plays on the device. The current device is shared state, so
 * a test that changes it puts it back.
 */
#include "framework/sound/XChannelSound.h"
#include "framework/media/ResourceChain.h"
#include "framework/media/ResourceTypes.h"
#include "framework/sound/CNoSound.h"
#include "framework/sound/CSoundChannel.h"
#include "framework/sound/XSoundChannel.h"
#include "framework/sound/XSoundRef.h"
#include "framework/sound/XSoundServices.h"
#include "tests/framework/media/ResourceTestSupport.h"
#include "tests/framework/sound/ChannelTestSupport.h"
#include "tests/framework/sound/SoundServicesFixture.h"
#include "tests/framework/sound/SoundTestSupport.h"

#include "framework/sound/SoundVolume.h"

#include <gtest/gtest.h>

#include <memory>

using channeltest::CountedSound;

namespace {

// Five ids for a table of four channels, so that the fifth play has to reuse one.
constexpr int32_t kIds[] = {101, 102, 103, 104, 105};

class XChannelSoundTest : public channeltest::SoundServicesFixture {
protected:
    void SetUp() override {
        SoundServicesFixture::SetUp();
        auto *fetcher = new restest::MemoryFetcher;
        for (int32_t id : kIds) {
            fetcher->Put(kWaveSoundType, id, channeltest::Wave(1, 22050, 16, 44100));
        }
        AddResourceFetcher(fetcher);
        // The count is static and would carry over from the test before.
        CountedSound::deleted = 0;
    }

    // The slot of the table whose channel plays on the device channel.
    int32_t SlotOfChannel(int32_t channel) {
        for (int32_t slot = 0; slot < GetChannelTableSize(); ++slot) {
            if (GetChannelTableChannel(slot)->GetIndex() == channel) {
                return slot;
            }
        }
        return -1;
    }
    // Needs at least one recorded play, since back() of an empty list is undefined.
    int32_t LastSlotPlayed() { return SlotOfChannel(device_.plays.back().channel); }
};

TEST_F(XChannelSoundTest, TableChannelsTakeTheHighestFreeEntriesAndRegisterTheCreators) {
    ASSERT_EQ(GetChannelTableSize(), 4);
    for (int32_t slot = 0; slot < 4; ++slot) {
        // Slot 0 holds entry 7 and slot 3 holds entry 4, which leaves the low entries free.
        EXPECT_EQ(GetChannelTableChannel(slot)->GetIndex(), 7 - slot);
        EXPECT_EQ(GetSoundChannelAt(7 - slot), GetChannelTableChannel(slot));
    }
    EXPECT_EQ(GetSoundChannelAt(3), nullptr);
    EXPECT_EQ(HasSoundCreator(kImaSoundType), 1);
    EXPECT_EQ(HasSoundCreator(kWaveSoundType), 1);

    // Shrinking drops the top slots, whose array entries become free again.
    EXPECT_EQ(SetChannelTableSize(2), 2);
    EXPECT_EQ(GetSoundChannelAt(5), nullptr);
    EXPECT_EQ(GetSoundChannelAt(4), nullptr);
    EXPECT_NE(GetSoundChannelAt(6), nullptr);
    // Growing past the free entries stops at the channels that could be made.
    EXPECT_EQ(SetChannelTableSize(20), 8);
}

TEST_F(XChannelSoundTest, PlayTakesTheOldestIdleChannelElseTheLeastRecentlyUsed) {
    XChannelSound handles[5];
    // Every slot starts idle with the same stamp: the lowest slot wins, then the next.
    for (int i = 0; i < 4; ++i) {
        // Moving the clock gives each play its own stamp; with equal stamps the order of use could
        // not be told.
        clock_.Advance(10);
        ASSERT_EQ(handles[i].Play(kIds[i]), 1);
        EXPECT_EQ(LastSlotPlayed(), i);
        EXPECT_EQ(handles[i].IsPlaying(), 1);
    }
    // Slot 2's sound ends: it is the only idle one, though slot 0 was used longer ago.
    device_.Finish(GetChannelTableChannel(2)->GetIndex());
    clock_.Advance(10);
    ASSERT_EQ(handles[4].Play(kIds[4]), 1);
    EXPECT_EQ(LastSlotPlayed(), 2);
    EXPECT_EQ(handles[2].IsPlaying(), 0);

    // All four play: a new handle takes over slot 0, used least recently, and stops its sound.
    XChannelSound late;
    clock_.Advance(10);
    ASSERT_EQ(late.Play(kIds[0]), 1);
    EXPECT_EQ(LastSlotPlayed(), 0);
    EXPECT_EQ(handles[0].IsPlaying(), 0);
    EXPECT_EQ(late.IsPlaying(), 1);
    // The first handle lost its channel: its stop leaves the new sound alone.
    handles[0].Stop();
    EXPECT_EQ(late.IsPlaying(), 1);
    late.Stop();
    EXPECT_EQ(late.IsPlaying(), 0);
}

TEST_F(XChannelSoundTest, TheChannelDeletesTheSoundOnceWhenItsPlayIsDone) {
    XChannelSound handle;
    auto *sound = new CountedSound(kIds[0]);
    // Taken before the play, because the channel deletes the sound. The ref itself stays readable
    // afterwards, with a use count of 0.
    XSoundRef *ref = sound->GetRef();
    ASSERT_EQ(handle.PlaySound(sound), 1);
    EXPECT_EQ(ref->GetUseCount(), 1);
    EXPECT_EQ(CountedSound::deleted, 0);
    device_.Finish(device_.plays.back().channel);
    EXPECT_EQ(CountedSound::deleted, 1);
    EXPECT_EQ(ref->GetUseCount(), 0);
    // A later stop of the same channel finds nothing more to delete.
    handle.Stop();
    device_.Stop(kAllChannels);
    EXPECT_EQ(CountedSound::deleted, 1);
}

TEST_F(XChannelSoundTest, OnTheSilentDeviceAPlayEndsAtOnceAndReleasesTheSound) {
    // The old services go before the device is changed, and new ones are built on the silent
    // device with the same 8 channels and 4 slots.
    services_.reset();
    CNoSound silent;
    SetCurrentSoundDevice(&silent);
    services_ = std::make_unique<XSoundServices>();
    services_->SetDeviceChannelCount(8);
    services_->SetSoundChannelTableSize(4);
    XChannelSound handle;
    ASSERT_EQ(handle.PlaySound(new CountedSound(kIds[1])), 1);
    // The sound is gone before PlaySound returns, though the play counts as a success. The ref is
    // therefore looked up by id, not through the sound.
    EXPECT_EQ(CountedSound::deleted, 1);
    EXPECT_EQ(FindSoundRef(kIds[1])->GetUseCount(), 0);
    // silent is a local, so the services that use it must go, and the fixture's device must be
    // back, before the test returns.
    services_.reset();
    SetCurrentSoundDevice(&device_);
}

TEST_F(XChannelSoundTest, AMissingIdReturnsQuietlyAfterTakingAChannel) {
    XChannelSound owner;
    ASSERT_EQ(owner.Play(kIds[0]), 1);
    const int32_t channel = device_.plays.back().channel;
    XChannelSound missing;
    // Only the one playing channel is busy: the missing id takes (and stops) an idle one.
    EXPECT_EQ(missing.Play(999), 0);
    EXPECT_EQ(device_.plays.size(), 1u);
    EXPECT_EQ(missing.IsPlaying(), 0);
    EXPECT_EQ(owner.IsPlaying(), 1);
    // Checked apart from the number of plays, which would not show that the owner's channel had
    // been stopped.
    EXPECT_EQ(device_.playing.count(channel), 1u);
    PlayChannelSound(998);
    EXPECT_EQ(device_.plays.size(), 1u);
}

TEST_F(XChannelSoundTest, LevelsGoToTheDeviceAsVolumeAndPan) {
    XChannelSound handle;
    handle.SetLevels(20, 80);
    ASSERT_EQ(handle.Play(kIds[0]), 1);
    const int32_t channel = device_.plays.back().channel;
    // The louder side, 80, becomes the volume, and the balance between the sides becomes the pan.
    // Levels set before the play are kept by the handle and applied when it starts.
    EXPECT_EQ(device_.volumes[channel], 80);
    EXPECT_EQ(device_.pans[channel], 87) << "to the right, the left side at a quarter";
    handle.SetLevel(50);
    EXPECT_EQ(device_.volumes[channel], 50);
    EXPECT_EQ(device_.pans[channel], kPanCentre) << "balanced levels are centred";
}

TEST_F(XChannelSoundTest, FlagsWordMarksTheSoundOwnedAndTheLoop) {
    XChannelSound once;
    XChannelSound looped;
    ASSERT_EQ(once.Play(kIds[0], 0), 1);
    // Owned is set for both flags words; the 1 adds the loop.
    EXPECT_EQ(device_.plays.back().flags, kPlayOwned);
    ASSERT_EQ(looped.Play(kIds[1], 1), 1);
    EXPECT_EQ(device_.plays.back().flags, kPlayOwned | kPlayLoop);
}

TEST_F(XChannelSoundTest, ARefusedPlayReleasesTheSoundOnceAndReportsFailure) {
    device_.refuse = true;
    XChannelSound handle;
    EXPECT_EQ(handle.PlaySound(new CountedSound(kIds[2])), 0);
    // Failure here does not hand the sound back: it is already deleted, and the caller must not
    // delete it again.
    EXPECT_EQ(CountedSound::deleted, 1);
    EXPECT_EQ(FindSoundRef(kIds[2])->GetUseCount(), 0);
}

TEST_F(XChannelSoundTest, AnEmptyTableLeavesTheSoundWithTheCaller) {
    FreeChannelTable();
    XChannelSound handle;
    // With no channel nobody takes the sound, so the unique_ptr must keep it. A refused play also
    // returns 0 but has deleted its sound, so the result alone does not tell who owns it.
    auto sound = std::make_unique<CountedSound>(kIds[0]);
    EXPECT_EQ(handle.PlaySound(sound.get()), 0);
    EXPECT_EQ(CountedSound::deleted, 0);
    EXPECT_EQ(ChooseChannel(handle), nullptr);
}

TEST_F(XChannelSoundTest, KeysAreNeverShared) {
    XChannelSound handle;
    ASSERT_EQ(handle.Play(kIds[0]), 1);
    const uint32_t key = handle.GetKey();
    EXPECT_NE(FindChannel(key, false), nullptr);
    handle.Stop();
    // A key finds nothing once its play is stopped, and a new handle gets another key, so an old
    // handle cannot reach a later sound.
    EXPECT_EQ(FindChannel(key, false), nullptr);
    XChannelSound other;
    EXPECT_NE(other.GetKey(), key);
}

TEST_F(XChannelSoundTest, OnlyTheDoneEventDeletesTheSoundAndClearsTheReader) {
    XSoundChannel *channel = GetChannelTableChannel(0);
    auto *sound = new CountedSound(kIds[0]);
    soundtest::FakeReader reader(nullptr);
    // The user object is where ChannelNotify finds the sound to delete.
    reader.SetUserObject(sound);
    ChannelNotify(&reader, channel->GetIndex(), kSoundStarted);
    ChannelNotify(&reader, channel->GetIndex(), kSoundEnded);
    EXPECT_EQ(CountedSound::deleted, 0);
    // Naming kAllChannels releases the sound too. The user object is cleared with it, so the
    // second done event finds nothing and the count stays at 1.
    ChannelNotify(&reader, kAllChannels, kSoundDone);
    EXPECT_EQ(CountedSound::deleted, 1);
    EXPECT_EQ(reader.GetUserObject(), nullptr);
    ChannelNotify(&reader, channel->GetIndex(), kSoundDone);
    EXPECT_EQ(CountedSound::deleted, 1);
}

TEST_F(XChannelSoundTest, ChannelsNeedADeviceAndAFreeEntry) {
    // Eight slots use up the eight entries, so one more channel has no place.
    SetChannelTableSize(8);
    EXPECT_THROW(XSoundChannel(), CUserException);
    SetCurrentSoundDevice(nullptr);
    EXPECT_THROW(SetSoundChannelCount(8), CUserException);
    SetCurrentSoundDevice(&device_);
}

TEST_F(XChannelSoundTest, SoundSetsPinAndPreloadThroughTheIdMap) {
    XSoundMemberStore &store = services_->GetMemberStore();
    EXPECT_FALSE(store.IsMemberLoaded(kWaveSoundType, kIds[3]));
    store.PreloadMember(kWaveSoundType, kIds[3]);
    EXPECT_TRUE(store.IsMemberLoaded(kWaveSoundType, kIds[3]));
    store.PreloadMember(kWaveSoundType, 997); // missing: nothing happens
    store.PinMember(kWaveSoundType, kIds[4]);
    store.PinMember(kWaveSoundType, kIds[4]);
    EXPECT_EQ(FindSoundRef(kIds[4])->GetUseCount(), 2);
    // The purge takes what has a use count of 0: the preloaded sound goes, the one pinned twice
    // stays.
    PurgeUnusedSounds();
    EXPECT_FALSE(store.IsMemberLoaded(kWaveSoundType, kIds[3]));
    EXPECT_TRUE(store.IsMemberLoaded(kWaveSoundType, kIds[4]));
    store.UnpinMember(kWaveSoundType, kIds[4]);
    store.UnpinMember(kWaveSoundType, kIds[4]);
    // One unpin more than there were pins; the count stops at 0.
    store.UnpinMember(kWaveSoundType, kIds[4]);
    EXPECT_EQ(FindSoundRef(kIds[4])->GetUseCount(), 0);
}

} // namespace
