// The art easel: its tools painting from scripted drags, cursors, the brush-size pop-up, the
// palette, the recording permission, and closing from its own buttons.

#include "activities/rebus/easel/ArtistEasle.h"
#include "activities/rebus/easel/ArtistEasleCell.h"
#include "activities/rebus/easel/DrawingTextBox.h"
#include "activities/rebus/easel/PaintBrush.h"
#include "activities/rebus/easel/PaletteSelector.h"
#include "framework/core/CAdultPrefs.h"
#include "game/FWButton.h"
#include "tests/activities/rebus/EaselScene.h"
#include "text/CTextBoxGroup.h"

#include <gtest/gtest.h>

namespace {

using namespace easeltest;

class ArtistEasleTest : public ArtEaselScene {};

struct PixelCheck {
    XPoint at;
    int expected; // a colour index, or -1 for any colour but 0
};

// A drag with one tool: which button to press, which picture to draw on, the points in picture
// pixels, and the pixels to look at afterwards.
struct ToolCase {
    const char *name;
    int32_t button;
    int32_t picture;
    std::vector<XPoint> stroke;
    std::vector<PixelCheck> checks;
};

// The cases share one easel and mostly one picture, so their order matters: the eraser and the
// drag work on what the pencil left. Put a new case where its pixels do not disturb later checks.
TEST_F(ArtistEasleTest, EveryToolPaintsTheExpectedPixels) {
    Open();
    const int c = Swatch(1, 0); // swatch 1 is chosen at the start
    ASSERT_EQ(Easel().GetColor(), c);
    ASSERT_EQ(Easel().GetBrush()->GetColor(), c);
    // Some checks show what must not be painted. The line passes (30, 45) on its way but ends at
    // (20, 40), so the first end point is blank again. The oval's box runs from (40, 5) to (60,
    // 25), so its centre (50, 15) and its corner stay blank. The fill uses picture 1, which is
    // still empty, so both far corners take the colour. The drag moves the picture by (3, 4),
    // which takes the pencil's (10, 2) to (13, 6).
    const ToolCase cases[] = {
        {"pencil",
         ArtistEasle::kPencilTool,
         0,
         {{2, 2}, {10, 2}},
         {{{2, 2}, c}, {{10, 2}, c}, {{6, 2}, c}, {{6, 3}, 0}}},
        {"line",
         ArtistEasle::kLineTool,
         0,
         {{2, 40}, {30, 45}, {20, 40}},
         {{{2, 40}, c}, {{20, 40}, c}, {{30, 45}, 0}}},
        {"rectangle",
         ArtistEasle::kRectangleTool,
         0,
         {{20, 5}, {30, 15}},
         {{{20, 5}, c}, {{30, 15}, c}, {{25, 5}, c}, {{25, 10}, 0}}},
        {"oval",
         ArtistEasle::kOvalTool,
         0,
         {{40, 5}, {60, 25}},
         {{{50, 5}, c}, {{40, 15}, c}, {{50, 15}, 0}, {{40, 5}, 0}}},
        {"brush",
         ArtistEasle::kBrushTool,
         0,
         {{10, 50}, {20, 50}},
         {{{15, 50}, -1}, {{15, 30}, 0}}},
        {"eraser", ArtistEasle::kEraserTool, 0, {{4, 2}}, {{{4, 2}, 0}, {{5, 3}, 0}, {{2, 2}, c}}},
        {"fill", ArtistEasle::kFillTool, 1, {{30, 30}}, {{{0, 0}, c}, {{65, 55}, c}}},
        {"drag",
         ArtistEasle::kDragTool,
         0,
         {{2, 2}, {5, 6}},
         {{{5, 6}, c}, {{2, 2}, 0}, {{13, 6}, c}}},
    };
    for (const ToolCase &tool : cases) {
        SCOPED_TRACE(tool.name);
        // The tool is chosen before the thumbnail is clicked, so changing the picture must leave
        // the tool as it is.
        Press(tool.button);
        ClickThumbnail(tool.picture);
        Stroke(tool.stroke);
        for (const PixelCheck &check : tool.checks) {
            const int pixel = pixeltest::PixelAt(Picture(tool.picture), check.at.x, check.at.y);
            // The brush case uses this, asking just that paint arrived and not which colour index
            // it left.
            if (check.expected < 0) {
                EXPECT_NE(pixel, 0) << check.at.x << "," << check.at.y;
            } else {
                EXPECT_EQ(pixel, check.expected) << check.at.x << "," << check.at.y;
            }
        }
    }
    // The text tool opens a box over the canvas.
    EXPECT_NE(OpenTextBox({10, 20}), nullptr);
}

// The eraser's cursor depends on the brush size: 5 at size 1, 7 at size 3, 8 at size 4, so 4 plus
// the size. The other tools checked here have one fixed cursor.
TEST_F(ArtistEasleTest, ToolsShowTheirCursorsAndTheEraserFollowsTheSize) {
    Open();
    EXPECT_EQ(CanvasCursor(), 2) << "the pencil";
    // The eraser stands last so that it is the chosen tool when the size changes below.
    const std::pair<int32_t, int32_t> tools[] = {
        {ArtistEasle::kRectangleTool, 0}, {ArtistEasle::kOvalTool, 0},  {ArtistEasle::kFillTool, 1},
        {ArtistEasle::kBrushTool, 4},     {ArtistEasle::kTextTool, 9},  {ArtistEasle::kLineTool, 0},
        {ArtistEasle::kDragTool, 3},      {ArtistEasle::kEraserTool, 5}};
    for (const auto &[button, cursor] : tools) {
        Press(button);
        EXPECT_EQ(CanvasCursor(), cursor) << button;
    }
    ChooseSize(3);
    EXPECT_EQ(Easel().GetBrushSize(), 3);
    EXPECT_EQ(Easel().GetBrush()->GetShape(), 3);
    EXPECT_EQ(Easel().GetButton(ArtistEasle::kBrushSize)->GetImages().normal, 500237);
    // Leaving the eraser and coming back shows that its cursor is worked out from the size when
    // the tool is chosen. The next step shows that a size change also updates it at once.
    Press(ArtistEasle::kPencilTool);
    Press(ArtistEasle::kEraserTool);
    EXPECT_EQ(CanvasCursor(), 7);
    ChooseSize(4);
    EXPECT_EQ(CanvasCursor(), 8);
    EXPECT_EQ(Easel().GetEraserWidth(), 8);
    Press(ArtistEasle::kPencilTool);
    ChooseSize(1);
    EXPECT_EQ(CanvasCursor(), 2) << "another tool keeps its cursor";
}

TEST_F(ArtistEasleTest, TheSizeButtonDoesNothingWhileItsPopupIsOpen) {
    Open();
    Press(ArtistEasle::kBrushSize);
    CStickerPopup *popup = Easel().GetSizePopup();
    ASSERT_NE(popup, nullptr);
    // The easel's regions are off while the pop-up is open, so clicks do not reach the tools
    // behind it.
    EXPECT_FALSE(regions_->IsActive());
    EXPECT_EQ(Easel().GetButton(ArtistEasle::kBrushSize)->GetState(), FWButton::kPressed);
    // The command goes straight to the easel, past the inactive regions. The same pointer
    // afterwards means no second pop-up replaced the first.
    Easel().HandleCommand(ArtistEasle::kBrushSize, nullptr);
    EXPECT_EQ(Easel().GetSizePopup(), popup);
    // A pop-up closed without a choice keeps the size.
    popup->Select(-1);
    Easel().HandleCommand(ArtistEasle::kSizeChosen, nullptr);
    EXPECT_EQ(Easel().GetSizePopup(), nullptr);
    EXPECT_EQ(Easel().GetBrushSize(), 1);
    EXPECT_TRUE(regions_->IsActive());
    EXPECT_EQ(Easel().GetButton(ArtistEasle::kBrushSize)->GetState(), FWButton::kNormal);
}

// During the drag only the marker moves; the colour changes at the release and is taken from the
// release point, not from where the marker last stood.
TEST_F(ArtistEasleTest, APaletteDragMovesTheMarkerAndPicksAtTheRelease) {
    Open();
    PaletteSelector &palette = *Easel().GetPalette();
    XAnimation &marker = *palette.GetMarker();
    EXPECT_EQ(marker.GetPosition(), MarkerOver(1, 0));

    Down(SwatchAt(2, 1));
    EXPECT_EQ(marker.GetPosition(), MarkerOver(2, 1));
    Move(SwatchAt(5, 3));
    EXPECT_EQ(marker.GetPosition(), MarkerOver(5, 3));
    EXPECT_EQ(palette.GetColor(), Swatch(1, 0)) << "no colour before the release";
    // Each axis is held to the grid by itself: beyond the right edge gives column 18, below the
    // bottom gives row 6.
    Move(XPoint(600, 200)); // right of and below the grid
    EXPECT_EQ(marker.GetPosition(), MarkerOver(18, 6));
    Up(SwatchAt(4, 2));
    EXPECT_EQ(palette.GetColor(), Swatch(4, 2));
    // The palette has its new colour at once, but the brush gets it through a posted command, so
    // the queue must run first.
    RunPostedCallbacks();
    EXPECT_EQ(Easel().GetBrush()->GetColor(), Swatch(4, 2));

    Click(SwatchAt(0, 0));
    EXPECT_EQ(palette.GetColor(), 0) << "swatch 0 is the blank colour";
    EXPECT_EQ(palette.CellAt(XPoint(100, 400)), XPoint(0, 6));
}

// Recording needs both the permission and a device; if either is absent, the button is dimmed and
// its tip is off as well.
TEST_F(ArtistEasleTest, RecordIsDimmedAtTheStartWithoutPermissionOrDevice) {
    struct Case {
        int32_t allowed;
        bool device;
        int32_t state;
    };
    for (const Case &c : {Case{1, true, FWButton::kNormal}, Case{0, true, FWButton::kDimmed},
                          Case{1, false, FWButton::kDimmed}}) {
        // Both conditions are set before Open(), because the button's state is settled as the
        // easel opens.
        CAdultPrefs().SetAllowRecording(c.allowed);
        capturetest::gInput.hasDevice = c.device;
        Open();
        EXPECT_EQ(Easel().IsRecordingAllowed(), c.state == FWButton::kNormal);
        EXPECT_EQ(Easel().GetButton(ArtistEasle::kRecord)->GetState(), c.state);
        EXPECT_EQ(pane_->TipEnabled(Easel().GetButton(ArtistEasle::kRecord)),
                  c.state == FWButton::kNormal);
        // The easel is dropped so the next round opens a new one under its own conditions.
        pane_->easel.reset();
    }
}

TEST_F(ArtistEasleTest, CancelHandsNothingAndPutsTheFocusGroupBack) {
    // Taken before Open(), which makes the easel's own group active; closing has to bring this one
    // back.
    CTextBoxGroup *before = Pane()->GetActiveGroup();
    Open();
    EXPECT_EQ(Pane()->GetActiveGroup(), Easel().GetOwnGroup());
    EXPECT_EQ(Easel().GetButton(ArtistEasle::kDone)->GetState(), FWButton::kDimmed);
    // Something is painted first, so Cancel throws away a picture that Done could have handed
    // over.
    Stroke({{3, 3}, {9, 9}});
    EXPECT_EQ(Easel().GetButton(ArtistEasle::kDone)->GetState(), FWButton::kNormal);
    Press(ArtistEasle::kCancel);
    EXPECT_EQ(pane_->closes, 1);
    EXPECT_FALSE(pane_->handed);
    EXPECT_EQ(pane_->easel, nullptr);
    EXPECT_EQ(Pane()->GetActiveGroup(), before);
    // With the easel gone, no cursor is set over the place where the canvas was.
    EXPECT_EQ(CanvasCursor(), -1);
    EXPECT_EQ(pane_->tips.GetTipCount(), 0) << "every tip removed";
}

TEST_F(ArtistEasleTest, DoneHandsAPlayerWithTheItemsAndPictures) {
    Open();
    ClickThumbnail(2);
    Stroke({{3, 3}, {9, 9}});
    // Copied before Done is pressed, since that closes the easel and its pictures go with it.
    const auto painted = Picture(2).Clone();
    Press(ArtistEasle::kDone);
    EXPECT_EQ(pane_->closes, 1);
    ASSERT_TRUE(pane_->handed);
    EXPECT_EQ(pane_->easel, nullptr);
    // Picture 2 is the last one painted, so there are three items: placeholder 599900 plus 0, 1
    // and 2. The blank ones keep their ids, but their picture entries are null.
    EXPECT_EQ(pane_->items, (std::vector<int32_t>{599900, 599901, 599902}));
    ASSERT_EQ(pane_->pictures.size(), 3u);
    EXPECT_EQ(pane_->pictures[0], nullptr) << "blank pictures are left out";
    ASSERT_NE(pane_->pictures[2], nullptr);
    EXPECT_TRUE(mediatest::SamePixels(*pane_->pictures[2], *painted));
}

// The sound is handed in as if a recording had just ended. No picture is painted, so Done can be
// enabled by the sound alone.
TEST_F(ArtistEasleTest, DoneHandsAPlayerEvenWithOnlyASound) {
    Open();
    Easel().OnRecordDone(std::unique_ptr<XMemorySound>(new XMemorySound(*mediatest::Voice(200))),
                         false, false);
    EXPECT_EQ(Easel().GetButton(ArtistEasle::kDone)->GetState(), FWButton::kNormal);
    Press(ArtistEasle::kDone);
    ASSERT_TRUE(pane_->handed);
    EXPECT_EQ(pane_->soundId, MediaPlayer::kPlaceholderId);
}

TEST_F(ArtistEasleTest, AStickerDroppedOnTheFaceLoadsIntoThePictures) {
    Open();
    MediaPlayer sticker(layer_, 10, 10, false, rebus_);
    sticker.SetItem(kStickerPicture, nullptr, true);
    // The sticker has not been moved yet, so it lies outside the easel; 0 means the drop was not
    // taken. At (300, 200) it lies on the face, and 1 means it was loaded.
    EXPECT_EQ(Easel().DropPlayer(&sticker), 0) << "outside the easel";
    sticker.SetHome(300, 200);
    EXPECT_EQ(Easel().DropPlayer(&sticker), 1);
    EXPECT_EQ(Easel().GetCell()->GetItem(0), kStickerPicture);
}

TEST_F(ArtistEasleTest, KeysReachTheTextBoxThroughTheEaselsOwnGroup) {
    Open();
    DrawingTextBox *box = OpenTextBox({10, 20});
    ASSERT_NE(box, nullptr);
    XEvent key = layouttest::Key('a', 'a');
    // The key goes to the pane, not to the box. It arrives because the easel made its own group
    // the pane's active one when it opened.
    Pane()->HandleKeyDown(&key);
    EXPECT_EQ(box->GetText().GetLength(), 1);
}

TEST_F(ArtistEasleTest, StoppingTheCellEndsItsRun) {
    Open();
    // Two painted pictures are needed, as play is dimmed with one picture and no sound.
    Stroke({{3, 3}});
    ClickThumbnail(1);
    Stroke({{5, 5}});
    Click(Easel().GetCell()->GetPlayButton()->GetPosition() + XPoint(5, 5));
    // The press posts the play command; after that a little time passes so the run has its next
    // picture scheduled before it is stopped.
    RunPostedCallbacks();
    RunFor(20);
    ASSERT_NE(Easel().GetCell()->GetNextTime(), kNotScheduled);
    Easel().StopCellPlaying();
    EXPECT_EQ(Easel().GetCell()->GetNextTime(), kNotScheduled);
    Easel().StopCellPlaying(); // not running: nothing
}

} // namespace
