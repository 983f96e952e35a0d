#include "framework/movie/CAVIPlay.h"

#include "platform/Movie.h"
#include "tests/framework/movie/MovieTestSupport.h"
#include "tests/support/StandInDecoder.h"

#include <gtest/gtest.h>

#include <time.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using movietest::Clip;

class Listener : public ZAVIPlayCallback {
public:
    void OnError(const std::string &text) override { log.push_back("error " + text); }
    void OnModeChange(const std::string &name, int32_t mode) override {
        log.push_back(name + " " + std::to_string(mode));
    }
    void OnPosition(int32_t elapsed) override { positions.push_back(elapsed); }
    void OnSize(XWindow *) override { log.push_back("size"); }
    std::vector<std::string> log;
    std::vector<int32_t> positions;
};

class CAVIPlayTest : public movietest::MovieFixture {
protected:
    void SetUp() override {
        MovieFixture::SetUp();
        CAVIPlay::SetCallback(&listener_);
    }
    void TearDown() override {
        CAVIPlay::SetCallback(nullptr);
        MovieFixture::TearDown();
    }
    Listener listener_;
};

// The logo clip: opened and played, it reports PLAY, its position every 250 ms, then STOP
// with both flags cleared, which is what the splash waits for.
TEST_F(CAVIPlayTest, ReportsPlayPositionsThenStop) {
    auto player = CAVIPlay::CreateAVIPlay();
    ASSERT_EQ(player->Open(Clip("cinepak.avi")), 1);
    // Centred in the window.
    const XSize client = window_.GetClientSize();
    EXPECT_EQ(player->GetWindowRect(), XRect(client.width / 2 - 32, client.height / 2 - 24,
                                             client.width / 2 + 32, client.height / 2 + 24));
    ASSERT_EQ(player->Play(), 1);
    EXPECT_TRUE(player->IsPlaying());
    host_.Advance(2000);
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_FALSE(player->IsPaused());
    EXPECT_EQ(listener_.log,
              (std::vector<std::string>{"size", "MCI_MODE_PLAY 526", "MCI_MODE_STOP 525"}));
    ASSERT_GE(listener_.positions.size(), 4u);
    for (size_t i = 0; i < listener_.positions.size(); ++i) {
        EXPECT_NEAR(listener_.positions[i], 250 * static_cast<int32_t>(i + 1), 10) << i;
    }
    EXPECT_EQ(player->GetPlayback().GetFramesShown(), 12);
    EXPECT_GE(player->GetLength(), 1200);
}

TEST_F(CAVIPlayTest, AClipThatCannotOpenFailsAtOnce) {
    auto player = CAVIPlay::CreateAVIPlay();
    EXPECT_EQ(player->Open(Clip("broken.avi")), 0);
    EXPECT_EQ(player->Play(), 0);
    EXPECT_EQ(player->Open(Clip("missing.avi")), 0);
    host_.Advance(10);
    ASSERT_EQ(listener_.log.size(), 2u);
    EXPECT_EQ(listener_.log[0].rfind("error ", 0), 0u);
    EXPECT_FALSE(player->IsPlaying());
}

TEST_F(CAVIPlayTest, PauseStopsAndIdlePauseFails) {
    auto player = CAVIPlay::CreateAVIPlay();
    ASSERT_EQ(player->Open(Clip("raw8.avi")), 1);
    EXPECT_EQ(player->Pause(), 0);
    player->Play();
    host_.Advance(300);
    EXPECT_EQ(player->Pause(), 1);
    EXPECT_TRUE(player->IsPaused());
    host_.Advance(10);
    EXPECT_EQ(listener_.log.back(), "MCI_MODE_STOP 525");
    // Going on from where it paused reaches the end.
    EXPECT_EQ(player->PlayFromHere(), 1);
    host_.Advance(1500);
    EXPECT_EQ(player->GetPlayback().GetFramesShown(), 12);
    EXPECT_FALSE(player->IsPlaying());
}

TEST_F(CAVIPlayTest, OpeningWhilePlayingStopsAndDoesNotPlay) {
    auto player = CAVIPlay::CreateAVIPlay();
    ASSERT_EQ(player->Open(Clip("raw8.avi")), 1);
    player->Play();
    host_.Advance(200);
    ASSERT_EQ(player->Open(Clip("video1.avi")), 1);
    EXPECT_FALSE(player->IsPlaying());
    host_.Advance(2000);
    EXPECT_EQ(player->GetPlayback().GetFramesShown(), 0);
    EXPECT_EQ(listener_.log.back(), "size");
    // The size notice centres the picture again, wherever it was put.
    player->SetWindowRect(XRect(0, 0, 64, 48));
    player->OnNotifySize();
    EXPECT_NE(player->GetWindowRect(), XRect(0, 0, 64, 48));
    EXPECT_EQ(player->GetWindowRect().Width(), 64);
}

TEST_F(CAVIPlayTest, AListenerMayDeleteThePlayerWhenItStops) {
    struct Closer : Listener {
        std::unique_ptr<CAVIPlay> *owner = nullptr;
        void OnModeChange(const std::string &name, int32_t mode) override {
            Listener::OnModeChange(name, mode);
            if (mode == 525) {
                owner->reset();
            }
        }
    } closer;
    auto player = CAVIPlay::CreateAVIPlay();
    closer.owner = &player;
    CAVIPlay::SetCallback(&closer);
    player->Open(Clip("raw8.avi"));
    player->Play();
    host_.Advance(2000);
    EXPECT_EQ(player, nullptr);
    CAVIPlay::SetCallback(&listener_);
}

// The movie library belongs to the open clips: a clip opened by the listener of one that is
// closing (the logo ends, a pane's movie starts) keeps it, and plays to its end.
TEST_F(CAVIPlayTest, AClipOpenedAsAnotherClosesPlaysToItsEnd) {
    struct Follower : Listener {
        std::unique_ptr<CAVIPlay> *first = nullptr;
        std::unique_ptr<CAVIPlay> second;
        void OnModeChange(const std::string &name, int32_t mode) override {
            Listener::OnModeChange(name, mode);
            if (mode == 525 && *first != nullptr) {
                second = CAVIPlay::CreateAVIPlay();
                second->Open(Clip("cinepak.avi"));
                first->reset();
                second->Play();
            }
        }
    } follower;
    auto player = CAVIPlay::CreateAVIPlay();
    follower.first = &player;
    CAVIPlay::SetCallback(&follower);
    ASSERT_EQ(player->Open(Clip("raw8.avi")), 1);
    player->Play();
    host_.Advance(2000);
    ASSERT_EQ(player, nullptr);
    ASSERT_NE(follower.second, nullptr);
    host_.Advance(2000);
    EXPECT_EQ(follower.second->GetPlayback().GetFramesShown(), 12);
    EXPECT_FALSE(follower.second->IsPlaying());
    EXPECT_EQ(std::count(follower.log.begin(), follower.log.end(), "MCI_MODE_STOP 525"), 2);
    CAVIPlay::SetCallback(&listener_);
}

// A QuickTime clip whose frames each claim eleven days (their times, added up, overflow 32 bits)
// plays its three frames, each held no longer than the bound, and ends within about its own
// length instead of holding the logo until a press.
TEST_F(CAVIPlayTest, AClipOfAbsurdFrameLengthsEndsWithinItsBound) {
    auto player = CAVIPlay::CreateAVIPlay();
    ASSERT_EQ(player->Open(Clip("slowframes.mov")), 1);
    ASSERT_EQ(player->Play(), 1);
    host_.Advance(3 * ZMoviePlayback::kMaxFrameHoldMs + 100);
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_EQ(player->GetPlayback().GetFramesShown(), 3);
    EXPECT_EQ(listener_.log.back(), "MCI_MODE_STOP 525");
}

// A clip that opens but whose first frame is refused (here a decoder's frame before the clip's
// start, and then no answer to the rewind of the play) does not play, and says why.
TEST_F(CAVIPlayTest, ARefusedFirstFrameSaysWhy) {
    const testsupport::TempDir folder;
    platform::SetMovieDecoderPatience(testsupport::kStandInPatienceMs);
    platform::SetMovieDecoderProgram(testsupport::WriteStandInDecoder(
        folder,
        testsupport::HelloAnswer() + testsupport::OpenAnswer(16, 8) +
            testsupport::FrameAnswer(16, 8, -5),
        "exec sleep 600"));
    auto player = CAVIPlay::CreateAVIPlay();
    EXPECT_EQ(player->Open(Clip("raw8.avi")), 1);
    EXPECT_EQ(player->Play(), 0);
    EXPECT_EQ(player->GetErrorText().rfind("the movie decoder ", 0), 0u) << player->GetErrorText();
    player.reset();
    platform::SetMovieDecoderProgram("");
    platform::SetMovieDecoderPatience(0);
}

// A clip whose decoding is slower than its frame rate (each frame 400 ms in coming, its frames
// 100 ms long) ends on time, with the frames not decoded by then passed over: its clock runs in
// step with the decoder's here, and nothing waits for what has not come.
TEST_F(CAVIPlayTest, AClipDecodedTooSlowlyEndsOnTimeWithFramesDropped) {
    const testsupport::TempDir folder;
    platform::SetMovieReadsAwait(false);
    platform::SetMovieDecoderProgram(
        testsupport::WriteLyingDecoder(folder, HARROW_MOVIE_STAND_IN, "late 400"));
    auto player = CAVIPlay::CreateAVIPlay();
    ASSERT_EQ(player->Open(Clip("raw8.avi")), 1);
    ASSERT_EQ(player->Play(), 1);
    const int32_t length = player->GetPlayback().GetLengthMs();
    ASSERT_EQ(length, 1200);
    int32_t played = 0;
    // Never more than the clip's length and the bound past it (a generous limit on the steps).
    while (player->IsPlaying() && played < 20000) {
        host_.Advance(10);
        played += 10;
        const timespec step{0, 10 * 1000 * 1000};
        nanosleep(&step, nullptr);
    }
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_LE(played, length + ZMoviePlayback::kMaxOverrunMs + 20);
    EXPECT_GT(player->GetPlayback().GetFramesShown(), 0);
    EXPECT_LT(player->GetPlayback().GetFramesShown(), 12);
    EXPECT_EQ(listener_.log.back(), "MCI_MODE_STOP 525");
    player.reset();
    platform::SetMovieDecoderProgram("");
}

} // namespace
