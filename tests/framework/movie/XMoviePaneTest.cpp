#include "framework/movie/XMoviePane.h"

#include "framework/core/XInHandleStream.h"
#include "framework/core/XOutHandleStream.h"
#include "framework/display/XTopPane.h"
#include "framework/movie/XPaneMovie.h"

#include "tests/framework/movie/MovieTestSupport.h"

#include <gtest/gtest.h>

namespace {

using movietest::Clip;

class XMoviePaneTest : public movietest::MovieFixture {
protected:
    XTopPane top_{MakeFourCharCode("TopP"), &window_, {0, 0, 640, 480}};
};

// An auto movie pane starts hidden, shows while its movie plays and hides when it stops.
TEST_F(XMoviePaneTest, AutoPaneShowsAndHidesWithItsMovie) {
    auto *pane = new XAutoMoviePane(1, &top_, {40, 30, 140, 110});
    EXPECT_FALSE(pane->IsVisible());
    pane->SetMovie(new XPaneMovie(XString(Clip("cinepak.avi").c_str()), pane, 0));
    // The movie opens at the pane's place in the window, with the pane's size.
    auto *player = dynamic_cast<CMciAvi *>(pane->GetMovie()->GetPlayer());
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->GetParent(), &window_);
    EXPECT_EQ(player->GetPlayback().GetDestination(), XRect(40, 30, 140, 110));

    pane->Play();
    EXPECT_TRUE(pane->IsVisible());
    EXPECT_EQ(pane->IsPlaying(), 1);
    host_.Advance(1500);
    EXPECT_EQ(pane->IsPlaying(), 0);
    EXPECT_FALSE(pane->IsVisible());
    EXPECT_EQ(player->GetPlayback().GetFramesShown(), 12);
    // Played again, it starts over.
    pane->Play();
    EXPECT_TRUE(pane->IsVisible());
    pane->Stop();
    EXPECT_FALSE(pane->IsVisible());
}

TEST_F(XMoviePaneTest, PaneWithoutAMovieDoesNothing) {
    auto *pane = new XMoviePane(1, &top_, {0, 0, 10, 10});
    pane->Play();
    pane->Rewind();
    pane->Stop();
    EXPECT_EQ(pane->IsPlaying(), 0);
    EXPECT_TRUE(device_.activations.empty());
}

TEST_F(XMoviePaneTest, MovingThePaneMovesThePlayingMovie) {
    auto *pane = new XMoviePane(1, &top_, {10, 10, 74, 58});
    pane->SetMovie(new XPaneMovie(XString(Clip("raw8.avi").c_str()), pane, 0));
    pane->Play();
    pane->SetBounds({200, 100, 264, 148}, true);
    auto *player = dynamic_cast<CMciAvi *>(pane->GetMovie()->GetPlayer());
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->GetPlayback().GetDestination(), XRect(200, 100, 264, 148));
    // Rewind while playing does nothing; stopped, it goes back to the first frame.
    host_.Advance(500);
    pane->Rewind();
    EXPECT_EQ(pane->IsPlaying(), 1);
    EXPECT_GT(player->GetPlayback().GetFramesShown(), 0);
    pane->Stop();
    pane->Rewind();
    EXPECT_EQ(player->GetPlayback().GetFramesShown(), 0);
}

TEST_F(XMoviePaneTest, StyleBitZeroGivesThePaneTheMoviesSize) {
    auto *pane = new XMoviePane(1, &top_, {5, 5, 300, 300});
    pane->SetMovie(new XPaneMovie(XString(Clip("raw8.avi").c_str()), pane, 0));
    EXPECT_EQ(pane->GetBounds(), XRect(5, 5, 300, 300));
    // A zero-sized pane shows the clip at its own size, and style bit 0 sizes the pane to it.
    auto *fitted = new XMoviePane(2, &top_, {5, 5, 5, 5});
    fitted->SetMovie(new XPaneMovie(XString(Clip("raw8.avi").c_str()), fitted, 1));
    EXPECT_EQ(fitted->GetBounds(), XRect(5, 5, 69, 53));
    // A new movie replaces (and deletes) the old one.
    fitted->SetMovie(nullptr);
    EXPECT_EQ(fitted->GetMovie(), nullptr);
    EXPECT_EQ(GetRegisteredMovieCount(&window_), 1);
}

TEST_F(XMoviePaneTest, PanesComeBackFromStreamsUnderTheirCodes) {
    XMoviePane::InstallStockClasses();
    XReanimator::Get().RegisterStandardClasses();
    XMoviePane plain(3, nullptr, {1, 2, 30, 40});
    XAutoMoviePane automatic(4, nullptr, {5, 6, 70, 80});
    automatic.Show();
    XOutHandleStream out;
    XReanimator::Get().WriteObject(out, plain);
    XReanimator::Get().WriteObject(out, automatic);
    XInHandleStream in(out.GetHandle());
    auto first = XReanimator::Get().ReadObject(in);
    auto second = XReanimator::Get().ReadObject(in);
    auto *plainBack = dynamic_cast<XMoviePane *>(first.get());
    auto *autoBack = dynamic_cast<XAutoMoviePane *>(second.get());
    ASSERT_NE(plainBack, nullptr);
    ASSERT_NE(autoBack, nullptr);
    EXPECT_EQ(plainBack->GetClassCode(), MakeFourCharCode("MovP"));
    EXPECT_EQ(autoBack->GetClassCode(), MakeFourCharCode("AMov"));
    EXPECT_EQ(plainBack->GetBounds(), XRect(1, 2, 30, 40));
    // Read from a stream, the auto pane keeps the stream's visibility and has no movie.
    EXPECT_TRUE(autoBack->IsVisible());
    EXPECT_EQ(autoBack->GetMovie(), nullptr);
}

} // namespace
