/*
 * Drives a strip of six picture places with mouse, command, clock and stream input and compares
 * its state, tips, sounds and drawn pixels with fixed expectations. Most tests start from
 * ThreeCells, which makes a new block, fills its first places and routes media added to the pane
 * back into it; the others build a strip from empty cells, elements or a written record. What a
 * test sees is read back through small helpers that answer one value for each cell or place. The
 * pane double is shared by the successive blocks of a test, so its counts carry over from one
 * block to the next.
 */
#include "activities/rebus/media/MediaBlock.h"

#include "activities/rebus/media/MediaCell.h"
#include "activities/rebus/media/MediaTracker.h"
#include "activities/rebus/problems/RebusElement.h"
#include "framework/display/CCursorRegionSet.h"
#include "framework/display/XSpriteAnimation.h"
#include "game/FWSingleStateButton.h"
#include "platform/Exceptions.h"
#include "tests/activities/rebus/MediaScene.h"
#include "tests/support/FrameSaver.h"
#include "text/LookupTable.h"

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <memory>
#include <vector>

namespace {

using namespace mediatest;

class MediaBlockTest : public MediaScene {
protected:
    void TearDown() override {
        // The block goes before the scene it was built on, since its removal still reaches the
        // pane, where it takes its tips out.
        block_.reset();
        MediaScene::TearDown();
    }

    // A block of six places, the first three filled with A, B and C.
    MediaBlock &ThreeCells(bool editMode) {
        // Gone first: blocks share the cursor regions of the six frame places.
        block_.reset();
        block_ = std::make_unique<MediaBlock>(Layer(), editMode, rebus_);
        // Fills the strip up to its six places, so the indexes used below exist.
        block_->AddEmptyCells();
        // In the pixel tests A, B and C come out as 101, 102 and 103, which is how one drawn cell
        // is told from another.
        const int32_t pictures[] = {kPictureA, kPictureB, kPictureC};
        for (int32_t i = 0; i < 3; ++i) {
            block_->GetCell(i)->SetItem(pictures[i], nullptr, true);
        }
        block_->Arrange();
        // The hook reads block_ when it runs, not when it is made, so it follows a later
        // replacement; it must not fire while block_ is null.
        rebus_->onAdd = [this](MediaPlayer *player) { block_->AddMedia(player); };
        return *block_;
    }
    // One entry for each cell, not for each place: a strip of two cells answers two signs. 0
    // stands for no sign.
    std::vector<char> Signs() const {
        std::vector<char> signs;
        for (int32_t i = 0; i < block_->GetCellCount(); ++i) {
            signs.push_back(block_->GetCell(i)->GetSign());
        }
        return signs;
    }
    // One entry for each place, however many cells there are, so a strip of one cell still answers
    // six values.
    std::vector<bool> SignButtonsShown() const {
        std::vector<bool> shown;
        for (int32_t i = 0; i < MediaBlock::kPlaces; ++i) {
            shown.push_back(block_->GetSignButton(i)->GetState() != FWButton::kHidden);
        }
        return shown;
    }
    std::vector<bool> FramesShown() const {
        std::vector<bool> shown;
        for (int32_t i = 0; i < MediaBlock::kPlaces; ++i) {
            shown.push_back(block_->GetFrame(i)->IsVisible());
        }
        return shown;
    }
    std::vector<int32_t> Items(int32_t cell) const { return block_->GetCell(cell)->GetItems(); }
    // A press at the point, moves through the others, and the release at the last.
    void Drag(std::vector<XPoint> points) {
        // The list needs at least one point, as front and back of an empty vector are undefined.
        Down(points.front());
        // The last point is moved to as well as released at, so the drag has reached its target
        // before the button goes up.
        for (size_t i = 1; i < points.size(); ++i) {
            Move(points[i]);
        }
        Up(points.back());
    }

    // Null until a test makes a block, so the helpers above may be called only after that.
    std::unique_ptr<MediaBlock> block_;
};

TEST_F(MediaBlockTest, SignsSitBetweenFilledCellsAndAClearedMiddleLeavesAGap) {
    ThreeCells(true);
    // A filled cell has a sign as long as another filled cell follows somewhere to its right: A
    // and B have one, C as the last has 0.
    EXPECT_EQ(Signs(), (std::vector<char>{'+', '+', 0, 0, 0, 0}));
    EXPECT_EQ(SignButtonsShown(), (std::vector<bool>{true, true, false, false, false, false}));
    EXPECT_EQ(block_->GetSignButton(0)->GetSpriteID(), MediaBlock::kPlusImage);
    EXPECT_EQ(FramesShown(), (std::vector<bool>{true, true, true, false, false, false}));

    block_->GetCell(1)->Clear();
    // A keeps its '+' because C still follows across the gap. Clear alone brings the signs and
    // frames up to date here; no Arrange is called.
    EXPECT_EQ(Signs(), (std::vector<char>{'+', 0, 0, 0, 0, 0}));
    EXPECT_EQ(SignButtonsShown(), (std::vector<bool>{true, false, false, false, false, false}));
    EXPECT_EQ(FramesShown(), (std::vector<bool>{true, false, true, false, false, false}));
    EXPECT_EQ(block_->GetCell(2)->GetPosition(), XPoint(299, 150)) << "no closing up";
    EXPECT_EQ(Items(2), std::vector<int32_t>{kPictureC});
    EXPECT_GE(rebus_->boardButtonUpdates, 1);
}

TEST_F(MediaBlockTest, ButtonsAndTipsFollowWhatACellHolds) {
    ThreeCells(true);
    MediaCell &cell = *block_->GetCell(0);
    // Two pictures make an animation, which brings up the animation button; with no sound yet, the
    // sound button stays hidden.
    cell.SetItems({kPictureA, kPictureB}, {}, 0, 250, true);
    block_->Arrange();
    EXPECT_NE(block_->GetAnimationButton(0)->GetState(), FWButton::kHidden);
    EXPECT_EQ(block_->GetSoundButton(0)->GetState(), FWButton::kHidden);
    EXPECT_EQ(rebus_->TipText(block_->GetAnimationButton(0)), MediaBlock::kAnimationTip);
    EXPECT_TRUE(rebus_->TipEnabled(block_->GetAnimationButton(0)));
    EXPECT_FALSE(rebus_->TipEnabled(block_->GetSoundButton(0)));

    cell.SetSound(kImaSound, nullptr, false);
    block_->Arrange();
    EXPECT_NE(block_->GetSoundButton(0)->GetState(), FWButton::kHidden);
    EXPECT_EQ(rebus_->TipText(block_->GetSoundButton(0)), MediaBlock::kBothTip);
    EXPECT_EQ(rebus_->TipText(block_->GetAnimationButton(0)), MediaBlock::kBothTip);
    EXPECT_TRUE(rebus_->TipEnabled(block_->GetSoundButton(0)));

    // The buttons start the cell.
    EXPECT_EQ(block_->HandleCommand(MediaBlock::kSoundCommand, nullptr), 1);
    // A scheduled next time shows that the command started the cell of place 0.
    EXPECT_NE(cell.GetNextTime(), kNotScheduled);
}

TEST_F(MediaBlockTest, LayingOutAgainKeepsOneTipPerButtonAndADeletedBlockLeavesNone) {
    ThreeCells(true);
    // Two buttons in each of the six places.
    EXPECT_EQ(rebus_->tips.GetTipCount(), 2 * MediaBlock::kPlaces);
    MediaCell &cell = *block_->GetCell(1);
    // With both an animation and a sound, cell 1 changes the text of its tips. A layout that added
    // records instead of replacing them would push the count above 12.
    cell.SetItems({kPictureA, kPictureB}, {}, 0, 250, true);
    cell.SetSound(kImaSound, nullptr, false);
    for (int i = 0; i < 3; ++i) {
        block_->Arrange();
    }
    EXPECT_EQ(rebus_->tips.GetTipCount(), 2 * MediaBlock::kPlaces);
    EXPECT_EQ(rebus_->TipText(block_->GetSoundButton(1)), MediaBlock::kBothTip);

    block_.reset();
    EXPECT_EQ(rebus_->tips.GetTipCount(), 0) << "no record outlives its button";
}

TEST_F(MediaBlockTest, SignsFlipOnlyInEditMode) {
    for (bool editMode : {false, true}) {
        SCOPED_TRACE(editMode ? "edit" : "play");
        ThreeCells(editMode);
        // The answer is 1 in both modes, so it tells that the command was taken, not that the sign
        // flipped.
        EXPECT_EQ(block_->HandleCommand(MediaBlock::kSignCommand, nullptr), 1);
        EXPECT_EQ(block_->GetCell(0)->GetSign(), editMode ? '-' : '+');
        EXPECT_EQ(block_->GetSignButton(0)->GetSpriteID(),
                  editMode ? MediaBlock::kMinusImage : MediaBlock::kPlusImage);
        // The offset picks the place: place 2 holds C, the last filled cell, and its sign must
        // stay 0 instead of turning into '-'.
        block_->HandleCommand(MediaBlock::kSignCommand + 2, nullptr); // no sign there
        EXPECT_EQ(block_->GetCell(2)->GetSign(), 0);
    }
}

TEST_F(MediaBlockTest, DragsPlayMoveAndEmptyCells) {
    ThreeCells(true);
    block_->Open();
    // Under 3 pixels: a click; the cell plays and no drag sound sounds.
    Drag({{130, 160}, {132, 162}, {128, 158}});
    // Both moves are 2 pixels from the press on each axis but 4 from each other, so the distance
    // is measured from the press and not added up from move to move.
    EXPECT_TRUE(device_.ids.empty());
    EXPECT_NE(block_->GetCell(0)->GetNextTime(), kNotScheduled);
    EXPECT_EQ(block_->GetCell(0)->GetPosition(), XPoint(118, 150));
    // Puts the cell started by the click at rest before the next press.
    block_->StopAll();

    // Onto the empty fourth place: the picture moves there.
    Drag({{130, 160}, {134, 160}, {400, 170}});
    // The second point is 4 pixels from the press, enough to start the drag. The click left the
    // list empty, so these two sounds come from this drag alone.
    EXPECT_EQ(device_.ids,
              (std::vector<int32_t>{MediaPlayer::kDragSound, MediaPlayer::kDropSound}));
    EXPECT_EQ(Items(3), std::vector<int32_t>{kPictureA});
    EXPECT_TRUE(Items(0).empty());
    // Only the content moved to cell 3; the dragged cell itself returns to its own place.
    EXPECT_EQ(block_->GetCell(0)->GetPosition(), XPoint(118, 150));
    // B, C and A now fill places 1 to 3, so 1 and 2 have a filled cell after them and 3 is the
    // last.
    EXPECT_EQ(Signs(), (std::vector<char>{0, '+', '+', 0, 0, 0}));

    // Onto a filled cell: nothing changes, and the cell goes home.
    device_.ids.clear();
    Drag({{310, 160}, {320, 160}, {230, 170}});
    EXPECT_EQ(Items(1), std::vector<int32_t>{kPictureB});
    EXPECT_EQ(Items(2), std::vector<int32_t>{kPictureC});
    EXPECT_EQ(block_->GetCell(2)->GetPosition(), XPoint(299, 150));

    // Outside the strip: the cell is emptied with its own sound.
    device_.ids.clear();
    // The press lands in place 1, and the release at y = 400 is far below the strip, which ends at
    // 236.
    Drag({{220, 160}, {220, 170}, {220, 400}});
    EXPECT_EQ(device_.ids,
              (std::vector<int32_t>{MediaPlayer::kDragSound, MediaPlayer::kDropOutsideSound}));
    EXPECT_TRUE(Items(1).empty());
    EXPECT_EQ(block_->GetCell(1)->GetPosition(), XPoint(209, 150));
    // C and A are left in places 2 and 3, so the one sign is C's.
    EXPECT_EQ(Signs(), (std::vector<char>{0, 0, '+', 0, 0, 0}));
}

TEST_F(MediaBlockTest, ElementsWithMediaBecomeCellsOfTheStrip) {
    constexpr int32_t kTable = 540001;
    // Among its fields each row has a picture number, a sound number, a caption and a sign. The
    // second row has a sound but no picture and the third has neither, so three rows give two
    // cells.
    fetcher_->Put(kTextType, kTable,
                  "sun\tp\t530001\t0\tsun\t+\r\n"
                  "hum\t\t\t800001\thum\t-\r\n"
                  "text\t\t\t0\tjust text\t\r\n");
    LookupTable table(kTable, '\t');
    block_ = std::make_unique<MediaBlock>(Layer(), false, rebus_);
    for (int32_t row = 0; row < 3; ++row) {
        RebusElement element;
        element.Read(table, 1, row);
        block_->AddElementCell(element);
    }
    // Stops the test on a mismatch, because the lines below index cell 1.
    ASSERT_EQ(block_->GetCellCount(), 2) << "text alone makes no cell";
    EXPECT_EQ(Items(0), std::vector<int32_t>{kPictureA});
    EXPECT_EQ(block_->GetCell(0)->GetSign(), '+');
    EXPECT_STREQ(block_->GetCell(0)->GetCaption().CStr(), "sun");
    // A sound without a picture gets the sound icon as its only item, so the cell has something to
    // show.
    EXPECT_EQ(Items(1), std::vector<int32_t>{MediaPlayer::kSoundIconId});
    EXPECT_EQ(block_->GetCell(1)->GetSoundId(), kImaSound);
    EXPECT_EQ(block_->GetCell(1)->GetHome(), MediaBlock::CellPlace(1));
    block_->Arrange();
    // The second row asked for '-', but its cell is the last filled one, so laying out leaves it
    // without a sign.
    EXPECT_EQ(Signs(), (std::vector<char>{'+', 0}));
    EXPECT_FALSE(block_->GetFadeOnOpen());
}

TEST_F(MediaBlockTest, FrameCursorsFollowTheModeWhatCellsHoldAndActivity) {
    // Made before the block, whose six places add their regions to it. As a local it is destroyed
    // ahead of TearDown, so the block is reset by hand at the end, while the set still exists.
    CCursorRegionSet regions(pane_);
    // Finds the region of a place by its exact rectangle, not by its index. A place without a
    // region answers false, just like one that is switched off or has another cursor.
    auto enabled = [&regions]() {
        std::vector<bool> out;
        for (int32_t i = 0; i < MediaBlock::kPlaces; ++i) {
            const XRect frame(MediaBlock::CellPlace(i), XSize(76, 70));
            bool on = false;
            for (int32_t r = 0; r < regions.GetRegionCount(); ++r) {
                const SCursorRegion &region = regions.GetRegion(r);
                if (region.fRect == frame) {
                    on = region.fEnabled != 0 && region.fCursorIndex == MediaBlock::kFrameCursor;
                }
            }
            out.push_back(on);
        }
        return out;
    };
    ThreeCells(true);
    EXPECT_EQ(regions.GetRegionCount(), 6);
    // Laying out in edit mode enables the filled places only, whereas switching the block off and
    // on again below enables all six.
    EXPECT_EQ(enabled(), (std::vector<bool>{true, true, true, false, false, false}));
    block_->SetActive(false);
    EXPECT_EQ(enabled(), std::vector<bool>(6, false));
    EXPECT_FALSE(block_->GetCell(0)->IsActive());
    block_->SetActive(true);
    EXPECT_EQ(enabled(), std::vector<bool>(6, true)) << "edit mode: every cell takes a drop";

    ThreeCells(false);
    block_->GetCell(1)->SetSound(kImaSound, nullptr, false);
    block_->Arrange();
    EXPECT_EQ(enabled(), std::vector<bool>(6, false)) << "play mode";
    // In play mode laying out left every cursor off; it is reactivating the block that enables the
    // place with a sound.
    block_->SetActive(false);
    block_->SetActive(true);
    EXPECT_EQ(enabled(), (std::vector<bool>{false, true, false, false, false, false}))
        << "only a cell with something to play";
    block_.reset();
    EXPECT_EQ(regions.GetRegionCount(), 0);
}

TEST_F(MediaBlockTest, TheDropRectCoversTheFirstToTheLastCell) {
    block_ = std::make_unique<MediaBlock>(Layer(), true, rebus_);
    EXPECT_TRUE(block_->GetDropRect().IsEmpty());
    block_->AddEmptyCell();
    block_->AddEmptyCell();
    // Runs from the left edge of the first cell to the right edge of the last: 209 + 76 = 285. An
    // empty cell counts as much as a filled one.
    EXPECT_EQ(block_->GetDropRect(), XRect(118, 150, 209 + 76, 236));
    // Counts the two cells already there, so the strip ends with six and not eight.
    block_->AddEmptyCells();
    EXPECT_EQ(block_->GetCellCount(), 6);
    EXPECT_EQ(block_->GetDropRect(), XRect(118, 150, 572 + 76, 236));
}

TEST_F(MediaBlockTest, AnOpenWithoutTheFadeShowsTheCellsAlone) {
    ThreeCells(false);
    // Hides the cells first, so that their being visible afterwards is the work of Open.
    block_->Close();
    EXPECT_FALSE(block_->GetCell(0)->IsVisible());
    block_->Open();
    EXPECT_TRUE(block_->GetCell(0)->IsVisible());
    // Three cells are filled, yet their frames and signs stay hidden after this kind of open.
    EXPECT_EQ(FramesShown(), std::vector<bool>(6, false));
    EXPECT_EQ(SignButtonsShown(), std::vector<bool>(6, false));
    EXPECT_EQ(block_->GetSoundButton(0)->GetState(), FWButton::kHidden);
    EXPECT_EQ(rebus_->pauses, 1);
    EXPECT_EQ(rebus_->resumes, 0) << "the ambient animations stay paused";
    block_->Open();
    EXPECT_EQ(rebus_->pauses, 1) << "already open";
}

TEST_F(MediaBlockTest, ClosingAStripMadeAgainWithFewerCellsHidesEveryPlace) {
    ThreeCells(true);
    const XMemHandle one = Written([](XOutStream &out) {
        // A block's record is the number of cells, then for each cell its sign and its player. The
        // player only serves to write bytes, so it is built without a layer or a pane.
        out.WriteLong(1);
        MediaPlayer player(nullptr, 0, 0, false, nullptr);
        player.SetItem(kPictureC, nullptr, false);
        out.WriteChar(0);
        player.WriteTo(out);
    });
    XInHandleStream in(one);
    // Leaves one cell where there were six, while the frames and signs of the earlier layout
    // belong to places beyond it. Close therefore has to go through the places, not the remaining
    // cells.
    block_->ReadFrom(in);
    ASSERT_EQ(block_->GetCellCount(), 1);
    block_->Close();
    EXPECT_EQ(FramesShown(), std::vector<bool>(6, false));
    EXPECT_EQ(SignButtonsShown(), std::vector<bool>(6, false));
}

TEST_F(MediaBlockTest, ARecordOfSevenCellsKeepsSixAndADamagedOneChangesNothing) {
    const XMemHandle seven = Written([](XOutStream &out) {
        out.WriteLong(7);
        for (int32_t i = 0; i < 7; ++i) {
            MediaPlayer player(nullptr, 0, 0, false, nullptr);
            player.SetItem(kPictureA + i % 3, nullptr, false);
            out.WriteChar(i < 6 ? '+' : 0);
            player.WriteTo(out);
        }
        out.WriteLong(1234); // what follows the block in a word box
    });
    block_ = std::make_unique<MediaBlock>(Layer(), true, rebus_);
    XInHandleStream in(seven);
    block_->ReadFrom(in);
    EXPECT_EQ(block_->GetCellCount(), 6);
    EXPECT_EQ(in.ReadLong(), 1234) << "the seventh cell is read past";
    // The block has not been opened, so the cells it read are not on show yet.
    EXPECT_FALSE(block_->GetCell(0)->IsVisible());

    // One count is huge, one is negative, and 40 has no cells behind it, as each stream ends right
    // after the count. A failed read has to leave the six earlier cells as they were.
    for (int32_t count : {INT32_MAX, -1, 40}) {
        SCOPED_TRACE(count);
        const XMemHandle bad = Written([count](XOutStream &out) { out.WriteLong(count); });
        XInHandleStream badIn(bad);
        EXPECT_THROW(block_->ReadFrom(badIn), CException);
        EXPECT_EQ(block_->GetCellCount(), 6);
    }
}

TEST_F(MediaBlockTest, AStripDrawsItselfForPrintingAndForAThumbnail) {
    ThreeCells(true);
    block_->GetCell(1)->Clear(); // a gap: printing closes it up, the thumbnail keeps it
    // The strip now holds A, a gap, C and B, so the two ways of drawing give different positions.
    block_->GetCell(3)->SetItem(kPictureB, nullptr, true);
    block_->Arrange();

    auto page = pixeltest::FilledMap(640, 200, 1);
    block_->DrawInto(*page, XRect(0, 50, 640, 106), true);
    // Three filled cells 66 wide with gaps of the '+' width + 10, centred: from x = 197.
    EXPECT_EQ(pixeltest::PixelAt(*page, 200, 55), 101);
    // The cells stand 66 + 14 + 10 = 90 apart, at 197, 287 and 377. Together they take 3 * 66 + 2
    // * 24 = 246 pixels, and (640 - 246) / 2 = 197, so column 196 keeps the page's own 1.
    EXPECT_EQ(pixeltest::PixelAt(*page, 196, 55), 1);
    // Column 70 and row 62 lie outside the 66 x 56 picture, where only the frame reaches.
    EXPECT_EQ(pixeltest::PixelAt(*page, 197 + 70, 50 + 62), 60) << "the frame";
    EXPECT_EQ(pixeltest::PixelAt(*page, 197 + 73, 50 + 24), 120) << "'+' after the first";
    EXPECT_EQ(pixeltest::PixelAt(*page, 287 + 3, 55), 103);
    EXPECT_EQ(pixeltest::PixelAt(*page, 377 + 3, 55), 102);
    // The same offset that shows the '+' after the first cell shows bare frame here.
    EXPECT_EQ(pixeltest::PixelAt(*page, 377 + 73, 50 + 24), 60) << "no sign after the last";

    auto thumbnail = pixeltest::FilledMap(64, 64, 1);
    // The strip is 8 rows high, a seventh of a picture's 56, which makes a picture about 66 / 7 =
    // 9 columns wide.
    block_->DrawInto(*thumbnail, XRect(0, 16, 64, 24), false);
    EXPECT_EQ(pixeltest::PixelAt(*thumbnail, 0, 16), 101);
    EXPECT_EQ(pixeltest::PixelAt(*thumbnail, 8, 23), 101);
    EXPECT_EQ(pixeltest::PixelAt(*thumbnail, 9, 20), 1) << "a pixel between columns";
    EXPECT_EQ(pixeltest::PixelAt(*thumbnail, 15, 20), 1) << "the empty second cell";
    // The empty second place keeps its column, so C comes third and B fourth.
    EXPECT_EQ(pixeltest::PixelAt(*thumbnail, 25, 20), 103);
    EXPECT_EQ(pixeltest::PixelAt(*thumbnail, 35, 20), 102);
    EXPECT_EQ(pixeltest::PixelAt(*thumbnail, 35, 24), 1) << "nothing below the strip";
    EXPECT_EQ(pixeltest::PixelAt(*thumbnail, 35, 15), 1);
}

TEST_F(MediaBlockTest, HintsMarkTheShownSignsAndFrames) {
    ThreeCells(true);
    block_->ShowSignHints();
    block_->ShowCellHints();
    for (int32_t i = 0; i < MediaBlock::kPlaces; ++i) {
        // Three filled cells show two signs, so hints stand at signs 0 and 1 and at cells 0 to 2;
        // elsewhere the getters answer null.
        EXPECT_EQ(block_->GetSignHint(i) != nullptr, i < 2) << i;
        EXPECT_EQ(block_->GetCellHint(i) != nullptr, i < 3) << i;
    }
    // Centred: the 20 x 20 hint over the 14 x 14 sign.
    EXPECT_EQ(block_->GetSignHint(0)->GetPosition(), MediaBlock::SignPlace(0) - XPoint(3, 3));
    EXPECT_EQ(block_->GetSignHint(0)->GetSpriteID(), MediaBlock::kSignHintSprite);
    EXPECT_EQ(block_->GetCellHint(2)->GetSpriteID(), MediaBlock::kCellHintSprite);
    block_->RemoveSignHints();
    block_->RemoveCellHints();
    EXPECT_EQ(block_->GetSignHint(0), nullptr);
    EXPECT_EQ(block_->GetCellHint(0), nullptr);
}

TEST_F(MediaBlockTest, AFadedOpenShowsTheStripAsOnePictureBeforeTheCells) {
    ThreeCells(true);
    // Gives place 1 a sound button, which is looked for in the picture after the fade.
    block_->GetCell(1)->SetSound(kImaSound, nullptr, false);
    block_->Arrange();
    block_->Close();
    // The fade has to be chosen while the block is closed, because opening an open block does
    // nothing more.
    block_->SetFadeOnOpen(true);
    block_->Open();
    // During the fade the block itself is the picture on show, at its full size, and the cells
    // wait hidden.
    EXPECT_EQ(block_->GetPosition(), MediaBlock::kFadeOrigin);
    EXPECT_EQ(block_->GetPixelMap()->GetSize(), MediaBlock::kFadeSize);
    EXPECT_FALSE(block_->GetCell(0)->IsVisible());

    // The composed screen, kept as a PNG picture in grey for a person to look at.
    auto screen = [this](const char *name) {
        // Draws what is still pending, so the buffer holds the present moment of the fade.
        pane_->FlushDamage();
        XPixelMap &buffer = *pane_->GetScreenBuffer();
        orbexport::ExportedImage image;
        image.width = buffer.GetWidth();
        image.height = buffer.GetHeight();
        XLocker lock(buffer);
        for (int32_t y = 0; y < image.height; ++y) {
            const uint8_t *row = buffer.GetPixelAddress(0, y);
            // Copies row by row and takes only the width, since rows in memory need not follow
            // each other without padding.
            image.pixels.insert(image.pixels.end(), row, row + image.width);
        }
        // Each colour index becomes the grey of the same value, so the file shows indexes and not
        // the scene's colours. The checks use the returned indexes.
        for (size_t i = 0; i < image.colors.size(); ++i) {
            const auto v = static_cast<uint8_t>(i);
            image.colors[i] = {v, v, v};
        }
        const std::filesystem::path folder = testsupport::FramesFolder(HARROW_FRAMES_DIR);
        std::filesystem::create_directories(folder);
        orbexport::WritePng(image, (folder / (std::string(name) + ".png")).string());
        return image.pixels;
    };
    constexpr int32_t width = 640;
    // One byte for each pixel, row after row. This holds only while the screen buffer is 640 wide;
    // an index past the end throws.
    auto at = [](const std::vector<uint8_t> &pixels, XPoint p) {
        return pixels.at(static_cast<size_t>(p.y * width + p.x));
    };
    const XPoint insideA(118 + 30, 150 + 30);

    RunUntil(375);
    const std::vector<uint8_t> middle = screen("strip-mid-fade");
    int32_t shown = 0;
    int32_t blank = 0;
    // Goes over the 66 x 56 = 3696 pixels of A's picture and sorts them into those already painted
    // 101 and the rest. Each group must exceed a quarter, 924, so the test accepts any pattern
    // that is clearly under way.
    for (int32_t y = 150; y < 206; ++y) {
        for (int32_t x = 118; x < 184; ++x) {
            const uint8_t p = at(middle, XPoint(x, y));
            shown += p == 101 ? 1 : 0;
            blank += p != 101 ? 1 : 0;
        }
    }
    EXPECT_GT(shown, 66 * 56 / 4) << "part of the picture is in";
    EXPECT_GT(blank, 66 * 56 / 4) << "part is still to come";
    EXPECT_FALSE(block_->GetCell(0)->IsVisible());

    RunUntil(800);
    const std::vector<uint8_t> after = screen("strip-after-fade");
    EXPECT_TRUE(block_->GetCell(0)->IsVisible());
    // When the fade is over the block shrinks to a single pixel at its resting place and the cells
    // take over the drawing.
    EXPECT_EQ(block_->GetPosition(), MediaBlock::kFaderRest);
    EXPECT_EQ(block_->GetPixelMap()->GetSize(), XSize(1, 1));
    EXPECT_EQ(at(after, insideA), 101);
    EXPECT_EQ(at(after, MediaBlock::SignPlace(0) + XPoint(2, 2)), 120) << "'+' after A";
    EXPECT_EQ(at(after, MediaBlock::SoundButtonPlace(1) + XPoint(2, 2)), 80);
    // A faded open ends its pause of the ambient animations itself, unlike the open without a
    // fade, which leaves them paused.
    EXPECT_EQ(rebus_->resumes, 1);
    EXPECT_TRUE(std::filesystem::exists(testsupport::FramesFolder(HARROW_FRAMES_DIR) /
                                        "strip-after-fade.png"));
}

} // namespace
