/*
 * Checks how a media cell moves its painted pictures and recorded voice into a cache file and
 * back. ReadCell builds a cell from a record, which spills it at once; Hide then lets the data go,
 * and Start or WriteTo reads it back. Changes to the disk reserve are collected in rebus_, so the
 * tests can hold their sum against the length of the cache file. The fixture needs the temporary
 * root in place before the kid tracker is made, since the cache file goes into the current child's
 * folder.
 */
#include "activities/rebus/media/MediaCell.h"

#include "activities/rebus/media/MediaBlock.h"

#include "framework/core/XKidTracker.h"
#include "framework/core/XPrefs.h"
#include "framework/sound/XMemorySoundRef.h"
#include "platform/AtomicFile.h"
#include "platform/DebugLog.h"
#include "platform/Exceptions.h"
#include "platform/UserFolders.h"
#include "tests/activities/rebus/MediaScene.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using namespace mediatest;
namespace fs = std::filesystem;

// Cells in a child's folder under a temporary data folder: the guest's, as on a first start.
class MediaCellTest : public MediaScene {
protected:
    void SetUp() override {
        MediaScene::SetUp();
        // The root comes first, so that the folder asked of the tracker below lies under temp_ and
        // not in the real user folders.
        platform::SetUserFoldersRootForTesting(temp_.Path());
        XPrefs::SetRegistryKey("Tovane");
        XPrefs::SetAppTitle("Harrowmere");
        CreateKidTracker(1);
        folder_ = fs::path(GetKidTracker()->GetCurrentUserFolder().GetPath().CStr());
        // The sink captures this fixture, so the previous sink is kept and has to be put back
        // before log_ is destroyed.
        previousLog_ =
            platform::SetDebugLogSink([this](std::string_view text) { log_.emplace_back(text); });
    }
    void TearDown() override {
        platform::SetDebugLogSink(previousLog_);
        // Cleared here too, so that a full-disk test that ends early does not leave its throwing
        // hook to the next test.
        platform::SetAtomicWriteHookForTesting({});
        DeleteKidTracker();
        platform::SetUserFoldersRootForTesting({});
        XPrefs::SetRegistryKey("");
        MediaScene::TearDown();
    }

    // A three-frame animation of two painted pictures after a resource frame, with a recorded
    // voice, as a media-cell record with the '-' sign.
    XMemHandle CellRecord(int32_t rest = 0, bool withVoice = true) {
        MediaPlayer source(nullptr, 0, 0, false, nullptr);
        // Frame 0 comes from the archive, so its picture slot is null; frames 1 and 2 carry
        // placeholder ids and need their pixels in the record.
        source.SetItems(
            {kPictureA, MediaPlayer::kPlaceholderId + 1, MediaPlayer::kPlaceholderId + 2},
            {nullptr, painted1_.get(), painted2_.get()}, rest, 250, false);
        if (withVoice) {
            source.SetSound(MediaPlayer::kPlaceholderId, voice_, false);
        }
        return Written([&](XOutStream &out) {
            out.WriteChar('-');
            source.WriteTo(out);
        });
    }
    std::unique_ptr<MediaCell> ReadCell(int32_t index = 0, int32_t rest = 0,
                                        bool withVoice = true) {
        auto cell = std::make_unique<MediaCell>(Layer(), nullptr, index, false, rebus_);
        XInHandleStream in(CellRecord(rest, withVoice));
        // Reading alone makes the cell spill; the data still stays in memory until the cell is
        // hidden.
        cell->ReadFrom(in);
        return cell;
    }
    bool HoldsEverything(MediaCell &cell) {
        // The null checks stand first because the comparisons dereference. Pictures are compared
        // by their pixels, the voice by its sample count.
        return cell.GetPicture(1) != nullptr && cell.GetPicture(2) != nullptr &&
               SamePixels(*cell.GetPicture(1), *painted1_) &&
               SamePixels(*cell.GetPicture(2), *painted2_) && cell.GetRecordedSound() &&
               cell.GetRecordedSound()->GetMemoryRef()->GetSampleCount() ==
                   voice_->GetMemoryRef()->GetSampleCount();
    }
    static fs::path PathOf(const MediaCell &cell) {
        // Needs a cell that has a cache file, as the result of GetCacheFile is dereferenced
        // unchecked.
        return fs::path(cell.GetCacheFile()->GetPath().CStr());
    }

    testsupport::TempDir temp_;
    fs::path folder_;
    std::unique_ptr<XPixelMap> painted1_ = PatternMap(10);
    std::unique_ptr<XPixelMap> painted2_ = PatternMap(50);
    MediaPlayer::RecordedSound voice_ = Voice(300);
    std::vector<std::string> log_;
    platform::DebugLogSink previousLog_;
};

TEST_F(MediaCellTest, ACellSpillsOnReadLetsGoWhenHiddenAndReloadsWhenStarted) {
    auto cell = ReadCell();
    EXPECT_EQ(cell->GetSign(), '-');
    ASSERT_NE(cell->GetCacheFile(), nullptr);
    const fs::path file = PathOf(*cell);
    EXPECT_EQ(file.parent_path(), folder_);
    EXPECT_EQ(file.filename(), "Rebus Cells");
    ASSERT_TRUE(fs::exists(file));
    const auto length = static_cast<int32_t>(fs::file_size(file));
    EXPECT_EQ(cell->GetCacheLength(), length);
    // The bound is 7392 bytes, one byte for each pixel of two 66 by 56 pictures; the voice and the
    // ids come on top.
    EXPECT_GT(length, 2 * 66 * 56);
    // A spill first takes a whole step off the reserve, then gives back what the file did not use.
    // With a step of 10000 and a file of 8000 the entries would be -10000 and 2000, which leaves
    // -8000.
    EXPECT_EQ(rebus_->reserve, (std::vector<int32_t>{-MediaCell::kCacheReserveStep,
                                                     MediaCell::kCacheReserveStep - length}));
    EXPECT_TRUE(HoldsEverything(*cell)) << "kept until hidden";

    cell->Hide();
    EXPECT_EQ(cell->GetPicture(1), nullptr);
    EXPECT_EQ(cell->GetPicture(2), nullptr);
    EXPECT_FALSE(cell->GetRecordedSound());
    // The id outlives the sound data, so the cell still counts as having a recorded voice while it
    // is hidden.
    EXPECT_EQ(cell->GetSoundId(), MediaPlayer::kPlaceholderId);

    cell->Show();
    cell->Start();
    EXPECT_TRUE(HoldsEverything(*cell)) << "read back for the run";

    // A second cell gets a file of its own; written out, a hidden cell gives its whole record.
    auto other = ReadCell(1);
    EXPECT_NE(PathOf(*other), file);
    other->Hide();
    const XMemHandle written = Written([&](XOutStream &out) { other->WriteTo(out); });
    const XMemHandle expected = CellRecord();
    ASSERT_EQ(written.GetSize(), expected.GetSize());
    // Comparing bytes with a fresh record covers the sign, the ids, the pixels and the voice at
    // once.
    EXPECT_EQ(
        std::memcmp(written.GetPtr(), expected.GetPtr(), static_cast<size_t>(expected.GetSize())),
        0);
    EXPECT_EQ(other->GetPicture(1), nullptr) << "let go again once written";
}

TEST_F(MediaCellTest, TheReserveShrinksByWhatTheCacheFileTakesAsItChanges) {
    auto cell = ReadCell();
    EXPECT_EQ(rebus_->ReserveTotal(), -cell->GetCacheLength());
    auto extra = PatternMap(90);
    cell->SetItemAt(3, MediaPlayer::kPlaceholderId + 3, extra.get(), false);
    // Setting the frame does not write the file, so this is still the length for three frames.
    const int32_t before = cell->GetCacheLength();
    cell->SaveToCache();
    EXPECT_GT(cell->GetCacheLength(), before);
    EXPECT_EQ(rebus_->ReserveTotal(), -cell->GetCacheLength()) << "the disk space stays level";
    cell.reset();
    EXPECT_EQ(rebus_->ReserveTotal(), 0);
}

TEST_F(MediaCellTest, ACellMovedInItsStripTakesItsSpilledDataAlong) {
    MediaBlock block(Layer(), true, rebus_);
    const XMemHandle record = Written([&](XOutStream &out) {
        out.WriteLong(1);
        XInHandleStream in(CellRecord());
        std::vector<uint8_t> bytes(static_cast<size_t>(CellRecord().GetSize()) - 4);
        in.Read(bytes.data(), static_cast<int32_t>(bytes.size()));
        out.Write(bytes.data(), static_cast<int32_t>(bytes.size()));
    });
    XInHandleStream in(record);
    block.ReadFrom(in);
    // The record fills cell 0; this adds the free cell 1 that the data will move into.
    block.AddEmptyCell();
    block.Open();
    block.Close(); // hidden: the pictures and the voice are let go
    // Opening the strip does not load the data, so the cell is still spilled when it is moved.
    block.Open();
    MediaCell &from = *block.GetCell(0);
    ASSERT_EQ(from.GetPicture(1), nullptr);

    // The cell is put on the home of cell 1 before AddMedia, whose target is the cell at that
    // place. The spilled data must arrive whole, and the source ends up with neither items nor a
    // cache file.
    from.MoveTo(block.GetCell(1)->GetHome());
    block.AddMedia(&from);
    EXPECT_FALSE(from.HasItems());
    EXPECT_EQ(from.GetCacheFile(), nullptr);
    EXPECT_TRUE(HoldsEverything(*block.GetCell(1)));
    // The '-' of the record does not travel with the media.
    EXPECT_EQ(block.GetCell(1)->GetSign(), 0);
}

TEST_F(MediaCellTest, AHiddenCellWrittenOutGivesItsWholeRecordWhateverItsRestFrame) {
    for (bool withVoice : {true, false}) {
        for (int32_t rest : {0, 1, 2}) {
            SCOPED_TRACE(std::to_string(rest) + (withVoice ? " with a voice" : " silent"));
            auto cell = ReadCell(0, rest, withVoice);
            cell->Hide();
            // Looks at a painted frame other than the rest frame: with rest 1 that is picture 2,
            // with rest 0 or 2 it is picture 1.
            EXPECT_EQ(cell->GetPicture(rest == 1 ? 2 : 1), nullptr) << "spilled";
            const XMemHandle written = Written([&](XOutStream &out) { cell->WriteTo(out); });
            const XMemHandle expected = CellRecord(rest, withVoice);
            ASSERT_EQ(written.GetSize(), expected.GetSize());
            EXPECT_EQ(std::memcmp(written.GetPtr(), expected.GetPtr(),
                                  static_cast<size_t>(expected.GetSize())),
                      0);
        }
    }
}

TEST_F(MediaCellTest, AFullDiskKeepsEverythingInMemoryAndGivesTheReserveBack) {
    platform::SetAtomicWriteHookForTesting([](const fs::path &) {
        throw CFileException(CFileException::diskFull, "", "The disk is full.");
    });
    auto cell = ReadCell();
    EXPECT_EQ(cell->GetCacheFile(), nullptr);
    EXPECT_EQ(rebus_->ReserveTotal(), 0);
    // Two entries that cancel out: the step taken before the write and the same step given back
    // after it failed.
    EXPECT_EQ(rebus_->reserve.size(), 2u);
    EXPECT_FALSE(log_.empty());
    cell->Hide();
    EXPECT_TRUE(HoldsEverything(*cell)) << "nothing let go without its cache";
    for (const auto &entry : fs::directory_iterator(folder_)) {
        EXPECT_EQ(entry.path().filename().string().find("Rebus"), std::string::npos)
            << entry.path();
    }

    // Once the disk has room again, the next spill works.
    platform::SetAtomicWriteHookForTesting({});
    auto later = std::make_unique<MediaCell>(Layer(), nullptr, 1, false, rebus_);
    // The first cell still holds everything in memory, so the copy gets its data from there and
    // makes a cache file of its own.
    ASSERT_TRUE(later->CopyFrom(*cell, false));
    ASSERT_NE(later->GetCacheFile(), nullptr);
    later->Hide();
    EXPECT_EQ(later->GetPicture(1), nullptr);
}

TEST_F(MediaCellTest, ClearingOrDeletingACellGivesItsLengthBack) {
    auto cell = ReadCell();
    const fs::path file = PathOf(*cell);
    const int32_t length = cell->GetCacheLength();
    cell->Clear();
    EXPECT_FALSE(fs::exists(file));
    // The last change returns exactly the length of the deleted file, which brings the total back
    // to zero.
    EXPECT_EQ(rebus_->reserve.back(), length);
    EXPECT_EQ(rebus_->ReserveTotal(), 0);
    EXPECT_FALSE(cell->HasItems());
    EXPECT_EQ(cell->GetCacheFile(), nullptr);

    auto other = ReadCell();
    const fs::path otherFile = PathOf(*other);
    other.reset();
    EXPECT_FALSE(fs::exists(otherFile));
    EXPECT_EQ(rebus_->ReserveTotal(), 0);
}

TEST_F(MediaCellTest, AnUnreadableCacheLeavesTheCellAsItIs) {
    auto cell = ReadCell();
    cell->Hide();
    // The temporary stream closes at the end of this statement, so the junk is on disk before
    // Start tries to read it.
    std::ofstream(PathOf(*cell), std::ios::binary | std::ios::trunc) << "junk";
    log_.clear();
    cell->Show();
    cell->Start();
    EXPECT_FALSE(log_.empty());
    // The item list and the sound id stay in memory, so a failed reload loses neither.
    EXPECT_EQ(cell->GetItemCount(), 3);
    EXPECT_EQ(cell->GetSoundId(), MediaPlayer::kPlaceholderId);
    cell->Stop();
}

TEST_F(MediaCellTest, WithoutAChildFolderNothingIsSpilledOrLetGo) {
    // TearDown calls this a second time. Without a tracker there is no folder to spill to, so the
    // reserve is not touched either.
    DeleteKidTracker();
    auto cell = ReadCell();
    EXPECT_EQ(cell->GetCacheFile(), nullptr);
    EXPECT_TRUE(rebus_->reserve.empty());
    cell->Hide();
    EXPECT_TRUE(HoldsEverything(*cell));
}

TEST_F(MediaCellTest, ACellKnowsItsPlaceAndFrame) {
    MediaCell cell(Layer(), nullptr, 2, false, rebus_);
    EXPECT_EQ(cell.GetHome(), XPoint(299, 150));
    EXPECT_EQ(cell.GetFrameRect(), XRect(299, 150, 299 + 76, 150 + 86));
    // A new index moves the cell as well: from index 2 to 5 is 273 pixels, or 91 for each place.
    cell.SetIndex(5);
    EXPECT_EQ(cell.GetPosition(), XPoint(572, 150));
}

} // namespace
