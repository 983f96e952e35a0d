#include "framework/movie/XMovie.h"

#include "framework/media/XColorTable.h"
#include "framework/media/XPaletteService.h"
#include "framework/movie/CMciAvi.h"
#include "framework/movie/WQTMovie.h"
#include "platform/DeviceContext.h"
#include "platform/Exceptions.h"
#include "platform/Movie.h"
#include "platform/PaletteDisplay.h"

#include "tests/framework/movie/MovieTestSupport.h"
#include "tests/support/ColourBandsClip.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using movietest::Clip;

// A player that keeps its events, as they happen, with the sound device's state at each.
class LoggingAvi : public CMciAvi {
public:
    using CMciAvi::CMciAvi;
    void Notify(int32_t event) override {
        CMciAvi::Notify(event);
        events.push_back(event);
        activeAt.push_back(IsSoundActive());
    }
    std::vector<int32_t> events;
    std::vector<bool> activeAt;
};

// An XMovie that keeps what its player tells it.
class LoggingMovie : public XMovie {
public:
    using XMovie::XMovie;
    int32_t OnMovieEvent(int32_t event) override {
        events.push_back(event);
        return event;
    }
    std::vector<int32_t> events;
};

class XMovieTest : public movietest::MovieFixture,
                   public ::testing::WithParamInterface<const char *> {};

// Each clip plays headless to its last frame, in real time on the settable clock, with its
// events in order; the sound device is given up from "about to play" until the close.
TEST_P(XMovieTest, PlaysToItsLastFrameWithItsEventsInOrder) {
    auto player = std::make_unique<LoggingAvi>(Clip(GetParam()), nullptr, XPoint{10, 20}, XSize{},
                                               0, nullptr, false);
    EXPECT_EQ(player->GetParent(), &window_);
    EXPECT_EQ(player->GetSize().width, 64);
    EXPECT_EQ(player->GetSize().height, 48);
    ASSERT_EQ(player->Play(), 0);
    EXPECT_EQ(player->IsPlaying(), 1);
    EXPECT_FALSE(IsSoundActive());

    host_.Advance(600);
    EXPECT_EQ(player->IsPlaying(), 1);
    const int32_t halfway = player->GetPlayback().GetFramesShown();
    EXPECT_GE(halfway, 5);
    EXPECT_LE(halfway, 7);

    host_.Advance(1000);
    EXPECT_EQ(player->IsPlaying(), 0);
    EXPECT_EQ(player->GetPlayback().GetFramesShown(), 12);
    EXPECT_EQ(player->GetPlayback().GetLastFrameIndex(), 11);
    EXPECT_EQ(player->events,
              (std::vector<int32_t>{kMovieAboutToPlay, kMoviePlaying, kMovieStopped}));
    EXPECT_EQ(player->activeAt, (std::vector<bool>{false, false, false}));
    EXPECT_FALSE(IsSoundActive());
    EXPECT_EQ(device_.activations, (std::vector<int32_t>{0}));

    player.reset();
    EXPECT_TRUE(IsSoundActive());
    EXPECT_EQ(device_.activations, (std::vector<int32_t>{0, 1}));
}

INSTANTIATE_TEST_SUITE_P(Clips, XMovieTest,
                         ::testing::Values("cinepak.avi", "raw8.avi", "video1.avi", "anim.mov",
                                           "graphics.mov"));

TEST_F(XMovieTest, FramesAreDrawnOnTheScreenAtTheMoviesPlace) {
    platform::PaletteDisplay &display = platform::PaletteDisplay::Instance();
    display.Reset();
    LoggingAvi player(Clip("raw8.avi"), &window_, XPoint{100, 50}, XSize{}, 0, nullptr, false);
    const int before = host_.GetPresentRequests();
    player.Play();
    host_.Advance(50);
    EXPECT_GT(host_.GetPresentRequests(), before);
    ASSERT_EQ(player.GetPlayback().GetFramesShown(), 1);

    // The first frame, in its own colours as near as the screen has them, at (100, 50).
    auto clip = platform::MovieFile::Open(Clip("raw8.avi"), nullptr);
    ASSERT_NE(clip, nullptr);
    platform::MovieFrame frame;
    ASSERT_TRUE(clip->ReadFrame(frame));
    std::vector<uint32_t> screen;
    display.ToRgb(screen);
    const auto colorOf = [](const platform::PaletteEntry &e) {
        return (uint32_t{e.red} << 16) | (uint32_t{e.green} << 8) | e.blue;
    };
    int32_t checked = 0;
    for (int32_t y = 0; y < 48; y += 7) {
        for (int32_t x = 0; x < 64; x += 5) {
            const uint8_t *rgb = &frame.palette[3 * frame.pixels[y * 64 + x]];
            const uint8_t nearest = display.NearestSystemIndex(rgb[0], rgb[1], rgb[2]);
            EXPECT_EQ(screen[(50 + y) * display.Width() + 100 + x],
                      colorOf(display.SystemPalette()[nearest]))
                << x << "," << y;
            ++checked;
        }
    }
    EXPECT_GT(checked, 50);
    // Nothing outside the movie's rectangle.
    EXPECT_EQ(screen[49 * display.Width() + 100], 0u);
    EXPECT_EQ(screen[50 * display.Width() + 99], 0u);

    // Moving the movie moves where it draws.
    player.SetPosition(0, 0);
    EXPECT_EQ(player.GetPlayback().GetDestination(), XRect(0, 0, 64, 48));
    display.Reset();
}

// A movie with its own palette blackens the view when it opens and when it stops, and the
// view is repainted after the stop.
TEST_F(XMovieTest, AMovieWithItsOwnPaletteBlackensTheView) {
    platform::PaletteDisplay &display = platform::PaletteDisplay::Instance();
    display.Reset();
    {
        platform::DeviceContext dc;
        dc.FillSolidRect(platform::IntRect{0, 0, 640, 480}, 0xFFFFFF);
    }
    std::vector<uint32_t> screen;
    LoggingAvi player(Clip("raw8.avi"), &window_, XPoint{10, 10}, XSize{}, kMovieStyleOwnPalette,
                      nullptr, false);
    display.ToRgb(screen);
    EXPECT_EQ(screen[300 * 640 + 300], 0u);
    EXPECT_EQ(player.GetPaletteMode(), 0);
    host_.ClearInvalidations();
    player.Play();
    host_.Advance(1500);
    ASSERT_FALSE(host_.GetInvalidations().empty());
    const platform::IntRect whole = host_.GetInvalidations().back();
    EXPECT_EQ(whole.right - whole.left, 640);
    EXPECT_EQ(whole.bottom - whole.top, 480);
    // A movie without the style leaves the screen alone.
    {
        platform::DeviceContext dc;
        dc.FillSolidRect(platform::IntRect{0, 0, 640, 480}, 0xFFFFFF);
    }
    LoggingAvi plain(Clip("raw8.avi"), &window_, XPoint{10, 10}, XSize{}, 0, nullptr, false);
    EXPECT_EQ(plain.GetPaletteMode(), 3);
    display.ToRgb(screen);
    EXPECT_EQ(screen[300 * 640 + 300], 0xFFFFFFu);
    display.Reset();
}

// Once the display palette is set, a true-colour clip is drawn in its colours: here greys (and
// the fixed colours every identity palette keeps), installed as the game installs a palette.
TEST_F(XMovieTest, TrueColourFramesTakeTheDisplaysColours) {
    platform::PaletteDisplay &display = platform::PaletteDisplay::Instance();
    display.Reset();
    std::array<XRGBColor, 256> greys{};
    for (int32_t i = 0; i < 256; ++i) {
        greys[static_cast<size_t>(i)] = XRGBColor(i, i, i);
    }
    XPaletteService &service = GetPaletteService();
    service.InstallPalette(greys.data(), true);
    SetDisplayPalette(&service.GetPalette());
    std::set<uint32_t> palette;
    for (int32_t i = 0; i < GetDisplayColorTable().GetCount(); ++i) {
        const XRGBColor c = GetDisplayColorTable().GetEntry(i);
        palette.insert((uint32_t{c.GetRed()} << 16) | (uint32_t{c.GetGreen()} << 8) | c.GetBlue());
    }
    LoggingAvi player(Clip("video1.avi"), &window_, XPoint{0, 0}, XSize{}, 0, nullptr, false);
    player.Play();
    host_.Advance(50);
    std::vector<uint32_t> screen;
    display.ToRgb(screen);
    std::set<uint32_t> colours;
    for (int32_t y = 0; y < 48; ++y) {
        for (int32_t x = 0; x < 64; ++x) {
            colours.insert(screen[y * display.Width() + x]);
        }
    }
    SetDisplayPalette(nullptr);
    service.GetPalette().DeleteHandle();
    display.Reset();
    // The bars in several of the palette's colours, and in no other.
    EXPECT_GE(colours.size(), 4u);
    for (const uint32_t colour : colours) {
        EXPECT_EQ(palette.count(colour), 1u) << std::hex << colour;
    }
}

// Before any display palette is set (the logo plays then), a true-colour clip shows its own
// colours: each band of the clip is found on the screen in its colour.
TEST_F(XMovieTest, BeforeTheDisplayPaletteTrueColourFramesShowTheirColours) {
    platform::PaletteDisplay &display = platform::PaletteDisplay::Instance();
    SetDisplayPalette(nullptr);
    const testsupport::TempDir folder;
    int32_t played = 0;
    for (const char *codec : {"cinepak", "msvideo1", "mpeg4"}) {
        const std::string clip =
            testsupport::MakeColourBandsClip(folder, codec, 5, std::string(codec) + ".avi");
        if (clip.empty()) {
            continue;
        }
        ++played;
        display.Reset();
        LoggingAvi player(clip, &window_, XPoint{20, 10}, XSize{}, 0, nullptr, false);
        player.Play();
        host_.Advance(150);
        ASSERT_GE(player.GetPlayback().GetFramesShown(), 1) << codec;
        std::vector<uint32_t> screen;
        display.ToRgb(screen);
        for (size_t band = 0; band < testsupport::kBandColours.size(); ++band) {
            const std::vector<uint32_t> shown =
                testsupport::BandMiddle(band, 20, 10, [&](int32_t x, int32_t y) {
                    return screen[static_cast<size_t>(y * display.Width() + x)];
                });
            EXPECT_TRUE(testsupport::ShowsBand(shown, testsupport::kBandColours[band]))
                << codec << " band " << band << " shows " << std::hex << shown[0];
        }
    }
    display.Reset();
    if (played == 0) {
        GTEST_SKIP() << "ffmpeg encodes none of the codecs";
    }
}

// Before the display palette, a true-colour gradient of tinted greys (in a lossless codec, so the
// screen shows the movie palette's mapping alone): each patch keeps its band's tint, and no band
// jumps from grey to tinted.
TEST_F(XMovieTest, BeforeTheDisplayPaletteTintedGreysKeepTheirTintWithoutAnEdge) {
    platform::PaletteDisplay &display = platform::PaletteDisplay::Instance();
    SetDisplayPalette(nullptr);
    const testsupport::TempDir folder;
    const std::string clip = testsupport::MakeColourBandsClip(
        folder, "png", 3, "greys.avi", testsupport::TintedGreys(), testsupport::kTintedGreyWidth);
    if (clip.empty()) {
        GTEST_SKIP() << "ffmpeg cannot encode PNG frames";
    }
    display.Reset();
    LoggingAvi player(clip, &window_, XPoint{20, 10}, XSize{}, 0, nullptr, false);
    player.Play();
    host_.Advance(150);
    ASSERT_GE(player.GetPlayback().GetFramesShown(), 1);
    std::vector<uint32_t> screen;
    display.ToRgb(screen);
    std::vector<std::vector<uint32_t>> shown;
    for (size_t band = 0; band < testsupport::TintedGreys().size(); ++band) {
        shown.push_back(testsupport::BandMiddle(
            band, 20, 10,
            [&](int32_t x, int32_t y) {
                return screen[static_cast<size_t>(y * display.Width() + x)];
            },
            testsupport::kTintedGreyWidth));
    }
    display.Reset();
    EXPECT_EQ(testsupport::TintedGreysFaults(shown), "");
}

TEST_F(XMovieTest, OwnerHearsStartAndStop) {
    LoggingMovie movie(XString(Clip("cinepak.avi").c_str()), nullptr, XPoint{}, XSize{32, 24}, 0);
    EXPECT_EQ(movie.GetSize().width, 32);
    EXPECT_EQ(movie.Play(), 0);
    // Playing already: nothing restarts.
    EXPECT_EQ(movie.Play(), 0);
    EXPECT_EQ(movie.events, (std::vector<int32_t>{1}));
    movie.Stop();
    EXPECT_EQ(movie.IsPlaying(), 0);
    EXPECT_EQ(movie.events, (std::vector<int32_t>{1, 2}));
    // Played to the end and asked again, it starts from its first frame.
    movie.Play();
    host_.Advance(1500);
    EXPECT_EQ(movie.events, (std::vector<int32_t>{1, 2, 1, 2}));
    movie.Play();
    EXPECT_EQ(movie.IsPlaying(), 1);
}

TEST_F(XMovieTest, TheExtensionChoosesThePlayer) {
    struct Case {
        const char *name;
        int32_t kind;
    };
    for (const Case &c : {Case{"clip.avi", 1}, Case{"CLIP.AVI", 1}, Case{"clip.mov", 2},
                          Case{"Clip.Mov", 2}, Case{"a.movie.avi", 1}, Case{"x.avi.mov", 2},
                          Case{"clip.mpg", 0}, Case{"movies.mov/clip", 0}, Case{"avi", 0}}) {
        EXPECT_EQ(XMovie::PlayerKindFor(c.name), c.kind) << c.name;
    }
    XMovie avi(XString(Clip("raw8.avi").c_str()), nullptr, XPoint{}, XSize{}, 0);
    EXPECT_EQ(dynamic_cast<WQTMovie *>(avi.GetPlayer()), nullptr);
    XMovie mov(XString(Clip("anim.mov").c_str()), nullptr, XPoint{}, XSize{}, 0);
    EXPECT_NE(dynamic_cast<WQTMovie *>(mov.GetPlayer()), nullptr);
}

TEST_F(XMovieTest, QuickTimeClipsHoldTheSoundWhilePlaying) {
    XMovie mov(XString(Clip("anim.mov").c_str()), nullptr, XPoint{}, XSize{}, 0);
    mov.Play();
    EXPECT_FALSE(SoundFollowsActivation());
    host_.Advance(1500);
    EXPECT_EQ(mov.IsPlaying(), 0);
    EXPECT_TRUE(SoundFollowsActivation());
}

TEST_F(XMovieTest, FilesThatCannotPlayAreRefused) {
    const auto expectFile = [](const std::string &name, int32_t cause) {
        try {
            XMovie movie(XString(name.c_str()), nullptr, XPoint{}, XSize{}, 0);
            ADD_FAILURE() << name << " opened";
        } catch (const CFileException &e) {
            EXPECT_EQ(e.m_cause, cause) << name;
        }
    };
    expectFile(Clip("clip.mpg"), CFileException::generic);
    expectFile(Clip("missing.avi"), CFileException::fileNotFound);
    EXPECT_THROW(XMovie(XString(Clip("broken.avi").c_str()), nullptr, XPoint{}, XSize{}, 0),
                 CNotSupportedException);
    // Nothing was left registered, and the sound device was never touched.
    EXPECT_EQ(GetRegisteredMovieCount(&window_), 0);
    EXPECT_TRUE(device_.activations.empty());
}

TEST_F(XMovieTest, NumberedMoviesComeFromTheMovieFolder) {
    XMovie::SetMovieFolder(XDirSpec(XString(HARROW_TEST_MOVIES)));
    EXPECT_EQ(std::string(XMovie::NumberedFileName(7).CStr()),
              std::string(HARROW_TEST_MOVIES).append("/7.avi"));
    EXPECT_THROW(XMovie(7, nullptr, XPoint{}, XSize{}, 0), CFileException);
    XMovie::SetMovieFolder(XDirSpec());
    EXPECT_EQ(std::string(XMovie::NumberedFileName(-3).CStr()), "-3.avi");
}

// A play that cannot start says so (3) and leaves the movie stopped and the sound alone.
TEST_F(XMovieTest, AFailedPlayReportsEventThreeOnly) {
    LoggingAvi player(Clip("raw8.avi"), nullptr, XPoint{}, XSize{}, 0, nullptr, false);
    player.Close();
    player.events.clear();
    device_.activations.clear();
    EXPECT_NE(player.Play(), 0);
    EXPECT_EQ(player.IsPlaying(), 0);
    EXPECT_EQ(player.events, (std::vector<int32_t>{kMoviePlayFailed}));
    EXPECT_TRUE(device_.activations.empty());
}

TEST_F(XMovieTest, AnAutoDeletingPlayerGoesAwayWhenItStops) {
    auto *player = new LoggingAvi(Clip("raw8.avi"), nullptr, XPoint{}, XSize{}, 0, nullptr, true);
    const uint16_t device = player->GetDeviceId();
    player->Play();
    host_.Advance(1500);
    // It closed (reactivating the sound) and deleted itself.
    EXPECT_EQ(FindMovie(&window_, device), nullptr);
    EXPECT_TRUE(IsSoundActive());
}

} // namespace
