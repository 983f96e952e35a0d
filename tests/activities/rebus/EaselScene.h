#pragma once
// An easel without the easel: a text module of known colours (a grey ramp with blue at 40 and
// red at 20), a 66 x 56 picture shown as a thumbnail, and a canvas cell that shows it zoomed
// twice and makes the tool tracker the test asks for on a press, as the easel's cell does.
// Mouse helpers press, move and release in picture pixels of the cell.

#include "activities/rebus/dialogs/SoundRecordDialog.h"
#include "activities/rebus/easel/ArtistEasle.h"
#include "activities/rebus/easel/ArtistEasleCell.h"
#include "activities/rebus/easel/DrawingTextBox.h"
#include "activities/rebus/easel/DrawingToolTracker.h"
#include "activities/rebus/easel/MArtistEasle.h"
#include "activities/rebus/pane/MRebusPane.h"
#include "activities/services/pieces/CStickerPopup.h"
#include "framework/core/XCmdTarget.h"
#include "framework/core/XLoopClient.h"
#include "framework/core/XPostedCallback.h"
#include "framework/core/XPrefs.h"
#include "framework/display/CCursorRegionSet.h"
#include "framework/display/XPixMapAnimation.h"
#include "framework/media/ResourceTypes.h"
#include "framework/sound/XRecordSound.h"
#include "game/FWRadioButton.h"
#include "platform/Messages.h"
#include "platform/UserFolders.h"
#include "tests/activities/rebus/MediaScene.h"
#include "tests/activities/rebus/StandInPane.h"
#include "tests/framework/sound/FakeCaptureSupport.h"
#include "tests/support/TempDir.h"
#include "tests/text/LayoutTestSupport.h"
#include "tests/text/TextModuleTestSupport.h"
#include "tools/orblib/OrbArchiveWriter.h"

#include <functional>
#include <memory>
#include <vector>

namespace easeltest {

constexpr int32_t kPictureWidth = 66;
constexpr int32_t kPictureHeight = 56;
constexpr int16_t kZoom = 2;
const XPoint kCellAt(20, 24);
const XPoint kThumbnailAt(250, 24);

class CommandCounter : public XCmdTarget {
public:
    int HandleCommand(int32_t command, XCmdTarget *) override {
        commands.push_back(command);
        return 1;
    }
    std::vector<int32_t> commands;
};

// The canvas cell: opaque, so a press on blank paint still lands on it.
class TestCell : public XPixMapAnimation {
public:
    using Maker = std::function<void()>;
    TestCell(XPixelMap *map, XAnimationLayer *layer) : XPixMapAnimation(map, true, layer) {
        SetCopyMode(0);
    }
    bool HandleMouseDown(const XEvent &) override {
        if (maker) {
            maker();
            return true;
        }
        return false;
    }
    Maker maker;
};

class EaselScene : public textmodtest::TextModuleScene {
protected:
    void SetUp() override {
        TextModuleScene::SetUp();
        XModule *module = OpenModule();
        XAnimationLayer *layer = module->GetAnimationLayer();
        picture_ = new XPixMapAnimation(
            pixeltest::FilledMap(kPictureWidth, kPictureHeight, 0).release(), true, layer);
        picture_->SetCopyMode(0);
        picture_->MoveTo(kThumbnailAt);
        picture_->Invalidate(true);
        cell_ = new TestCell(
            pixeltest::FilledMap(kPictureWidth * kZoom, kPictureHeight * kZoom, 0).release(),
            layer);
        cell_->MoveTo(kCellAt);
        cell_->Invalidate(true);
    }

    // The cell makes a tracker of the tool on the next press.
    template <class Tool, class... Args> void Use(Args... args) {
        cell_->maker = [this, args...] {
            new Tool(cell_, kZoom, picture_, 1, args..., 0, &target_);
        };
    }

    // A point of the window over picture pixel p, `offset` into the zoomed block.
    static XPoint Over(XPoint p, int32_t offset = 0) {
        return kCellAt + XPoint(p.x * kZoom + offset, p.y * kZoom + offset);
    }
    static XEvent Mouse(uint32_t message, XPoint at) { return mediatest::Mouse(message, at); }
    void Down(XPoint at) { window_.MouseDown(Mouse(platform::WM_LBUTTONDOWN, at)); }
    void Move(XPoint at) { window_.MouseMove(Mouse(platform::WM_MOUSEMOVE, at)); }
    void Up(XPoint at) { window_.MouseUp(Mouse(platform::WM_LBUTTONUP, at)); }
    // A stroke through picture pixels, pressed at the first and released at the last.
    void Stroke(const std::vector<XPoint> &points) {
        Down(Over(points.front()));
        for (size_t i = 1; i < points.size(); ++i) {
            Move(Over(points[i]));
        }
        Up(Over(points.back()));
    }
    std::vector<int32_t> Posted() {
        target_.commands.clear();
        RunPostedCallbacks();
        return target_.commands;
    }

    XPixelMap &Picture() { return *picture_->GetPixelMap(); }
    XPixelMap &Zoomed() { return *cell_->GetPixelMap(); }

    XPixMapAnimation *picture_ = nullptr;
    TestCell *cell_ = nullptr;
    CommandCounter target_;
};

// ---- The easel's own scene ----

// Colours of the scene's module (SampleColors: grey i at index i, red at 20 and 30, blue at 40).
constexpr uint8_t kEaselBlue = 40;
constexpr uint8_t kEaselRed = 20;
// A picture loaded from the archive.
constexpr int32_t kStickerPicture = mediatest::kPictureA;

// The easel as its picture cell sees it: a chosen tool, colour and sizes, and the buttons it
// was asked to change.
class FakeEasel : public MArtistEasle {
public:
    int16_t GetTool() const override { return tool; }
    uint8_t GetColor() const override { return colour; }
    int16_t GetBrushSize() const override { return size; }
    int16_t GetEraserWidth() const override { return static_cast<int16_t>(size * 2); }
    PaintBrush *GetBrush() const override { return brush; }
    void EnableDone() override { done = 1; }
    void DisableDone() override { done = 0; }
    void EnablePaste() override { paste = true; }
    void ShowUndo() override { undo = 1; }
    void ToggleUndoRedo() override { undo = undo == 1 ? 2 : 1; }

    int16_t tool = 1;
    uint8_t colour = kEaselBlue;
    int16_t size = 1;
    PaintBrush *brush = nullptr;
    int done = -1; // -1 never told, 0 inactive, 1 active
    bool paste = false;
    int undo = 0; // 0 never shown, 1 undo, 2 redo
};

// A 640 x 480 text module (the easel's screen) with the easel's text font (the fixed-width test
// font), the easel's pictures in memory, the loop run by the host's clock (posted callbacks and
// the recorder's notifications), sound services on a device that keeps each play until the
// test ends it, and a recording Rebus pane as the module's pane.
class EaselScreenScene : public rebustest::StandInScene {
protected:
    void SetUp() override {
        StandInScene::SetUp();
        orb::OrbArchiveWriter writer;
        writer.Add(kTextType, ArtistEasleCell::kTextFont,
                   std::string_view(layouttest::Description(10, false)));
        writer.Add(kPcxImageType, ArtistEasleCell::kTextFont,
                   imagewriter::WritePcx(layouttest::Sheet(8, 2), fonttest::GreyPalette()));
        const std::string path = dir_.Write("EaselFont.ORB", writer.Build());
        AddResourceFetcher(MakeOrbFetcher(XFileSpec(XString(path.c_str()))));
        fetcher_ = layertest::StartImageArchive();
        Put(kStickerPicture, 66, 56, 101);
        // The marker frames its thumbnail, open in the middle.
        layertest::PutImage(*fetcher_, ArtistEasleCell::kMarkerSprite, 74, 64,
                            [](int32_t x, int32_t y) -> uint8_t {
                                return x < 3 || y < 3 || x >= 71 || y >= 61 ? 60 : 0;
                            });
        for (int32_t id : {500156, 500144, 500344}) {
            Put(id, 24, 24, 61);
        }
        sound_ = channeltest::StartSoundServices(device_);
        RegisterMemorySoundClass();
        host_.SetLoopClient(&loop_);
        OpenScreen();
    }
    // Opens the module whose pane stands in for the Rebus pane; the easel scene gives it a pane
    // of its own.
    virtual void OpenScreen() { rebus_ = OpenStandIn<mediatest::RecordingPane>(&layer_); }
    void TearDown() override {
        RunPostedCallbacks();
        host_.SetLoopClient(nullptr);
        StandInScene::TearDown();
        channeltest::StopSoundServices(sound_, device_);
    }

    void Put(int32_t id, int32_t w, int32_t h, uint8_t value) {
        layertest::PutImage(*fetcher_, id, w, h, [value](int32_t, int32_t) { return value; });
    }

    static XEvent Mouse(uint32_t message, XPoint at) { return mediatest::Mouse(message, at); }
    void Down(XPoint at) { window_.MouseDown(Mouse(platform::WM_LBUTTONDOWN, at)); }
    void Move(XPoint at) { window_.MouseMove(Mouse(platform::WM_MOUSEMOVE, at)); }
    void Up(XPoint at) { window_.MouseUp(Mouse(platform::WM_LBUTTONUP, at)); }
    void Click(XPoint at) {
        Down(at);
        Up(at);
    }
    // A point of the canvas over picture pixel p.
    static XPoint Canvas(XPoint p) {
        return ArtistEasleCell::kHome +
               XPoint(p.x * ArtistEasleCell::kZoom, p.y * ArtistEasleCell::kZoom);
    }
    // A stroke on the canvas through picture pixels, then the posted commands.
    void Stroke(const std::vector<XPoint> &points) {
        Down(Canvas(points.front()));
        for (size_t i = 1; i < points.size(); ++i) {
            Move(Canvas(points[i]));
        }
        Up(Canvas(points.back()));
        RunPostedCallbacks();
    }
    void ClickThumbnail(int32_t index) {
        Click(ArtistEasleCell::ThumbnailAt(index) + XPoint(5, 5));
    }
    // Moves the clock on a millisecond at a time, running the loop and stepping the layer.
    void RunFor(uint32_t ms, const std::function<void()> &each = nullptr) {
        for (uint32_t i = 0; i < ms; ++i) {
            host_.Advance(1);
            layer_->Step();
            if (each) {
                each();
            }
        }
    }
    // Types the characters into the box one key at a time.
    static void Type(CTextBox &box, const std::string &keys) {
        for (char c : keys) {
            box.HandleKeyEvent(layouttest::Key(static_cast<uint32_t>(c), c));
        }
    }

    testsupport::TempDir dir_;
    XLoopClient loop_;
    mediatest::RecordingDevice device_;
    std::unique_ptr<XSoundServices> sound_;
    restest::MemoryFetcher *fetcher_ = nullptr;
    XAnimationLayer *layer_ = nullptr;
    mediatest::RecordingPane *rebus_ = nullptr;
};

// Counts of the pixels of a colour in a picture.
inline int32_t CountColour(XPixelMap &map, uint8_t colour) {
    int32_t count = 0;
    for (int32_t y = 0; y < map.GetHeight(); ++y) {
        for (int32_t x = 0; x < map.GetWidth(); ++x) {
            count += pixeltest::PixelAt(map, x, y) == colour ? 1 : 0;
        }
    }
    return count;
}

// The swatch colour of palette cell (column, row): 110 + the cell's number.
inline uint8_t Swatch(int32_t column, int32_t row) {
    return static_cast<uint8_t>(110 + row * 19 + column);
}
// The screen point in the middle of palette cell (column, row).
inline XPoint SwatchAt(int32_t column, int32_t row) {
    return {269 + 12 * column + 6, 19 + 12 * row + 6};
}
// Where the marker stands over palette cell (column, row).
inline XPoint MarkerOver(int32_t column, int32_t row) {
    return {269 + 12 * column + 1, 19 + 12 * row + 1};
}

// The Rebus pane as the easel sees it: closing the easel deletes it (as the board does) after
// noting what it was handed.
class EaselPane : public mediatest::RecordingPane {
public:
    void CloseEasel(MediaPlayer *player) override {
        ++closes;
        handed = player != nullptr;
        if (player != nullptr) {
            items = player->GetItems();
            for (XPixelMap *picture : player->GetPictures()) {
                pictures.push_back(picture != nullptr ? picture->Clone() : nullptr);
            }
            soundId = player->GetSoundId();
        }
        easel.reset();
    }
    void LoadImageSets(int32_t sets) override { imageSets.push_back(sets); }

    std::unique_ptr<ArtistEasle> easel;
    int closes = 0;
    bool handed = false;
    std::vector<int32_t> items;
    std::vector<std::unique_ptr<XPixelMap>> pictures;
    int32_t soundId = 0;
    std::vector<int32_t> imageSets;
};

// The whole easel over a plain pane: its face, palette, buttons and pop-up pictures, a cursor
// region set, the adult options in a temporary folder, and a fake capture device.
class ArtEaselScene : public EaselScreenScene {
protected:
    void SetUp() override {
        EaselScreenScene::SetUp();
        platform::SetUserFoldersRootForTesting(dir_.Path() / "user");
        XPrefs::SetRegistryKey("Tovane");
        XPrefs::SetAppTitle("Harrowmere");
        capturetest::gInput = capturetest::FakeInput{};
        previousMaker_ = platform::SetAudioCaptureMaker(&capturetest::FakeCapture::Make);
        XRecordSound::SetTakeFolder(XDirSpec(XString((dir_.Path() / "takes").string().c_str())));
        Put(ArtistEasle::kFaceSprite, 400, 260, 250);
        layertest::PutImage(*fetcher_, ArtistEasle::kPaletteImage, 361, 101,
                            [](int32_t x, int32_t y) -> uint8_t {
                                const XPoint at(x + 137, y + 3);
                                if (!XRect(269, 19, 497, 103).Contains(at)) {
                                    return 250;
                                }
                                return Swatch((at.x - 269) / 12, (at.y - 19) / 12);
                            });
        for (int32_t id = 500134; id <= 500345; ++id) {
            if (id != ArtistEasle::kFaceSprite && id != ArtistEasle::kPaletteImage &&
                id != ArtistEasleCell::kMarkerSprite && id != ArtistEasle::kSizeListImage &&
                id != ArtistEasle::kSizeHighlightImage) {
                Put(id, 30, 30, 70);
            }
        }
        // The sound dialog's face and buttons.
        SetSoundOutputFormat(nullptr, 1, 22050, 16);
        Put(SoundRecordDialog::kFaceSprite, 140, 90, 80);
        for (int32_t id : {500120, 500121, 500122}) {
            Put(id, 30, 25, 81);
        }
        for (int32_t id = 500252; id <= 500266; ++id) {
            Put(id, 30, 25, 82);
        }
        Put(ArtistEasle::kSizeListImage, 50, 61, 71);
        Put(ArtistEasle::kSizeHighlightImage, 50, 61, 72);
        regions_ = std::make_unique<CCursorRegionSet>(Pane());
    }
    void OpenScreen() override {
        pane_ = OpenStandIn<EaselPane>(&layer_);
        rebus_ = pane_;
    }
    void TearDown() override {
        pane_->easel.reset();
        RunPostedCallbacks();
        regions_.reset();
        XRecordSound::SetTakeFolder(XDirSpec());
        platform::SetAudioCaptureMaker(previousMaker_);
        platform::SetUserFoldersRootForTesting({});
        XPrefs::SetRegistryKey("");
        EaselScreenScene::TearDown();
    }

    ArtistEasle &Open() {
        pane_->easel = std::make_unique<ArtistEasle>(layer_, pane_);
        RunPostedCallbacks();
        return *pane_->easel;
    }
    ArtistEasle &Easel() { return *pane_->easel; }
    // Clicks the easel's button (or tool button) of the command and runs what it posted.
    void Press(int32_t command) {
        XAnimation *button = Easel().GetButton(command);
        if (button == nullptr) {
            button = Easel().GetToolButton(command);
        }
        Click(button->GetPosition() + XPoint(5, 5));
        RunPostedCallbacks();
    }
    // The cursor the canvas shows.
    int32_t CanvasCursor() const {
        for (int32_t i = 0; i < regions_->GetRegionCount(); ++i) {
            if (regions_->GetRegion(i).fRect == ArtistEasle::kCanvasRect) {
                return regions_->GetRegion(i).fCursorIndex;
            }
        }
        return -1;
    }
    // Chooses the brush size through the pop-up.
    void ChooseSize(int16_t size) {
        Press(ArtistEasle::kBrushSize);
        CStickerPopup *popup = Easel().GetSizePopup();
        ASSERT_NE(popup, nullptr);
        // The pop-up's timer lights the row under the pointer; the press chooses it.
        const XPoint row = popup->GetPosition() + XPoint(10, 15 * (size - 1) + 7);
        host_.SetMousePosition(row.x, row.y);
        popup->Fire();
        Click(row);
        RunPostedCallbacks();
    }
    XPixelMap &Picture(int32_t index) { return *Easel().GetCell()->GetPicture(index); }
    // Takes the text tool and clicks the canvas at `at`: the box it opens, if any.
    DrawingTextBox *OpenTextBox(XPoint at) {
        Press(ArtistEasle::kTextTool);
        Click(Canvas(at));
        RunPostedCallbacks();
        return Easel().GetCell()->GetTextBox();
    }

    EaselPane *pane_ = nullptr;
    std::unique_ptr<CCursorRegionSet> regions_;
    platform::AudioCaptureMaker previousMaker_ = nullptr;
};

} // namespace easeltest
