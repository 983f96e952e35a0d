/*
 * Checks the media player from several sides: the record it reads and writes, the timed run of
 * frames, sound and zoom, and what a copy, a clear or the end of a drag does to its content.
 * Record writes the bytes field by field, so reading can be tried with counts and indexes that
 * contradict the data. For runs the test moves clock_ to each due time itself and ends sounds
 * through device_, so the expected ticks are exact and nothing waits on real time. Players dropped
 * on the board are collected in rebus_.
 */
#include "activities/rebus/media/MediaPlayer.h"

#include "activities/services/files/SavedWorkHeader.h"
#include "framework/sound/XMemorySoundRef.h"
#include "platform/Exceptions.h"
#include "tests/activities/rebus/MediaScene.h"

#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace mediatest;

// A player record written field by field, so that tests can damage any of them.
struct Record {
    // Rest index and ids are enough for a record; the other fields default to a period of 250, no
    // pictures and no sound.
    Record(int32_t restIndex, std::vector<int32_t> itemIds) : rest(restIndex), ids(itemIds) {}
    // Like the other setters it returns the same object, so calls can be chained. A chain begun on
    // a temporary must be copied within the same statement, as the case tables do.
    Record &Pictures(std::vector<int32_t> indexes) {
        pictureIndexes = std::move(indexes);
        return *this;
    }
    // The id and the voice flag are set apart, so a record can name the placeholder sound and yet
    // carry no data for it.
    Record &Sound(int32_t id, bool voice = false) {
        soundId = id;
        withVoice = voice;
        return *this;
    }
    // Changes only the number written, not the ids after it: ItemCount(1000) with one id claims
    // 1000 items and writes one.
    Record &ItemCount(int32_t count) {
        itemCount = count;
        return *this;
    }
    Record &PictureCount(int32_t count) {
        pictureCount = count;
        return *this;
    }

    int32_t rest = 0;
    int32_t period = 250;
    std::vector<int32_t> ids;
    std::optional<int32_t> itemCount; // none: the number of ids
    std::vector<int32_t> pictureIndexes;
    std::optional<int32_t> pictureCount; // none: the number of indexes
    int32_t soundId = 0;
    bool withVoice = false;

    // The order has to match what the player reads: rest, period, item count and ids, then the
    // picture count with an index and pixels for each picture, then the sound id, the voice flag
    // and the voice if there is one.
    XMemHandle Write() const {
        XOutHandleStream out;
        out.WriteLong(rest);
        out.WriteLong(period);
        out.WriteLong(itemCount.value_or(static_cast<int32_t>(ids.size())));
        for (int32_t id : ids) {
            out.WriteLong(id);
        }
        out.WriteLong(pictureCount.value_or(static_cast<int32_t>(pictureIndexes.size())));
        for (int32_t index : pictureIndexes) {
            out.WriteLong(index);
            // The pattern follows the index, so pictures differ: index 1 gives PatternMap(21). The
            // odd indexes of the refused records, 5 and -1, still give valid patterns, 25 and 19.
            WritePixelMapRecord(out, *PatternMap(static_cast<uint8_t>(20 + index)));
        }
        out.WriteLong(soundId);
        out.WriteBool(withVoice);
        if (withVoice) {
            Voice(100)->WriteTo(out);
        }
        return out.GetHandle();
    }
};

class MediaPlayerTest : public MediaScene {
protected:
    MediaPlayer *MakePlayer(bool clickAction = false) {
        return new MediaPlayer(Layer(), 118, 150, clickAction, rebus_);
    }
    static void Read(MediaPlayer &player, const XMemHandle &bytes) {
        XInHandleStream in(bytes);
        player.ReadFrom(in);
    }
};

TEST_F(MediaPlayerTest, ARecordKeepsPicturesPlaceholdersAndTheRecordedSound) {
    MediaPlayer *player = MakePlayer();
    auto painted = PatternMap(30);
    // Only the middle item has pixels of its own; the two around it are named by their archive
    // ids.
    player->SetItems({kPictureA, MediaPlayer::kPlaceholderId + 1, kPictureB},
                     {nullptr, painted.get(), nullptr}, 1, 300, true);
    const MediaPlayer::RecordedSound voice = Voice(200);
    player->SetSound(MediaPlayer::kPlaceholderId, voice, false);
    EXPECT_TRUE(SamePixels(*player->GetPixelMap(), *painted)) << "the rest frame is shown";

    const XMemHandle bytes = Written([&](XOutStream &out) { player->WriteTo(out); });
    MediaPlayer *copy = MakePlayer();
    Read(*copy, bytes);

    EXPECT_EQ(copy->GetItems(), player->GetItems());
    EXPECT_EQ(copy->GetRestIndex(), 1);
    EXPECT_EQ(copy->GetCurrentIndex(), 1);
    EXPECT_EQ(copy->GetPeriod(), 300);
    // An archive picture is not written into the record, since its id is enough to find it again.
    EXPECT_EQ(copy->GetPicture(0), nullptr);
    ASSERT_NE(copy->GetPicture(1), nullptr);
    EXPECT_TRUE(SamePixels(*copy->GetPicture(1), *painted));
    EXPECT_EQ(copy->GetSoundId(), MediaPlayer::kPlaceholderId);
    ASSERT_TRUE(copy->GetRecordedSound());
    const XMemorySoundRef *read = copy->GetRecordedSound()->GetMemoryRef();
    EXPECT_EQ(read->GetSampleCount(), voice->GetMemoryRef()->GetSampleCount());
    EXPECT_EQ(read->GetRate(), 11025);
    // Written again, the copy gives the same bytes.
    const XMemHandle again = Written([&](XOutStream &out) { copy->WriteTo(out); });
    ASSERT_EQ(again.GetSize(), bytes.GetSize());
    // Equal bytes also cover fields that the getters above do not look at.
    EXPECT_EQ(std::memcmp(again.GetPtr(), bytes.GetPtr(), static_cast<size_t>(bytes.GetSize())), 0);
}

// What a record should settle to once it is read. The expected rest counts in the list that is
// left after items were dropped, not in the list as written.
struct SettleCase {
    const char *name;
    Record record;
    std::vector<int32_t> items;
    int32_t rest;
    int32_t soundId;
};

TEST_F(MediaPlayerTest, ReadingDropsEmptyPlaceholdersAndSoundsThatAreNotThere) {
    const int32_t p1 = MediaPlayer::kPlaceholderId + 1;
    const int32_t p2 = MediaPlayer::kPlaceholderId + 2;
    // Dropping an item shifts the rest index: with A, p1, B and rest 2, p1 goes and rest becomes
    // 1, which is still B. If the rest frame itself is dropped, or the index lies outside the
    // list, rest becomes 0. A placeholder stays only if its picture came with the record, and a
    // sound id only if its data or its archive entry is there.
    const std::vector<SettleCase> cases = {
        {"placeholder without picture, rest on it",
         Record(1, {kPictureA, p1, kPictureB}),
         {kPictureA, kPictureB},
         0,
         0},
        {"rest after the dropped placeholder keeps its frame",
         Record(2, {kPictureA, p1, kPictureB}),
         {kPictureA, kPictureB},
         1,
         0},
        {"placeholder with its picture stays",
         Record(1, {kPictureA, p1, p2}).Pictures({1}),
         {kPictureA, p1},
         1,
         0},
        {"599900 without data reads 0",
         Record(0, {kPictureA}).Sound(MediaPlayer::kPlaceholderId, false),
         {kPictureA},
         0,
         0},
        {"599900 with data stays",
         Record(0, {kPictureA}).Sound(MediaPlayer::kPlaceholderId, true),
         {kPictureA},
         0,
         MediaPlayer::kPlaceholderId},
        {"a sound of the archive stays",
         Record(0, {kPictureA}).Sound(kImaSound, false),
         {kPictureA},
         0,
         kImaSound},
        {"a missing sound reads 0", Record(0, {kPictureA}).Sound(812345, false), {kPictureA}, 0, 0},
        {"rest past the items reads 0",
         Record(99, {kPictureA, kPictureB}),
         {kPictureA, kPictureB},
         0,
         0},
        {"negative rest reads 0", Record(-3, {kPictureA}), {kPictureA}, 0, 0},
    };
    for (const SettleCase &c : cases) {
        SCOPED_TRACE(c.name);
        MediaPlayer *player = MakePlayer();
        Read(*player, c.record.Write());
        EXPECT_EQ(player->GetItems(), c.items);
        EXPECT_EQ(player->GetRestIndex(), c.rest);
        EXPECT_EQ(player->GetSoundId(), c.soundId);
        // The two lists run in parallel, so dropping an item must drop its picture slot too.
        EXPECT_EQ(player->GetPictures().size(), player->GetItems().size());
    }
}

TEST_F(MediaPlayerTest, HostileRecordsAreRefusedAndThePlayerKeepsItsContent) {
    const std::vector<std::pair<const char *, Record>> cases = {
        {"item count 2^31 - 1", Record(0, {kPictureA}).ItemCount(INT32_MAX)},
        {"negative item count", Record(0, {}).ItemCount(-2)},
        {"item count past the bytes", Record(0, {kPictureA}).ItemCount(1000)},
        {"picture count 2^31 - 1", Record(0, {kPictureA, kPictureB}).PictureCount(INT32_MAX)},
        {"more pictures than items", Record(0, {kPictureA}).Pictures({0}).PictureCount(2)},
        {"indices out of order", Record(0, {kPictureA, kPictureB, kPictureC}).Pictures({2, 1})},
        {"an index repeated", Record(0, {kPictureA, kPictureB}).Pictures({1, 1})},
        {"an index past the items", Record(0, {kPictureA, kPictureB}).Pictures({5})},
        {"a negative index", Record(0, {kPictureA, kPictureB}).Pictures({-1})},
    };
    for (const auto &[name, record] : cases) {
        SCOPED_TRACE(name);
        MediaPlayer *player = MakePlayer();
        // Content unlike that of any record in the table, so a partly applied read would show.
        player->SetItem(kPictureC, nullptr, true);
        player->SetSound(kImaSound, nullptr, false);
        // The read has to check the whole record before it changes the player, as both the items
        // and the sound must be the old ones after the throw.
        EXPECT_THROW(Read(*player, record.Write()), CException);
        EXPECT_EQ(player->GetItems(), std::vector<int32_t>{kPictureC});
        EXPECT_EQ(player->GetSoundId(), kImaSound);
    }
    // A record cut short anywhere is refused too.
    const Record whole = Record(1, {kPictureA, MediaPlayer::kPlaceholderId + 1})
                             .Pictures({1})
                             .Sound(MediaPlayer::kPlaceholderId, true);
    const XMemHandle bytes = whole.Write();
    // The first cut leaves only the rest index. Steps of 97 bytes then land at scattered places
    // further on, and the loop stops short of the full size, which would be valid.
    for (int32_t size = 4; size < bytes.GetSize(); size += 97) {
        XMemHandle cut(size);
        std::memcpy(cut.GetPtr(), bytes.GetPtr(), static_cast<size_t>(size));
        MediaPlayer *player = MakePlayer();
        EXPECT_THROW(Read(*player, cut), CException) << size;
        EXPECT_FALSE(player->HasItems());
    }
}

// One run: the moments (ms after the start) at which the player stepped, and the widths of its
// zoom after each step while one ran.
struct RunCase {
    // With a rest frame other than the first, the run opens with a zoom to the first frame; with a
    // rest frame other than the last, it closes with a zoom back to rest.
    const char *name;
    int32_t firstId;
    int32_t secondId; // 0: one item
    int32_t items;
    int32_t rest;
    int32_t soundMs; // 0: none
    std::vector<int32_t> ticks;
    std::vector<int32_t> zoomWidths;
};

TEST_F(MediaPlayerTest, ARunPlaysItsFramesWaitsForTheSoundAndZoomsBackToRest) {
    // In the 66 pixel case the frames step at 0 and 250. At 500 the zoom starts at full width, and
    // each step takes 10 pixels off either side, 66 to 46 to 26, before it reaches 0 and grows
    // again by 20 up to 80. The step at 1325 ends it, so there are eight widths for eleven ticks.
    // In the last case the sound starts at 925 and ends at 1925; the player looks every 100 ms
    // from 1675 on and stops at 1975.
    const std::vector<RunCase> cases = {
        {"one item plays its sound and stops unzoomed",
         kPictureA,
         0,
         1,
         0,
         500,
         {0, 250, 350, 450, 550},
         {}},
        {"rest on the last frame stops unzoomed after it",
         kPictureA,
         kPictureB,
         3,
         2,
         0,
         {0, 75, 150, 225, 300, 375, 450, 525, 925, 1175, 1425, 1925},
         {46, 26, 0, 20, 40, 60, 80}},
        {"66 pixels zoom by 10",
         kPictureA,
         kPictureB,
         2,
         0,
         0,
         {0, 250, 500, 800, 875, 950, 1025, 1100, 1175, 1250, 1325},
         {66, 46, 26, 0, 20, 40, 60, 80}},
        {"132 pixels zoom by 20",
         kWideA,
         kWideB,
         2,
         0,
         0,
         {0, 250, 500, 800, 875, 950, 1025, 1100, 1175, 1250},
         {132, 92, 0, 40, 80, 120, 160}},
        {"the sound holds the last frame",
         kPictureA,
         kPictureB,
         2,
         1,
         1000,
         {0, 75, 150, 225, 300, 375, 450, 525, 925, 1175, 1675, 1775, 1875, 1975},
         {46, 26, 0, 20, 40, 60, 80}},
    };
    for (const RunCase &c : cases) {
        SCOPED_TRACE(c.name);
        clock_.Set(kStartMs);
        // Emptied for each case, as the number of sounds is checked at the end of the loop body.
        device_.ids.clear();
        auto player = std::make_unique<MediaPlayer>(Layer(), 118, 150, false, rebus_);
        // Every item after the first gets the second id, so three items are A, B, B. With one item
        // the 0 is overwritten below.
        std::vector<int32_t> ids(static_cast<size_t>(c.items), c.secondId);
        ids[0] = c.firstId;
        player->SetItems(ids, {}, c.rest, 250, true);
        if (c.soundMs > 0) {
            player->SetSound(MediaPlayer::kPlaceholderId, Voice(c.soundMs), false);
        }
        player->Start();
        std::vector<int32_t> ticks;
        std::vector<int32_t> widths;
        uint32_t soundStart = 0;
        // The guard ends the loop after 100 steps should a run never stop scheduling itself.
        for (int guard = 0; guard < 100 && player->GetNextTime() != kNotScheduled; ++guard) {
            const auto due = static_cast<uint32_t>(player->GetNextTime());
            // Jumping straight to the due time makes each tick the player's own schedule, free of
            // timer delay.
            clock_.Set(due);
            // The test decides when a sound ends, so it is finished before the first step at or
            // after its end. In the first case the sound starts at 0 and lasts 500, so the step at
            // 550 finds it done and stops.
            if (soundStart != 0 && due >= soundStart + static_cast<uint32_t>(c.soundMs)) {
                device_.FinishAll();
            }
            const size_t plays = device_.plays.size();
            ticks.push_back(static_cast<int32_t>(due - kStartMs));
            player->Step();
            // The list of plays is not emptied between cases, so a start is seen by its growth
            // during this step.
            if (device_.plays.size() > plays) {
                soundStart = due;
            }
            // Read after the step, so the step that ends a zoom adds no width.
            if (player->GetZoomRect() != nullptr) {
                widths.push_back(player->GetZoomRect()->Width());
            }
        }
        EXPECT_EQ(ticks, c.ticks);
        EXPECT_EQ(widths, c.zoomWidths);
        EXPECT_EQ(player->GetZoomRect(), nullptr);
        EXPECT_EQ(player->GetCurrentIndex(), c.rest);
        EXPECT_EQ(player->GetShownId(), ids[static_cast<size_t>(c.rest)]);
        // One play for the whole run, however many frames it shows or times it waits.
        EXPECT_EQ(device_.ids.size(), c.soundMs > 0 ? 1u : 0u) << "the sound plays once";
        EXPECT_EQ(player->GetSoundChannel(), nullptr);
    }
}

TEST_F(MediaPlayerTest, ACopyIsRefusedByAPlayerWithItemsAndSharesTheRecordedSound) {
    MediaPlayer *source = MakePlayer();
    auto painted = PatternMap(40);
    source->SetItems({kPictureA, MediaPlayer::kPlaceholderId + 1}, {nullptr, painted.get()}, 0, 200,
                     true);
    source->SetSound(MediaPlayer::kPlaceholderId, Voice(50), false);

    MediaPlayer *filled = MakePlayer();
    filled->SetItem(kPictureB, nullptr, true);
    // Refused because the player already has items; neither its picture nor its missing sound may
    // change.
    EXPECT_FALSE(filled->CopyFrom(*source, true));
    EXPECT_EQ(filled->GetItems(), std::vector<int32_t>{kPictureB});
    EXPECT_FALSE(filled->HasSound());

    MediaPlayer *empty = MakePlayer();
    ASSERT_TRUE(empty->CopyFrom(*source, true));
    EXPECT_EQ(empty->GetItems(), source->GetItems());
    EXPECT_EQ(empty->GetPeriod(), 200);
    // The same sound object is expected in both players, while each has its own copy of the
    // painted picture.
    EXPECT_EQ(empty->GetRecordedSound(), source->GetRecordedSound());
    ASSERT_NE(empty->GetPicture(1), nullptr);
    EXPECT_NE(empty->GetPicture(1), source->GetPicture(1)) << "pictures are copied";
    EXPECT_TRUE(SamePixels(*empty->GetPicture(1), *painted));
}

TEST_F(MediaPlayerTest, ClearingASoundOnlyPlayerLeavesItEmpty) {
    MediaPlayer *player = MakePlayer();
    player->SetSound(MediaPlayer::kPlaceholderId, Voice(50), true);
    // A sound without pictures gets an icon as its only item, so there is something to show and
    // press.
    EXPECT_EQ(player->GetItems(), std::vector<int32_t>{MediaPlayer::kSoundIconId});
    EXPECT_FALSE(player->HitTest(XPoint(200, 200)));
    // Two pixels inside the corner at (118, 150), so it hits the icon; (200, 200) lies beyond it.
    EXPECT_TRUE(player->HitTest(XPoint(120, 152)));
    player->Clear();
    EXPECT_FALSE(player->HasItems());
    EXPECT_FALSE(player->HasSound());
    EXPECT_EQ(player->GetPixelMap()->GetSize(), XSize(1, 1));
    // The cleared player still has a bitmap of one pixel at this very point, yet an empty player
    // must not take a press.
    EXPECT_FALSE(player->HitTest(XPoint(118, 150)));
}

TEST_F(MediaPlayerTest, APressEndsAsAPlayADropOutsideOrADropOnTheBoard) {
    // Not moved: the player starts a run.
    MediaPlayer *player = MakePlayer();
    player->SetItem(kPictureA, nullptr, true);
    // The first flag says that the player was moved, the second that it was let go outside.
    player->DragFinished(false, false);
    EXPECT_NE(player->GetNextTime(), kNotScheduled);
    EXPECT_TRUE(rebus_->added.empty());
    EXPECT_TRUE(device_.ids.empty());
    // Ends the run, so that the drops below start from a player at rest.
    player->Stop();

    // Onto the board: the pane takes it, and the drop sound plays.
    player->DragFinished(true, false);
    EXPECT_EQ(rebus_->added, std::vector<MediaPlayer *>{player});
    EXPECT_EQ(device_.ids, std::vector<int32_t>{MediaPlayer::kDropSound});
    // A drop on the board leaves the player its items; only the drop outside empties it.
    EXPECT_TRUE(player->HasItems());

    // Outside: emptied, with its own sound.
    player->DragFinished(true, true);
    EXPECT_FALSE(player->HasItems());
    // The list still holds the earlier drop sound, so only its last entry belongs to this drop.
    EXPECT_EQ(device_.ids.back(), MediaPlayer::kDropOutsideSound);
}

} // namespace
