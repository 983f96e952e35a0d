/*
 * Walks a WizardFlow through its pages and checks the path taken, the callbacks made, a refused
 * Next and the range of pages it can jump to. The flow holds no pages itself: it calls the ones it
 * is given, and the fake set here logs those calls in order. Next and Back take the school setting
 * on each call, so a walk passes the same value both ways to retrace its path.
 */
#include "companions/register/WizardFlow.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Pages that record what the flow asks of them; page `refuse` refuses Next.
class RecordingPages : public WizardFlow::Pages {
public:
    int OnWizardNext(int page) override {
        calls.push_back("next" + std::to_string(page));
        return page == refuse ? -1 : 0;
    }
    void OnWizardBack(int page) override { calls.push_back("back" + std::to_string(page)); }
    void OnInitDialog(int page) override { calls.push_back("init" + std::to_string(page)); }
    void OnSetActive(int) override {}

    int refuse = 0;
    std::vector<std::string> calls;
};

// `passed` holds the pages gone through without being shown. A page can be in neither list: with
// schoolUse 0 that is page 8.
struct PathCase {
    int schoolUse;
    std::vector<int> forward;
    std::vector<int> passed;
};

TEST(WizardFlowTest, EachPathRunsForwardsAndBackAsTheTableSays) {
    const PathCase cases[] = {
        {0, {1, 2, 4, 5, 6, 7, 10, 11}, {3, 9}},
        {1, {1, 3, 5, 6, 8, 9, 10, 11}, {2, 4, 7}},
    };
    for (const PathCase &c : cases) {
        RecordingPages pages;
        WizardFlow flow(pages);
        ASSERT_EQ(flow.GoToPage(1), 1);
        std::vector<int> shown{flow.Current()};
        while (flow.Current() != 11) {
            // A return of 0 means the wizard stayed where it was; the assert leaves the test then,
            // as the loop would otherwise not end.
            ASSERT_NE(flow.Next(c.schoolUse), 0);
            shown.push_back(flow.Current());
        }
        EXPECT_EQ(shown, c.forward) << "school " << c.schoolUse;
        EXPECT_EQ(flow.Passed(), c.passed);
        EXPECT_EQ(flow.Next(c.schoolUse), -1) << "Finish on page 11";
        EXPECT_EQ(flow.Current(), 11);

        std::vector<int> back{flow.Current()};
        while (flow.Back(c.schoolUse) != 0) {
            back.push_back(flow.Current());
        }
        EXPECT_EQ(back, std::vector<int>(c.forward.rbegin(), c.forward.rend()));
    }
}

TEST(WizardFlowTest, ViaPagesAreInitialisedOnceAndNeverAskedToCollect) {
    RecordingPages pages;
    WizardFlow flow(pages);
    flow.GoToPage(1);
    flow.Next(1); // school: page 2 passed on the way to 3
    EXPECT_EQ(flow.Current(), 3);
    EXPECT_TRUE(flow.IsInitialised(2));
    flow.Back(1); // back to 1, via 2 again
    EXPECT_EQ(flow.Current(), 1);
    // Page 2 gives init2 but no next2 or back2, and the way back initialises nothing again.
    const std::vector<std::string> expected{"init1", "next1", "init2", "init3", "back3"};
    EXPECT_EQ(pages.calls, expected);
    EXPECT_FALSE(flow.IsInitialised(4));

    flow.Reset();
    EXPECT_EQ(flow.Current(), 0);
    EXPECT_FALSE(flow.IsInitialised(1));
}

TEST(WizardFlowTest, ARefusingPageKeepsTheWizardAndPassesNothing) {
    RecordingPages pages;
    pages.refuse = 2;
    WizardFlow flow(pages);
    flow.GoToPage(1);
    flow.Next(0);
    EXPECT_EQ(flow.Next(0), 0);
    EXPECT_EQ(flow.Current(), 2);
    // Page 3 lies on the way from 2 to 4, so this shows that the refusal comes before any via page
    // is set up.
    EXPECT_FALSE(flow.IsInitialised(3));
}

TEST(WizardFlowTest, GoToPageTakesOnlyPagesOneToEleven) {
    RecordingPages pages;
    WizardFlow flow(pages);
    EXPECT_EQ(flow.GoToPage(0), 0);
    EXPECT_EQ(flow.GoToPage(12), 0);
    EXPECT_EQ(flow.Current(), 0);
    EXPECT_TRUE(pages.calls.empty());
    EXPECT_EQ(flow.GoToPage(11), 1);
    // Back does not need a visited page to return to: page 10 was not shown in this flow.
    EXPECT_EQ(flow.Back(0), 10);
}

} // namespace
