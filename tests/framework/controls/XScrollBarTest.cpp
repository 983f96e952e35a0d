/*
 * Checks a vertical scroll bar built from two arrows and a slider: how it lays them out, how
 * commands, mouse presses and time change its value, and how it is streamed. A command or a press
 * ends as a change of the bar's value, and the bar reports that change to the message log as a
 * code and a value. The tests build the bar through one fixture helper, so the expected numbers
 * follow from its fixed size, range and page. Presses use window coordinates, while the rectangles
 * of the parts are relative to the bar or the slider.
 */
#include "framework/controls/XRepeaterButton.h"
#include "framework/controls/XScrollBarSlider.h"
#include "framework/controls/XWinScrollBar.h"
#include "framework/core/XException.h"
#include "framework/core/XInHandleStream.h"
#include "framework/core/XOutHandleStream.h"
#include "tests/framework/controls/RangedControlTestSupport.h"

namespace {

using namespace rangedtest;

// The page commands move by the page size less one, so a page of 4 items moves 3 and one item
// stays in view; the line commands move by 1.
constexpr int32_t kPageDown = static_cast<int32_t>(MakeFourCharCode("PgDn"));
constexpr int32_t kPageUp = static_cast<int32_t>(MakeFourCharCode("PgUp"));
constexpr int32_t kLineUp = static_cast<int32_t>(MakeFourCharCode("ScUp"));
constexpr int32_t kLineDown = static_cast<int32_t>(MakeFourCharCode("ScDn"));

class XScrollBarTest : public RangedScene {
protected:
    // A vertical Windows-look bar given a 20-pixel-wide rectangle, scrolling 10 items 4 at a time.
    XWinScrollBar *MakeBar() {
        // Of the 20 pixels offered the bar keeps 18, a 16-pixel arrow and one pixel on either
        // side, and gives up the rest at its left edge.
        auto *bar = new XWinScrollBar(MakeFourCharCode("SCRL"), panel_, XRect(60, 0, 80, 60), true);
        bar->Build();
        // The highest value is the last top item that still fills a page: 10 items less 4 shown
        // gives 6.
        bar->SetRange(0, 6, true);
        bar->SetTotal(10);
        bar->SetPageSize(4);
        // The log is attached last, so setting the range, total and page size cannot leave
        // messages in it.
        bar->AddListener(&log_);
        return bar;
    }
    // Reduces the log to code and value pairs, so that a test can compare order, count and content
    // in one expectation.
    std::vector<std::pair<int32_t, int32_t>> Messages() const {
        std::vector<std::pair<int32_t, int32_t>> out;
        for (const SScrollBarMesg &m : log_.messages) {
            out.emplace_back(m.code, m.value);
        }
        return out;
    }
    MessageLog log_;
};

TEST_F(XScrollBarTest, BuildFitsTheBarToItsArrowsAndLaysOutTheParts) {
    auto *bar = MakeBar();
    EXPECT_EQ(bar->GetBounds(), XRect(62, 0, 80, 60));
    EXPECT_EQ(bar->GetBackArrow()->GetBounds(), XRect(1, 1, 17, 17));
    EXPECT_EQ(bar->GetForwardArrow()->GetBounds(), XRect(1, 43, 17, 59));
    XScrollBarSlider *slider = bar->GetSlider();
    // The slider takes what the arrows leave between them, from 17 to 43, which is the 26-pixel
    // track.
    EXPECT_EQ(slider->GetBounds(), XRect(1, 17, 17, 43));
    // The thumb shows 4 of 10 of the 26-pixel track.
    EXPECT_EQ(slider->GetThumbRect(), XRect(0, 0, 16, 10));
    // One item of ten would give 26 * 1 / 10, about 2 pixels, so the minimum of 8 applies.
    bar->SetPageSize(1);
    EXPECT_EQ(slider->GetThumbRect().Height(), 8); // never shorter
    bar->SetPageSize(10);
    EXPECT_EQ(slider->GetThumbRect().Height(), 26); // the whole slider
}

TEST_F(XScrollBarTest, PageCommandsMoveByAPageLessOneAndBroadcastOnlyChanges) {
    auto *bar = MakeBar();
    // The value starts at 0, so moving up changes nothing and nothing is logged.
    bar->ProcessCommand(kLineUp, nullptr);
    bar->ProcessCommand(kPageUp, nullptr);
    EXPECT_TRUE(log_.messages.empty());
    // The value goes 0, 3, 6; the third page down and the line down find it already at the maximum
    // and stay silent, and the line up then gives 5.
    bar->ProcessCommand(kPageDown, nullptr);
    bar->ProcessCommand(kPageDown, nullptr);
    bar->ProcessCommand(kPageDown, nullptr);
    bar->ProcessCommand(kLineDown, nullptr);
    bar->ProcessCommand(kLineUp, nullptr);
    EXPECT_EQ(Messages(), (std::vector<std::pair<int32_t, int32_t>>{{3, 3}, {3, 6}, {0, 5}}));
    EXPECT_EQ(log_.messages[0].bar, bar);
    EXPECT_EQ(bar->GetSlider()->GetValue(), 5);
}

TEST_F(XScrollBarTest, EmptyRangeDisablesThePartsAndIgnoresCommands) {
    auto *bar = MakeBar();
    // With minimum and maximum equal there is nothing to scroll, and the bar disables itself
    // together with its parts.
    bar->SetRange(0, 0, true);
    EXPECT_EQ(bar->IsEnabled(), 0);
    EXPECT_EQ(bar->GetBackArrow()->IsEnabled(), 0);
    EXPECT_EQ(bar->GetSlider()->IsEnabled(), 0);
    bar->ProcessCommand(kLineDown, nullptr);
    // This point lies on the forward arrow, at (9, 50) in the bar, so the mouse path is tried as
    // well as the command.
    Down({71, 50});
    Up({71, 50});
    EXPECT_TRUE(log_.messages.empty());
}

TEST_F(XScrollBarTest, ArrowsAndTrackPressesReachTheBarByMouse) {
    auto *bar = MakeBar();
    Down({70, 50}); // forward arrow
    Up({70, 50});
    EXPECT_EQ(Messages(), (std::vector<std::pair<int32_t, int32_t>>{{1, 1}}));
    Click({70, 10}); // back arrow
    EXPECT_EQ(bar->GetValue(), 0);
    // Empties the log so that the paging messages below are counted from zero.
    log_.messages.clear();

    // Held on the track below the thumb: a page at once, the next after 450 ms, then it stops
    // when the thumb has passed the pointer.
    const XPoint track(70, 37); // slider y 20
    Down(track);
    EXPECT_EQ(Messages(), (std::vector<std::pair<int32_t, int32_t>>{{3, 3}}));
    EXPECT_TRUE(bar->GetSlider()->IsPaging());
    // 440 ms is just short of the second page, and the 10 ms that follow complete the 450.
    HoldAt(track, 440);
    EXPECT_EQ(log_.messages.size(), 1u);
    HoldAt(track, 10);
    EXPECT_EQ(Messages(), (std::vector<std::pair<int32_t, int32_t>>{{3, 3}, {3, 6}}));
    // At value 6 the 10-pixel thumb covers slider y 16 to 26 and so the pointer at 20; at value 3
    // it ended near 18, which is why the second page was still due.
    HoldAt(track, 300);
    EXPECT_EQ(log_.messages.size(), 2u);
    Up(track);
    EXPECT_FALSE(bar->GetSlider()->IsPaging());
}

TEST_F(XScrollBarTest, DraggingTheThumbBroadcastsEachChange) {
    auto *bar = MakeBar();
    Down({70, 20}); // on the thumb at slider y 3
    // The thumb can travel 26 - 10 = 16 pixels over 6 values, so a move of 8 pixels is worth 3.
    Move({70, 28});
    EXPECT_EQ(bar->GetValue(), 3);
    Up({70, 28});
    // Stops the test on an empty log, because back() below needs at least one message.
    ASSERT_FALSE(log_.messages.empty());
    for (const SScrollBarMesg &m : log_.messages) {
        EXPECT_EQ(m.code, XScrollBar::kThumb);
    }
    EXPECT_EQ(log_.messages.back().value, 3);
}

TEST_F(XScrollBarTest, StreamedBarKeepsItsPartsAndRefusesAHalfBuiltOne) {
    XScrollBar::InstallStockClasses();
    XRepeaterButton::InstallStockClasses();
    XReanimator::Get().RegisterStandardClasses();
    auto *bar = MakeBar();
    // A value other than the minimum shows that the position itself travels through the stream.
    bar->SetValue(2, false);

    XOutHandleStream out;
    XReanimator::Get().WriteObject(out, *bar);
    {
        XInHandleStream in(out.GetHandle());
        auto object = XReanimator::Get().ReadObject(in);
        auto *back = dynamic_cast<XWinScrollBar *>(object.get());
        ASSERT_NE(back, nullptr);
        EXPECT_TRUE(back->IsBuilt());
        // The three children are the two arrows and the slider; they come back from the stream
        // without another call to Build.
        EXPECT_EQ(back->GetChildCount(), 3);
        ASSERT_NE(back->GetSlider(), nullptr);
        EXPECT_EQ(back->GetSlider()->GetValue(), 2);
        EXPECT_EQ(back->GetSlider()->GetDelay(), 300);
        EXPECT_EQ(back->GetValue(), 2);
    }

    // Without its slider the bar can still be written; it is reading the record back that must
    // throw.
    delete bar->GetSlider();
    XOutHandleStream broken;
    XReanimator::Get().WriteObject(broken, *bar);
    XInHandleStream in(broken.GetHandle());
    EXPECT_THROW(XReanimator::Get().ReadObject(in), XDomainException);
}

} // namespace
