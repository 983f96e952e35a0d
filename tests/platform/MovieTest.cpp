#include "platform/Movie.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestMovies.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

namespace {

using testsupport::TestMovie;

struct ClipCase {
    const char *file;
    const char *codec;
    bool palettised;
    bool audio;
};

class MovieClipTest : public ::testing::TestWithParam<ClipCase> {};

// Every clip of the era's codecs decodes to its last frame, with the right count, size and
// frame times, and comes back to the same first frame after a rewind.
TEST_P(MovieClipTest, DecodesEveryFrameAndRewinds) {
    const ClipCase &c = GetParam();
    std::string error;
    auto movie = platform::MovieFile::Open(TestMovie(c.file), &error);
    ASSERT_NE(movie, nullptr) << error;
    EXPECT_EQ(movie->GetCodecName(), c.codec);
    EXPECT_EQ(movie->GetWidth(), 64);
    EXPECT_EQ(movie->GetHeight(), 48);
    EXPECT_EQ(movie->GetFrameMs(), 100);
    EXPECT_GE(movie->GetDurationMs(), 1200);
    EXPECT_EQ(movie->HasAudio(), c.audio);

    platform::MovieFrame frame;
    platform::MovieFrame first;
    int32_t count = 0;
    while (movie->ReadFrame(frame)) {
        EXPECT_EQ(frame.index, count);
        EXPECT_EQ(frame.timeMs, count * 100);
        EXPECT_EQ(frame.palettised, c.palettised);
        EXPECT_EQ(frame.pixels.size(), size_t{64} * 48 * (c.palettised ? 1 : 3));
        if (count == 0) {
            first = frame;
        }
        ++count;
    }
    EXPECT_EQ(count, 12);
    ASSERT_TRUE(movie->Rewind());
    ASSERT_TRUE(movie->ReadFrame(frame));
    EXPECT_EQ(frame.index, 0);
    EXPECT_EQ(frame.pixels, first.pixels);
    EXPECT_EQ(frame.palette, first.palette);
}

INSTANTIATE_TEST_SUITE_P(Codecs, MovieClipTest,
                         ::testing::Values(ClipCase{"cinepak.avi", "cinepak", false, true},
                                           ClipCase{"raw8.avi", "rawvideo", true, false},
                                           ClipCase{"video1.avi", "msvideo1", false, false},
                                           ClipCase{"anim.mov", "qtrle", false, false},
                                           ClipCase{"graphics.mov", "smc", true, false}));

TEST(MovieTest, PalettisedFramesCarryTheirColours) {
    auto movie = platform::MovieFile::Open(TestMovie("raw8.avi"), nullptr);
    ASSERT_NE(movie, nullptr);
    platform::MovieFrame frame;
    ASSERT_TRUE(movie->ReadFrame(frame));
    // The test picture is colourful: its palette is not all one colour.
    bool differs = false;
    for (size_t i = 3; i < frame.palette.size(); ++i) {
        differs = differs || frame.palette[i] != frame.palette[i % 3];
    }
    EXPECT_TRUE(differs);
}

TEST(MovieTest, SoundTrackConvertsToTheAskedFormat) {
    auto movie = platform::MovieFile::Open(TestMovie("cinepak.avi"), nullptr);
    ASSERT_NE(movie, nullptr);
    // The track as it is stored (11025 Hz, 8 bits, mono): about a second of sound.
    const auto stored = movie->ReadAudio(11025, 1, 8);
    EXPECT_GT(stored.size(), 11025u);
    EXPECT_LT(stored.size(), 11025u * 13 / 10);
    // Twice the rate and twice the width: four times the bytes, give or take the resampler's
    // edge.
    const auto pcm16 = movie->ReadAudio(22050, 1, 16);
    EXPECT_NEAR(static_cast<double>(pcm16.size()), 4.0 * stored.size(), 64);
    const auto stereo = movie->ReadAudio(11025, 2, 8);
    EXPECT_EQ(stereo.size(), 2 * stored.size());
    EXPECT_TRUE(movie->ReadAudio(0, 1, 16).empty());
    auto silent = platform::MovieFile::Open(TestMovie("video1.avi"), nullptr);
    ASSERT_NE(silent, nullptr);
    EXPECT_TRUE(silent->ReadAudio(22050, 1, 16).empty());
}

// A header that states absurd timing (a frame every 2,000,000 seconds, so twelve frames last
// longer than a 32-bit count of milliseconds) opens with its figures kept in range, or is
// refused; it never overflows them.
TEST(MovieTest, AbsurdHeaderTimingStaysInRange) {
    std::ifstream in(TestMovie("raw8.avi"), std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t strh = bytes.find("strh");
    ASSERT_NE(strh, std::string::npos);
    const auto put = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) {
            bytes[at + i] = static_cast<char>(v >> (8 * i));
        }
    };
    put(strh + 8 + 20, 2000000);     // scale
    put(strh + 8 + 24, 1);           // rate
    put(strh + 8 + 32, 0x7fffffffu); // length
    testsupport::TempDir dir;
    const std::string path = (dir.Path() / "absurd.avi").string();
    std::ofstream(path, std::ios::binary) << bytes;
    std::string error;
    auto movie = platform::MovieFile::Open(path, &error);
    if (movie != nullptr) {
        EXPECT_GE(movie->GetFrameMs(), 1);
        EXPECT_GE(movie->GetDurationMs(), 0);
    } else {
        EXPECT_FALSE(error.empty());
    }
}

TEST(MovieTest, RefusesWhatIsNoClip) {
    for (const char *name : {"broken.avi", "missing.avi"}) {
        std::string error;
        EXPECT_EQ(platform::MovieFile::Open(TestMovie(name), &error), nullptr) << name;
        EXPECT_FALSE(error.empty()) << name;
    }
}

TEST(MovieTest, NamesTheLibraryVersion) {
    EXPECT_EQ(platform::MovieLibraryVersion().rfind("FFmpeg libavformat ", 0), 0u);
    EXPECT_FALSE(platform::IsMovieLibraryLoading()) << "the version waited for the load";
    EXPECT_EQ(platform::MovieFormatLibraryVersion().rfind("libavformat ", 0), 0u);
}

// On a machine without the movie library every clip fails to open as a damaged one does, its
// message naming what is missing, the version is unknown, and nothing else is said (the caller
// reports the failed movie). Run in a fresh process, where nothing has loaded the library yet.
TEST(MovieLibraryDeathTest, WithoutTheLibraryClipsFailSayingWhatIsMissing) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const testsupport::TempDir empty;
    EXPECT_EXIT(
        {
            platform::SetMovieLibraryFolder(empty.Path().string());
            if (platform::IsMovieLibraryLoading()) {
                std::exit(2); // nothing has started a load yet
            }
            platform::PrepareMovieLibrary();
            std::string error;
            bool failed = true;
            for (const char *clip : {"raw8.avi", "cinepak.avi"}) {
                failed = failed && platform::MovieFile::Open(TestMovie(clip), &error) == nullptr &&
                         error.find("no movie library (") != std::string::npos &&
                         error.find("libavutil.so.") != std::string::npos &&
                         error.find("is missing)") != std::string::npos;
            }
            std::exit(failed && platform::MovieLibraryVersion().empty() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "^$");
}

} // namespace
