// The logo dialog's endings: its default keys, a press on the movie, and a clip that cannot
// play; while it runs the game sees none of the input.

#include "shell/CDlgSplashAVI.h"
#include "framework/media/CPalId.h"
#include "framework/media/XColorTable.h"
#include "framework/movie/MovieRegistry.h"
#include "platform/Messages.h"
#include "platform/Movie.h"
#include "platform/qt/QtHost.h"
#include "platform/qt/QtScreenView.h"
#include "shell/CWApp.h"
#include "shell/CWMainFrame.h"
#include "tests/support/ColourBandsClip.h"
#include "tests/support/MovieSoundCapture.h"
#include "tests/support/QtTestApp.h"
#include "tests/support/StandInDecoder.h"
#include "tests/support/TempDir.h"

#include <QImage>
#include <QTimer>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace {

class CDlgSplashAVITest : public ::testing::Test {
protected:
    CDlgSplashAVITest() {
        testsupport::EnsureQtApp();
        host_.SetLoopClient(&app_);
        frame_ = std::make_unique<CWMainFrame>(&host_, &app_, false, true, true);
        app_.SetMainFrame(frame_.get());
        frame_->show();
        frame_->GetFrameworkWindow();
    }
    ~CDlgSplashAVITest() override {
        app_.SetMainFrame(nullptr);
        frame_.reset();
        host_.SetLoopClient(nullptr);
        ClearMovieRegistry();
    }
    // Plays the test clip with the messages queued before it starts.
    int Play(const char *clip, const std::vector<platform::HostMessage> &input) {
        for (const platform::HostMessage &m : input) {
            host_.PostMessage(m.message, m.wParam, m.lParam);
        }
        return PlayFile(std::string(HARROW_TEST_MOVIES).append("/").append(clip));
    }
    int PlayFile(const std::string &path) {
        CDlgSplashAVI dialog(frame_.get());
        dialog.SetFile(path);
        return dialog.DoModal();
    }

    platform::qt::QtHost host_;
    CWApp app_{nullptr, &host_, XString()};
    std::unique_ptr<CWMainFrame> frame_;
};

TEST_F(CDlgSplashAVITest, TheDefaultKeysAndAPressOnTheMovieEndIt) {
    using platform::HostMessage;
    const int32_t middle = platform::MakePointParam(320, 240);
    const int32_t corner = platform::MakePointParam(5, 5);
    EXPECT_EQ(Play("cinepak.avi", {HostMessage{platform::WM_KEYDOWN, platform::VK_RETURN, 0, 0}}),
              platform::IDOK);
    EXPECT_EQ(Play("cinepak.avi", {HostMessage{platform::WM_KEYDOWN, 'A', 0, 0},
                                   HostMessage{platform::WM_KEYDOWN, platform::VK_ESCAPE, 0, 0}}),
              platform::IDCANCEL)
        << "another key does not end it";
    EXPECT_EQ(Play("cinepak.avi", {HostMessage{platform::WM_LBUTTONDOWN, 1, corner, 0},
                                   HostMessage{platform::WM_KEYDOWN, platform::VK_ESCAPE, 0, 0}}),
              platform::IDCANCEL)
        << "a press beside the movie does nothing";
    EXPECT_EQ(Play("cinepak.avi", {HostMessage{platform::WM_LBUTTONDOWN, 1, middle, 0}}), 0)
        << "a press on the movie interrupts it";
    EXPECT_EQ(CDlgSplashAVI::GetRunning(), nullptr);
}

TEST_F(CDlgSplashAVITest, AClipThatCannotPlayEndsItAtOnceAndTheListenerIsPutBack) {
    struct Listener : ZAVIPlayCallback {
    } before;
    CAVIPlay::SetCallback(&before);
    EXPECT_EQ(Play("broken.avi", {}), platform::IDCANCEL);
    EXPECT_EQ(Play("no-such.avi", {}), platform::IDCANCEL);
    EXPECT_EQ(CAVIPlay::GetCallback(), &before);
    CAVIPlay::SetCallback(nullptr);
}

TEST_F(CDlgSplashAVITest, ItPlaysToTheEndAndOnlyThenEnds) {
    CDlgSplashAVI dialog(frame_.get());
    dialog.SetFile(std::string(HARROW_TEST_MOVIES).append("/raw8.avi"));
    EXPECT_EQ(dialog.DoModal(), platform::IDOK);
    EXPECT_FALSE(dialog.IsRunning());
    EXPECT_EQ(dialog.GetPlayer(), nullptr) << "the player is gone with the dialog's window";
}

// The frame the window presents once the logo has shown its first frame, played before any
// display palette exists (then Escape), with the movie's rectangle and the frames shown by then.
// The picture is taken when a frame is up, however long the decoder takes to start on a busy
// machine; a logo that shows none within kLogoFrameWaitMs is let go with nothing taken.
struct ShownLogo {
    QImage frame;
    XRect where;
    int32_t framesShown = 0;
    int factor = 1;
    // The movie's pixel (x, y) as the window shows it, 0x00RRGGBB.
    uint32_t At(int32_t x, int32_t y) const {
        return static_cast<uint32_t>(frame.pixel(x * factor, y * factor));
    }
};

constexpr int64_t kLogoFrameWaitMs = 10000;
// A clip of 10 s (few frames, each shown long: a Cinepak encoder is slow), so it is still playing
// when its first frame shows after a slow start and ends on the Escape, not on its own.
constexpr int32_t kLogoFrames = 20;
constexpr int32_t kLogoFramesPerSecond = 2;

ShownLogo PlayLogo(platform::qt::QtHost &host, CWMainFrame *frame, const std::string &clip) {
    ShownLogo logo;
    platform::qt::QtScreenView *view = host.GetView();
    if (view == nullptr) {
        return logo;
    }
    logo.factor = view->GetFactor();
    CPalId *displayPalette = GetDisplayPalette();
    SetDisplayPalette(nullptr);
    QTimer watch;
    watch.setInterval(10);
    const auto start = std::chrono::steady_clock::now();
    QObject::connect(&watch, &QTimer::timeout, [&] {
        CDlgSplashAVI *running = CDlgSplashAVI::GetRunning();
        const bool shown = running != nullptr && running->GetPlayer() != nullptr &&
                           running->GetPlayer()->GetPlayback().GetFramesShown() >= 1;
        if (!shown && std::chrono::steady_clock::now() - start <
                          std::chrono::milliseconds(kLogoFrameWaitMs)) {
            return;
        }
        watch.stop();
        if (shown) {
            const ZMoviePlayback &playback = running->GetPlayer()->GetPlayback();
            logo.where = playback.GetDestination();
            logo.framesShown = playback.GetFramesShown();
            logo.frame = view->RenderFrame().copy();
        }
        host.PostMessage(platform::WM_KEYDOWN, platform::VK_ESCAPE, 0);
    });
    watch.start();
    CDlgSplashAVI dialog(frame);
    dialog.SetFile(clip);
    EXPECT_EQ(dialog.DoModal(), platform::IDCANCEL);
    SetDisplayPalette(displayPalette);
    return logo;
}

// A true-colour (Cinepak) logo plays before any display palette exists, yet the frame the
// window presents shows each of its colour bands.
TEST_F(CDlgSplashAVITest, ACinepakLogoShowsItsColours) {
    const testsupport::TempDir folder;
    const std::string clip = testsupport::MakeColourBandsClip(
        folder, "cinepak", kLogoFrames, "Logo.avi",
        {testsupport::kBandColours.begin(), testsupport::kBandColours.end()},
        testsupport::kBandWidth, kLogoFramesPerSecond);
    if (clip.empty()) {
        GTEST_SKIP() << "ffmpeg cannot encode Cinepak";
    }
    const ShownLogo logo = PlayLogo(host_, frame_.get(), clip);
    ASSERT_GE(logo.framesShown, 1);
    ASSERT_FALSE(logo.frame.isNull());
    for (size_t band = 0; band < testsupport::kBandColours.size(); ++band) {
        const std::vector<uint32_t> pixels =
            testsupport::BandMiddle(band, logo.where.left, logo.where.top,
                                    [&](int32_t x, int32_t y) { return logo.At(x, y); });
        EXPECT_TRUE(testsupport::ShowsBand(pixels, testsupport::kBandColours[band]))
            << "band " << band << " shows " << std::hex << pixels[0];
    }
}

// A logo's tinted greys, as the window presents them: their tint kept, and no edge where the
// greys turn tinted (lossless frames, so what is seen is the logo's own palette).
TEST_F(CDlgSplashAVITest, ALogosTintedGreysKeepTheirTintWithoutAnEdge) {
    const testsupport::TempDir folder;
    const std::string clip = testsupport::MakeColourBandsClip(
        folder, "png", kLogoFrames, "Logo.avi", testsupport::TintedGreys(),
        testsupport::kTintedGreyWidth, kLogoFramesPerSecond);
    if (clip.empty()) {
        GTEST_SKIP() << "ffmpeg cannot encode PNG frames";
    }
    const ShownLogo logo = PlayLogo(host_, frame_.get(), clip);
    ASSERT_GE(logo.framesShown, 1);
    ASSERT_FALSE(logo.frame.isNull());
    std::vector<std::vector<uint32_t>> shown;
    for (size_t band = 0; band < testsupport::TintedGreys().size(); ++band) {
        shown.push_back(testsupport::BandMiddle(
            band, logo.where.left, logo.where.top,
            [&](int32_t x, int32_t y) { return logo.At(x, y); }, testsupport::kTintedGreyWidth));
    }
    EXPECT_EQ(testsupport::TintedGreysFaults(shown), "");
}

// However its decoder lies, the logo takes Escape at once and ends: frames without end, all due
// at once; every frame late, each within the decoder's deadline; the sound one sample a piece,
// slowly (every answer behind it waits too).
TEST_F(CDlgSplashAVITest, EscapeEndsTheLogoWhateverItsDecoderDoes) {
    struct Lie {
        const char *what;
        const char *args;
    };
    // Each late answer 3 s behind the one before, within the decoder's deadline: a logo that
    // waited for one would end that much after Escape, far beyond what a busy machine adds.
    const Lie lies[] = {
        {"frames without end at time 0", "endless 0"},
        {"every frame late", "late 3000"},
        {"a sample a piece, slowly", "slow-sound 3000"},
    };
    platform::SetMovieDecoderPatience(4000);
    constexpr int kEscapeAtMs = 400;
    constexpr int kTakenWithinMs = 2000;
    for (const Lie &lie : lies) {
        const testsupport::TempDir folder;
        platform::SetMovieDecoderProgram(
            testsupport::WriteLyingDecoder(folder, HARROW_MOVIE_STAND_IN, lie.args));
        // Timed from the key, not from the start: starting the decoder is not what is measured.
        std::chrono::steady_clock::time_point escaped{};
        QTimer::singleShot(kEscapeAtMs, [this, &escaped] {
            escaped = std::chrono::steady_clock::now();
            host_.PostMessage(platform::WM_KEYDOWN, platform::VK_ESCAPE, 0);
        });
        EXPECT_EQ(Play("raw8.avi", {}), platform::IDCANCEL) << lie.what;
        ASSERT_NE(escaped, std::chrono::steady_clock::time_point{}) << lie.what;
        const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(
                              std::chrono::steady_clock::now() - escaped)
                              .count();
        EXPECT_LT(took, kTakenWithinMs) << lie.what << ": Escape was taken late";
    }
    platform::SetMovieDecoderProgram("");
    platform::SetMovieDecoderPatience(0);
}

// The logo is heard whole from its first sample, as SDL's disk driver hears it against the clip's
// own track: the sample logo, and a 640 x 480 MPEG-4 clip made here (its frames cost far more to
// decode than its sound).
TEST_F(CDlgSplashAVITest, TheLogoIsHeardWholeFromItsStart) {
    // A folder of its own: another run of the tests beside this one writes the same names.
    const testsupport::TempDir folder;
    const std::string made = folder.File("logo-640x480.avi");
    const bool haveMpeg4 = testsupport::MakeMpeg4Clip(made, "640x480", 2);
    const std::string file = folder.File("logo-sound.raw");
    for (const std::string &clip : {std::string(HARROW_SAMPLE_DATA_DIR) + "/Logo.avi", made}) {
        SCOPED_TRACE(clip);
        if (clip == made && !haveMpeg4) {
            GTEST_SKIP() << "the ffmpeg program could not make the MPEG-4 clip";
        }
        const std::vector<int16_t> track = testsupport::MovieTrack(clip);
        ASSERT_GT(track.size(), 22050u);
        std::filesystem::remove(file);
        {
            const testsupport::DiskAudioScope disk(file);
            EXPECT_EQ(PlayFile(clip), platform::IDOK);
        }
        const testsupport::HeardFigures figures =
            testsupport::CompareHeard(track, testsupport::ReadCapture(file));
        EXPECT_GE(figures.heardPercent, 99.0);
        EXPECT_LE(figures.cutStartMs, 5.0);
    }
}

} // namespace
