#include "platform/Movie.h"
#include "tests/support/StandInDecoder.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestMovies.h"
#include "tests/support/WaitUntil.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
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

// Whether the movie library's decoders are mapped into this process now: they never should be,
// they are loaded in the decoder process.
bool IsLibraryMapped() {
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line)) {
        if (line.find("/libavcodec.so.") != std::string::npos) {
            return true;
        }
    }
    return false;
}

// The movie decoder process this one runs now (a live child process), else 0.
pid_t DecoderProcess() {
    for (const auto &entry : std::filesystem::directory_iterator("/proc")) {
        std::ifstream stat(entry.path() / "stat");
        std::string line;
        if (!std::getline(stat, line) || line.rfind(')') == std::string::npos) {
            continue;
        }
        // After the command's name: its state, then its parent's id.
        std::istringstream fields(line.substr(line.rfind(')') + 1));
        char state = 0;
        pid_t parent = 0;
        fields >> state >> parent;
        if (parent == getpid() && state != 'Z') {
            return static_cast<pid_t>(std::stol(entry.path().filename().string()));
        }
    }
    return 0;
}

bool IsDecoderRunning() {
    return DecoderProcess() != 0;
}

// Reads the clip to its end; the number of frames it gave.
int32_t CountFrames(platform::MovieFile &movie) {
    platform::MovieFrame frame;
    int32_t count = 0;
    while (movie.ReadFrame(frame)) {
        ++count;
    }
    return count;
}

// Clips read ahead: a clip whose decoder has gone ends within the frames already on their way.
bool EndsWithinTheFramesAhead(platform::MovieFile &movie) {
    platform::MovieFrame frame;
    int32_t count = 0;
    while (count <= 3 && movie.ReadFrame(frame)) {
        ++count;
    }
    return count <= 3;
}

// These tests watch the decoder end with its last clip: it stays for none.
class MovieLibraryTest : public ::testing::Test {
protected:
    void SetUp() override { platform::SetMovieDecoderLinger(0); }
    void TearDown() override { platform::SetMovieDecoderLinger(3000); }
};

// The decoder is the open clips' own: it ends with the last of them and starts again for the
// next, and a clip opened before another closes keeps it. The library itself never enters this
// process.
TEST_F(MovieLibraryTest, UnloadsWithTheLastClipAndLoadsForTheNext) {
    ASSERT_FALSE(IsDecoderRunning()) << "nothing holds the library yet";
    auto first = platform::MovieFile::Open(TestMovie("raw8.avi"), nullptr);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(IsDecoderRunning());
    EXPECT_FALSE(IsLibraryMapped());
    platform::MovieFrame before;
    ASSERT_TRUE(first->ReadFrame(before));

    // Opened while the first one is open, and still playing once that is gone.
    auto second = platform::MovieFile::Open(TestMovie("cinepak.avi"), nullptr);
    ASSERT_NE(second, nullptr);
    first.reset();
    EXPECT_TRUE(IsDecoderRunning());
    EXPECT_EQ(CountFrames(*second), 12);
    EXPECT_FALSE(second->ReadAudio(22050, 1, 16).empty());
    ASSERT_TRUE(second->Rewind());
    EXPECT_EQ(CountFrames(*second), 12);
    second.reset();
    EXPECT_FALSE(IsDecoderRunning());

    // Loaded again by the next clip, which decodes as the first load did.
    auto again = platform::MovieFile::Open(TestMovie("raw8.avi"), nullptr);
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(IsDecoderRunning());
    platform::MovieFrame after;
    ASSERT_TRUE(again->ReadFrame(after));
    EXPECT_EQ(after.pixels, before.pixels);
    EXPECT_EQ(after.palette, before.palette);
    EXPECT_EQ(CountFrames(*again), 11);
    again.reset();

    // A version question loads it for the answer only; a prepared load waits for its clip.
    EXPECT_FALSE(platform::MovieLibraryVersion().empty());
    EXPECT_FALSE(IsDecoderRunning());
    platform::PrepareMovieLibrary();
    auto prepared = platform::MovieFile::Open(TestMovie("video1.avi"), nullptr);
    ASSERT_NE(prepared, nullptr);
    prepared.reset();
    EXPECT_FALSE(IsDecoderRunning());
}

// A clip that cannot open says the same whether the library was loaded for it or was already
// held by another clip: its message comes from a whole library either way.
TEST_F(MovieLibraryTest, FailuresAfterAnUnloadSayWhatTheySaidBefore) {
    for (const char *name : {"broken.avi", "missing.avi"}) {
        auto holder = platform::MovieFile::Open(TestMovie("raw8.avi"), nullptr);
        ASSERT_NE(holder, nullptr);
        std::string held;
        EXPECT_EQ(platform::MovieFile::Open(TestMovie(name), &held), nullptr) << name;
        holder.reset();
        ASSERT_FALSE(IsDecoderRunning());
        std::string unloaded;
        EXPECT_EQ(platform::MovieFile::Open(TestMovie(name), &unloaded), nullptr) << name;
        EXPECT_FALSE(held.empty()) << name;
        EXPECT_EQ(unloaded, held) << name;
        EXPECT_FALSE(IsDecoderRunning()) << name << ": the failed clip let the library go";
    }
}

// A decoder that dies (a clip that crashed FFmpeg) ends the clips it held, and the next clip
// opens in a fresh one, whether the dead one was noticed first or not.
TEST_F(MovieLibraryTest, ADecoderThatDiesEndsItsClipsAndAnotherTakesTheNext) {
    for (const bool noticed : {false, true}) {
        auto held = platform::MovieFile::Open(TestMovie("cinepak.avi"), nullptr);
        ASSERT_NE(held, nullptr);
        platform::MovieFrame frame;
        ASSERT_TRUE(held->ReadFrame(frame));
        const pid_t dead = DecoderProcess();
        ASSERT_NE(dead, 0);
        ASSERT_EQ(kill(dead, SIGKILL), 0);
        if (noticed) {
            EXPECT_TRUE(EndsWithinTheFramesAhead(*held)) << "the clip ends with its decoder";
        }
        std::string error;
        auto next = platform::MovieFile::Open(TestMovie("raw8.avi"), &error);
        ASSERT_NE(next, nullptr) << "noticed " << noticed << ": " << error;
        EXPECT_NE(DecoderProcess(), dead);
        EXPECT_EQ(CountFrames(*next), 12);
        EXPECT_TRUE(EndsWithinTheFramesAhead(*held));
        EXPECT_FALSE(held->ReadFrame(frame));
        EXPECT_TRUE(held->ReadAudio(11025, 1, 8).empty());
        EXPECT_FALSE(held->Rewind());
        held.reset();
        next.reset();
        EXPECT_FALSE(IsDecoderRunning());
    }
}

// After its last clip the decoder stays a while, so the next clip does not pay its start; it
// goes when its time is up.
TEST_F(MovieLibraryTest, StaysAWhileForTheNextClip) {
    platform::SetMovieDecoderLinger(60000);
    auto first = platform::MovieFile::Open(TestMovie("raw8.avi"), nullptr);
    ASSERT_NE(first, nullptr);
    const pid_t decoder = DecoderProcess();
    first.reset();
    EXPECT_EQ(DecoderProcess(), decoder);
    auto next = platform::MovieFile::Open(TestMovie("cinepak.avi"), nullptr);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(DecoderProcess(), decoder) << "the next clip took the staying decoder";
    EXPECT_EQ(CountFrames(*next), 12);
    next.reset();
    platform::SetMovieDecoderLinger(1);
    auto last = platform::MovieFile::Open(TestMovie("raw8.avi"), nullptr);
    last.reset();
    EXPECT_TRUE(testsupport::WaitUntil([] { return !IsDecoderRunning(); }));
}

// A sound track is handed out in bounded pieces, however slow its own rate and however long:
// a 100 Hz track of over half an hour (80 MB at 22,050 Hz) comes a third of a second at a time.
TEST(MovieTest, SoundComesInBoundedPiecesWhateverItsRate) {
    auto movie = platform::MovieFile::Open(TestMovie("slowsound.avi"), nullptr);
    ASSERT_NE(movie, nullptr);
    ASSERT_TRUE(movie->StartAudio(22050, 1, 16));
    std::vector<uint8_t> piece;
    size_t total = 0;
    for (int i = 0; i < 20; ++i) {
        ASSERT_TRUE(movie->ReadAudioPiece(piece)) << i;
        EXPECT_LE(piece.size(), size_t{platform::kMaxMovieAudioPieceFrames} * 2) << i;
        EXPECT_EQ(piece.size() % 2, 0u);
        total += piece.size();
    }
    EXPECT_GE(total, size_t{20} * 4096 * 2);
    // Started again, the track comes from its beginning.
    std::vector<uint8_t> first;
    ASSERT_TRUE(movie->StartAudio(22050, 1, 16));
    ASSERT_TRUE(movie->ReadAudioPiece(first));
    ASSERT_TRUE(movie->StartAudio(22050, 1, 16));
    ASSERT_TRUE(movie->ReadAudioPiece(piece));
    EXPECT_EQ(piece, first);
}

// Whatever way the decoder lies (it never answers, never says hello, stops halfway through an
// answer, announces an answer of a terabyte, sends a frame before the clip's start, a piece of
// sound over the cap or one that announces a terabyte inside), the clip fails or its picture or
// track ends within the decoder's deadline, with the reason, and the decoder is stopped and
// reaped.
TEST_F(MovieLibraryTest, ALyingDecoderIsStoppedAndItsClipEndsWithTheReason) {
    struct Lie {
        const char *what;
        std::string answers;
        const char *then;
        bool opens;
        const char *reason;
        bool sound = false; // the track is read, not the picture
    };
    std::string hugeWord(8, '\0');
    hugeWord[5] = 1; // 2^40 bytes to come
    const std::string open = testsupport::OpenAnswer(16, 8);
    const std::string openWithSound =
        testsupport::HelloAnswer() + testsupport::OpenAnswer(16, 8, true);
    // 16-bit mono, as the track is started below: two bytes a sample frame.
    const size_t overCap = (size_t{platform::kMaxMovieAudioPieceFrames} + 1) * 2;
    const Lie lies[] = {
        {"never answers", "", "exec sleep 600", false, "did not answer within"},
        {"no hello", "", "exec cat >/dev/null", false, "did not answer within"},
        {"stops halfway", testsupport::HelloAnswer() + open.substr(0, 30), "exec sleep 600", false,
         "did not answer within"},
        {"a huge length word", testsupport::HelloAnswer() + hugeWord + "abc", "exec sleep 600",
         false, "over its limit"},
        {"a negative time", testsupport::HelloAnswer() + open + testsupport::FrameAnswer(16, 8, -5),
         "exec sleep 600", true, "cannot be"},
        {"a piece one frame over the cap",
         openWithSound + testsupport::SoundAnswers(overCap, overCap), "exec sleep 600", true,
         "a piece of sound of 16385 sample frames, over a piece's 16384", true},
        {"a piece announcing a terabyte inside",
         openWithSound + testsupport::SoundAnswers(64, uint64_t{1} << 40), "exec sleep 600", true,
         "a piece of sound whose length word is not the count of its bytes", true},
    };
    platform::SetMovieDecoderPatience(testsupport::kStandInPatienceMs);
    for (const Lie &lie : lies) {
        const testsupport::TempDir folder;
        platform::SetMovieDecoderProgram(
            testsupport::WriteStandInDecoder(folder, lie.answers, lie.then));
        std::string error;
        auto movie = platform::MovieFile::Open(TestMovie("raw8.avi"), &error);
        EXPECT_EQ(movie != nullptr, lie.opens) << lie.what << ": " << error;
        if (movie != nullptr && lie.sound) {
            std::vector<uint8_t> piece;
            ASSERT_TRUE(movie->StartAudio(22050, 1, 16)) << lie.what;
            EXPECT_FALSE(movie->ReadAudioPiece(piece)) << lie.what;
            EXPECT_TRUE(piece.empty()) << lie.what;
        } else if (movie != nullptr) {
            platform::MovieFrame frame;
            EXPECT_FALSE(movie->ReadFrame(frame)) << lie.what;
        }
        if (movie != nullptr) {
            error = movie->GetError();
            movie.reset();
        }
        EXPECT_NE(error.find(lie.reason), std::string::npos) << lie.what << ": " << error;
        EXPECT_FALSE(IsDecoderRunning()) << lie.what << ": stopped and reaped";
    }
    platform::SetMovieDecoderProgram("");
    platform::SetMovieDecoderPatience(0);
    // A real decoder serves the next clip.
    auto movie = platform::MovieFile::Open(TestMovie("raw8.avi"), nullptr);
    ASSERT_NE(movie, nullptr);
    EXPECT_EQ(CountFrames(*movie), 12);
}

// The decoder is the one named (by the program or the environment), else the one beside the
// program: never a path of the build folder compiled in. Beside this test program there is none.
TEST_F(MovieLibraryTest, TheDecoderIsTheOneNamedElseTheOneBesideTheProgram) {
    const std::string named = std::getenv("HARROWMERE_MOVIE_DECODER");
    unsetenv("HARROWMERE_MOVIE_DECODER");
    std::string error;
    EXPECT_EQ(platform::MovieFile::Open(TestMovie("raw8.avi"), &error), nullptr);
    EXPECT_NE(error.find("/tests/platform/harrowmere-movie-decoder is missing"), std::string::npos)
        << error;
    setenv("HARROWMERE_MOVIE_DECODER", named.c_str(), 1);
    EXPECT_NE(platform::MovieFile::Open(TestMovie("raw8.avi"), &error), nullptr) << error;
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
