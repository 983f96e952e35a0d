// The easel's picture cell: the last picture, the play and done buttons, undo, copy and paste,
// and typed text, driven by presses on the cell as the easel makes them.

#include "activities/rebus/easel/ArtistEasleCell.h"
#include "activities/rebus/easel/DrawingTextBox.h"
#include "game/FWButton.h"
#include "tests/activities/rebus/EaselScene.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>

namespace {

using namespace easeltest;

// Tool numbers written straight into the fake easel, which the cell asks for the current tool when
// the canvas is pressed.
enum Tool : int16_t { kPencil = 1, kFill = 4, kEraser = 7, kText = 8 };

// Runs the cell against a FakeEasel instead of the real one. Tests set the easel's tool and colour
// before a press, and read back its done, undo and paste fields to see what the cell reported.
class ArtistEasleCellTest : public EaselScreenScene {
protected:
    void SetUp() override {
        EaselScreenScene::SetUp();
        // Built after the base scene because it takes that scene's layer and pane; TearDown drops
        // it first for the same reason.
        cell_ = std::make_unique<ArtistEasleCell>(layer_, &easel_, rebus_);
    }
    void TearDown() override {
        cell_.reset();
        EaselScreenScene::TearDown();
    }

    // Fills picture `index` (blank or one colour) with the colour.
    void Fill(int32_t index, uint8_t colour) {
        ClickThumbnail(index);
        easel_.tool = kFill;
        easel_.colour = colour;
        Click(Canvas({10, 10}));
        RunPostedCallbacks();
    }
    // Paints with whatever colour the easel holds at the moment, and leaves picture `index` as the
    // current one. Later copies, strokes and undos rely on that.
    void Dot(int32_t index, XPoint at) {
        ClickThumbnail(index);
        easel_.tool = kPencil;
        Stroke({at});
    }
    XPixelMap &Picture(int32_t index) { return *cell_->GetPicture(index); }
    // A separate copy of the pixels, so a test can compare against an earlier state after the cell
    // has painted on.
    std::unique_ptr<XPixelMap> Copy(int32_t index) { return Picture(index).Clone(); }
    // The text box the text tool opens at the point, once the posted command ran.
    DrawingTextBox &OpenText(XPoint at) {
        easel_.tool = kText;
        Click(Canvas(at));
        RunPostedCallbacks();
        // An ASSERT macro returns without a value and so cannot stand in a function that returns a
        // reference; EXPECT is used instead.
        EXPECT_NE(cell_->GetTextBox(), nullptr);
        return *cell_->GetTextBox();
    }

    FakeEasel easel_;
    std::unique_ptr<ArtistEasleCell> cell_;
};

// Pictures 0 and 1 are blank here yet belong to the run, since it goes from 0 up to the last
// painted picture. Picture 3 lies beyond that and must not appear.
TEST_F(ArtistEasleCellTest, PaintingOnlyPictureTwoPlaysUpToItAndNeverShowsPictureThree) {
    EXPECT_EQ(cell_->GetPlayButton()->GetState(), FWButton::kDimmed);
    Dot(2, {30, 30});
    EXPECT_EQ(cell_->GetLastPicture(), 2);
    // A painted picture has no resource, so its item is the placeholder id plus its index.
    EXPECT_EQ(cell_->GetItem(2), MediaPlayer::kPlaceholderId + 2);
    EXPECT_EQ(cell_->GetPlayButton()->GetState(), FWButton::kNormal);
    EXPECT_TRUE(rebus_->TipEnabled(cell_->GetPlayButton()));

    // A set drops repeats, so it does not matter how often a picture is seen while the clock runs.
    // One glimpse of picture 3 would add a fourth element.
    std::set<int32_t> shown;
    cell_->HandleCommand(ArtistEasleCell::kPlayCommand, nullptr);
    RunFor(4000, [&] { shown.insert(cell_->GetShownId() - MediaPlayer::kPlaceholderId); });
    EXPECT_EQ(shown, (std::set<int32_t>{0, 1, 2}));
    EXPECT_EQ(cell_->GetNextTime(), kNotScheduled) << "the run ended";
    EXPECT_EQ(cell_->GetCurrentIndex(), 0);
}

TEST_F(ArtistEasleCellTest, ErasingFollowsTheLastPictureThatIsNotBlank) {
    // Pictures 0, 1 and 2 painted; 2 erased with the eraser: picture 1 is the last.
    Dot(0, {5, 5});
    Dot(1, {5, 5});
    Dot(2, {5, 5});
    ASSERT_EQ(cell_->GetLastPicture(), 2);
    easel_.tool = kEraser;
    // Picture 2 is still current from the last Dot, so the eraser works on it without a click on
    // its thumbnail.
    Stroke({{5, 5}});
    EXPECT_EQ(CountColour(Picture(2), kEaselBlue), 0);
    EXPECT_EQ(cell_->GetLastPicture(), 1);

    // Picture 0 erased while 2 has paint again: 2 stays the last.
    Dot(2, {7, 7});
    // The last picture is the highest one with paint, not the one touched most recently: erasing 0
    // must not move it away from 2.
    ClickThumbnail(0);
    easel_.tool = kEraser;
    Stroke({{5, 5}});
    EXPECT_EQ(CountColour(Picture(0), kEaselBlue), 0);
    EXPECT_EQ(cell_->GetLastPicture(), 2);
}

TEST_F(ArtistEasleCellTest, DoneNeedsPaintOrSoundAndPlayNeedsTwoPicturesOrSound) {
    // Nothing has been painted yet, so no change has made the cell report to the easel; the test
    // asks for the update itself.
    cell_->UpdateDoneButton();
    EXPECT_EQ(easel_.done, 0);
    EXPECT_EQ(cell_->GetPlayButton()->GetState(), FWButton::kDimmed);

    // One pixel of colour on picture 0.
    Dot(0, {0, 0});
    EXPECT_EQ(easel_.done, 1);
    EXPECT_EQ(cell_->GetPlayButton()->GetState(), FWButton::kDimmed);

    // A sound alone makes the pictures playable.
    cell_->Undo();
    EXPECT_EQ(easel_.done, 0);
    cell_->AttachSound(std::unique_ptr<XMemorySound>(new XMemorySound(*mediatest::Voice(100))));
    EXPECT_EQ(easel_.done, 1);
    EXPECT_EQ(cell_->GetSoundId(), MediaPlayer::kPlaceholderId);
    EXPECT_EQ(cell_->GetPlayButton()->GetState(), FWButton::kNormal);
    // Attaching null leaves the earlier sound in place instead of clearing it.
    cell_->AttachSound(nullptr);
    EXPECT_NE(cell_->GetRecordedSound(), nullptr);
}

// The easel's undo field reads 0 for nothing to undo, 1 for undo and 2 for redo. There is one step
// of history: undo swaps the current picture with the kept one, so a second undo brings the change
// back.
TEST_F(ArtistEasleCellTest, ASecondUndoRedoesAndAChangeAfterUndoDropsTheRedo) {
    cell_->Undo(); // nothing to undo
    EXPECT_EQ(easel_.undo, 0);
    Dot(0, {3, 3});
    const auto afterA = Copy(0);
    Dot(0, {20, 20});
    const auto afterB = Copy(0);
    EXPECT_EQ(easel_.undo, 1);

    cell_->Undo();
    EXPECT_TRUE(mediatest::SamePixels(Picture(0), *afterA));
    EXPECT_EQ(easel_.undo, 2) << "the button offers redo";
    cell_->Undo();
    EXPECT_TRUE(mediatest::SamePixels(Picture(0), *afterB));
    EXPECT_EQ(easel_.undo, 1);

    // Back to A, with B kept for redo. Painting C now replaces B with A as the kept picture, so
    // the next two undos give A and then C.
    cell_->Undo();
    Dot(0, {40, 40}); // C, after the undo of B
    const auto afterC = Copy(0);
    cell_->Undo();
    EXPECT_TRUE(mediatest::SamePixels(Picture(0), *afterA));
    cell_->Undo();
    EXPECT_TRUE(mediatest::SamePixels(Picture(0), *afterC)) << "B is gone";
    // The thumbnail shows the picture the cell holds now.
    EXPECT_EQ(cell_->GetThumbnail(0)->GetPixelMap(), &Picture(0));
}

TEST_F(ArtistEasleCellTest, PasteKeepsAResourceIdAndGivesAPaintedPictureItsPlace) {
    // The sticker names a resource and brings no pixels of its own, so loading it has to fetch the
    // picture and still remember the id.
    MediaPlayer sticker(layer_, 641, 481, false, rebus_);
    sticker.SetItem(kStickerPicture, nullptr, false);
    ASSERT_TRUE(cell_->LoadPlayer(sticker));
    EXPECT_EQ(cell_->GetItem(0), kStickerPicture);
    // 66 by 56 is the whole picture, 3696 pixels, all in the sticker's one colour.
    EXPECT_EQ(CountColour(Picture(0), 101), 66 * 56);
    // Loading a sticker does not count as copying, so there is still nothing to paste.
    EXPECT_FALSE(easel_.paste);

    cell_->CopyPicture();
    EXPECT_TRUE(easel_.paste);
    ClickThumbnail(2);
    cell_->PastePicture();
    EXPECT_EQ(cell_->GetItem(2), kStickerPicture);
    EXPECT_EQ(CountColour(Picture(2), 101), 66 * 56);
    EXPECT_EQ(cell_->GetLastPicture(), 2);

    // Dot leaves picture 1 current, so this copy is of painted pixels. Pasted into 3 they get the
    // id of their new place, placeholder + 3, not the + 1 they came with.
    Dot(1, {4, 4});
    cell_->CopyPicture();
    ClickThumbnail(3);
    cell_->PastePicture();
    EXPECT_EQ(cell_->GetItem(3), MediaPlayer::kPlaceholderId + 3);
    EXPECT_TRUE(mediatest::SamePixels(Picture(3), Picture(1)));

    // The finished player names the resource and holds the painted pictures.
    std::unique_ptr<MediaPlayer> player = cell_->BuildPlayer();
    // Picture 3 is the last one with content, so the player gets items 0 to 3. A resource item
    // carries no picture, as its id is enough to load it; a painted one must bring its pixels.
    ASSERT_EQ(player->GetItemCount(), 4);
    EXPECT_EQ(player->GetItem(0), kStickerPicture);
    EXPECT_EQ(player->GetPicture(0), nullptr);
    EXPECT_EQ(player->GetItem(1), MediaPlayer::kPlaceholderId + 1);
    ASSERT_NE(player->GetPicture(1), nullptr);
    EXPECT_TRUE(mediatest::SamePixels(*player->GetPicture(1), Picture(1)));
}

// A failed load must change nothing: the sticker's picture has to be found before any of the
// cell's own pictures is replaced.
TEST_F(ArtistEasleCellTest, AStickerThatCannotBeLoadedLeavesThePicturesAsTheyWere) {
    Dot(0, {4, 4});
    const auto painted = Copy(0);
    MediaPlayer broken(layer_, 641, 481, false, rebus_);
    broken.SetItem(531999, nullptr, false); // no such picture
    EXPECT_FALSE(cell_->LoadPlayer(broken));
    EXPECT_TRUE(mediatest::SamePixels(Picture(0), *painted));
    EXPECT_EQ(cell_->GetItemCount(), 4);
    EXPECT_EQ(cell_->GetThumbnail(0)->GetPixelMap(), &Picture(0));
}

// Forty letters are far too many for the box, so typing stops at some n where n letters fit and n
// + 1 do not. The test measures with the box's own font, so it holds for whatever width the font
// has.
TEST_F(ArtistEasleCellTest, TextWiderThanTheBoxIsRefusedKeyByKeyAndReturnDoesNothing) {
    DrawingTextBox &box = OpenText({4, 20});
    const int32_t width = box.GetTextRect().Width();
    const auto measure = [&box](int32_t n) {
        return box.GetFont()->MeasureText(
            CTextBuffer(std::string(static_cast<size_t>(n), 'a').c_str()), nullptr);
    };
    Type(box, std::string(40, 'a'));
    const int32_t typed = box.GetText().GetLength();
    EXPECT_GT(typed, 5);
    EXPECT_LE(measure(typed), width);
    EXPECT_GT(measure(typed + 1), width);
    // Return would normally start a second line; neither the length nor the line count may change.
    box.HandleKeyEvent(layouttest::Key(13, '\r'));
    EXPECT_EQ(box.GetText().GetLength(), typed);
    EXPECT_EQ(box.GetLineCount(), 1);
}

TEST_F(ArtistEasleCellTest, EmptyTextChangesNothingAndTypedTextLandsInTheColour) {
    MediaPlayer sticker(layer_, 641, 481, false, rebus_);
    sticker.SetItem(kStickerPicture, nullptr, false);
    ASSERT_TRUE(cell_->LoadPlayer(sticker));
    OpenText({4, 20});
    Click(ArtistEasleCell::ThumbnailAt(3)); // a press outside ends typing
    RunPostedCallbacks();
    EXPECT_EQ(cell_->GetTextBox(), nullptr);
    // A picture-changed command would have replaced the resource id with the placeholder, so an
    // unchanged id shows that none was sent.
    EXPECT_EQ(cell_->GetItem(0), kStickerPicture) << "no picture-changed command";
    EXPECT_EQ(CountColour(Picture(0), 101), 66 * 56);

    easel_.colour = kEaselRed;
    // The press on thumbnail 3 only ended the typing and did not select that picture: this text
    // still lands in picture 0, as the checks below show.
    Type(OpenText({4, 20}), "a");
    Click(ArtistEasleCell::ThumbnailAt(3));
    RunPostedCallbacks();
    EXPECT_EQ(cell_->GetItem(0), MediaPlayer::kPlaceholderId);
    EXPECT_GT(CountColour(Picture(0), kEaselRed), 0);
    // The two colours together fill the picture, so the box's background was left behind and no
    // third colour got in.
    EXPECT_EQ(CountColour(Picture(0), kEaselRed) + CountColour(Picture(0), 101), 66 * 56)
        << "only glyph pixels were copied";
}

// Colour 0 is also the blank colour. A copy that took 0 as see-through would lose this text, so
// picture 0 is first filled with blue to make blank glyph pixels visible.
TEST_F(ArtistEasleCellTest, TextInTheBlankColourReachesThePicture) {
    Fill(0, kEaselBlue);
    ASSERT_EQ(CountColour(Picture(0), kEaselBlue), 66 * 56);
    easel_.colour = 0;
    Type(OpenText({4, 20}), "a");
    Click(ArtistEasleCell::ThumbnailAt(3));
    RunPostedCallbacks();
    EXPECT_GT(CountColour(Picture(0), 0), 0);
    EXPECT_EQ(CountColour(Picture(0), 0) + CountColour(Picture(0), kEaselBlue), 66 * 56);
}

} // namespace
