/*
 * Runs the tool-tip helpers against a real CToolTipManager and reads the results back through its
 * record count and its per-target lookup. Two targets share one manager, so a change to the
 * button's records can be told from damage to the other's. The second test passes a null manager
 * or a null target to each helper and expects the count to stay at zero.
 */
#include "game/FWToolTips.h"

#include "framework/display/XAnimation.h"
#include "text/CToolTipManager.h"

#include <gtest/gtest.h>

namespace {

// A tip target that draws nothing.
class Target : public XAnimation {
public:
    Target() : XAnimation(nullptr) {}
    void Draw(XDrawer &, const XRect &) override {}
    void GetBounds(XRect &bounds) const override { bounds = XRect(0, 0, 10, 10); }
};

// The two ids need only differ: the text id read back then shows which of two adds for the same
// target won.
constexpr int32_t kFly = 1;
constexpr int32_t kFlying = 2;

TEST(FWToolTipsTest, AddingReplacesTheRecordsAndRemovingTakesThemAll) {
    CToolTipManager tips(900009, 1, 2, 1);
    Target button;
    Target other;
    FWToolTips::AddToolTip(&tips, &other, kFly);

    // Laid out again and again, the button keeps one record, with the latest text.
    FWToolTips::AddToolTip(&tips, &button, kFly);
    FWToolTips::AddToolTip(&tips, &button, kFlying);
    EXPECT_EQ(tips.GetTipCount(), 2);
    ASSERT_NE(tips.GetTipOf(&button), nullptr);
    EXPECT_EQ(tips.GetTipOf(&button)->textId, kFlying);

    FWToolTips::EnableToolTip(&tips, &button, false);
    EXPECT_EQ(tips.GetTipOf(&button)->enabled, 0);
    FWToolTips::EnableToolTip(&tips, &button, true);
    EXPECT_EQ(tips.GetTipOf(&button)->enabled, 1);

    // Records made straight on the manager go too.
    tips.AddTip(&button, kFly, 0);
    // The closing count of 1 leaves room for the other target's record alone, so a button record
    // that outlived this call would fail it, however it was added.
    FWToolTips::RemoveToolTip(&tips, &button);
    EXPECT_EQ(tips.GetTipOf(&button), nullptr);
    EXPECT_EQ(tips.GetTipCount(), 1) << "the other target keeps its tip";
}

TEST(FWToolTipsTest, WithoutAManagerOrATargetNothingHappens) {
    CToolTipManager tips(900009, 1, 2, 1);
    Target button;
    FWToolTips::AddToolTip(nullptr, &button, kFly);
    FWToolTips::EnableToolTip(nullptr, &button, false);
    FWToolTips::RemoveToolTip(nullptr, &button);
    FWToolTips::AddToolTip(&tips, nullptr, kFly);
    FWToolTips::EnableToolTip(&tips, nullptr, false);
    FWToolTips::RemoveToolTip(&tips, nullptr);
    EXPECT_EQ(tips.GetTipCount(), 0);
}

} // namespace
