// The save and open dialogs and both grow slides on the sample archive, over a plain pane, with
// each screen kept as a PNG picture (in the build's "dialog-frames" folder, or
// $HARROW_FRAMES_DIR), so a person can look at what a headless run showed.

#include "activities/services/files/FileDialogRunners.h"
#include "activities/services/slides/GrossSlide.h"
#include "activities/services/slides/SlideHolder.h"
#include "framework/core/XOutFileStream.h"
#include "framework/media/XColorTable.h"
#include "framework/media/XOrbFetcher.h"
#include "framework/media/XPixelMap.h"
#include "tests/activities/services/RunnerScene.h"
#include "tests/activities/services/ScreenFrames.h"
#include "tests/activities/services/TestSlideLayouts.h"
#include "tests/support/CurrentLayer.h"
#include "tests/support/FrameSaver.h"

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace runnertest;

constexpr int32_t kPlainPaneId = 3;
// The base ids of the Rebus's and the Air Show's file dialogs in the sample data.
constexpr int32_t kRebusFileDialogBase = 504040;
constexpr int32_t kAirShowFileDialogBase = 604040;
const XPoint kWorkThumbnail(150 + 171, 15 + 48); // the 340 x 450 face stands centred

class FileDialogFramesTest : public RunnerScene {
protected:
    void SetUp() override {
        RunnerScene::SetUp();
        AddResourceFetcher(new XOrbFetcher(XFileSpec(
            XString(std::string(HARROW_SAMPLE_DATA_DIR).append("/Harrowme.ORB").c_str()))));
        // The island's colours, which the Rebus's pictures are drawn in.
        ShowIn(200000);
        // A plain pane of two greys.
        PutImage(kPlainPaneId, kScreenWidth, kScreenHeight,
                 [](int32_t x, int32_t y) { return 140 + (x / 40 + y / 40) % 2 * 20; });
        layers_.background->SetPictureID(kPlainPaneId);
    }

    // The frames' colours from now on: those of the palette `id`.
    void ShowIn(int32_t id) {
        SetGamma(1.0);
        const XColorTable colours(id);
        SetGamma(0.0);
        TakeColours(colours, image_);
    }

    // Keeps the pane's screen, in the colours shown, as `name`.png.
    void Frame(const std::string &name) {
        pane_->FlushDamage();
        KeepScreen(Screen(), kScreenWidth, kScreenHeight, image_, HARROW_FRAMES_DIR, name);
        frames_.push_back(image_.pixels);
        // A screen of one colour is no frame.
        EXPECT_NE(std::count(image_.pixels.begin(), image_.pixels.end(), image_.pixels.front()),
                  static_cast<std::ptrdiff_t>(image_.pixels.size()))
            << name;
    }

    orbexport::ExportedImage image_;
    std::vector<std::vector<uint8_t>> frames_;
};

TEST_F(FileDialogFramesTest, TheDialogsAndGrowSlidesLeaveTheirFramesAsPictures) {
    const XDirSpec folder = Folder("works");
    // A caption of small letters that the one bit a pixel face once ran together.
    PutWork("works/castle.reb", {0, 0}, "My red cat", 60);
    PutWork("works/boat.reb", {2, 1}, "Boat", 95);
    const SaveDialogMediaIds media = SaveDialogMediaIds::Standard();

    Step([&] { Frame("01-save-dialog"); });
    Step([&] { Drag(kWorkThumbnail, {150 + 11 + 73 + 36, 15 + 85 + 36}); });
    Step([&] { Type("Parrot"); });
    Step([&] {
        Frame("02-save-dialog-named");
        Key(platform::VK_ESCAPE);
    });
    EXPECT_EQ(RunSaveDialog(testsupport::CurrentLayer(), folder, pixeltest::FilledMap(64, 64, 200),
                            MakeFourCharCode("FrWd"), MakeFourCharCode("RebF"), XString("My rebus"),
                            XString("reb"), kRebusFileDialogBase, &media, nullptr, nullptr),
              nullptr);

    ShowIn(600000); // the Air Show's, which its dialogs are drawn in
    Step([&] {
        Frame("03-open-dialog");
        Key(platform::VK_ESCAPE);
    });
    EXPECT_EQ(RunOpenDialog(testsupport::CurrentLayer(), folder, XString("reb"),
                            kAirShowFileDialogBase, &media, nullptr, true),
              nullptr);

    ShowIn(200000);
    SlideHolder slides;
    new GrossSlide(testsupport::CurrentLayer(), slidetest::kHighRows, 12, nullptr, 1, 3, &slides);
    Frame("04-rebus-grow-slide");
    Key(platform::VK_ESCAPE);
    RunPostedCallbacks();
    new GrossSlide(testsupport::CurrentLayer(), slidetest::kPlain, 20, nullptr, 1, 14, &slides);
    Frame("05-air-show-grow-slide");
    Key(platform::VK_ESCAPE);
    RunPostedCallbacks();
    EXPECT_EQ(slides.Get(), nullptr);

    ASSERT_EQ(frames_.size(), 5u);
    for (size_t i = 1; i < frames_.size(); ++i) {
        EXPECT_NE(frames_[i], frames_[i - 1]) << i;
    }
}

} // namespace
