// The logo dialog's endings: its default keys, a press on the movie, and a clip that cannot
// play; while it runs the game sees none of the input.

#include "shell/CDlgSplashAVI.h"
#include "framework/movie/MovieRegistry.h"
#include "platform/Messages.h"
#include "platform/qt/QtHost.h"
#include "shell/CWApp.h"
#include "shell/CWMainFrame.h"
#include "tests/support/QtTestApp.h"

#include <gtest/gtest.h>

#include <string>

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
    // Plays the clip with the messages queued before it starts.
    int Play(const char *clip, const std::vector<platform::HostMessage> &input) {
        for (const platform::HostMessage &m : input) {
            host_.PostMessage(m.message, m.wParam, m.lParam);
        }
        CDlgSplashAVI dialog(frame_.get());
        dialog.SetFile(std::string(HARROW_TEST_MOVIES).append("/").append(clip));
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

} // namespace
