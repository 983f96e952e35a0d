#include "text/CTextBoxGroup.h"

#include "platform/Messages.h"
#include "tests/text/FakeTextBox.h"
#include "text/CTextLayerPane.h"

#include <gtest/gtest.h>

#include <memory>

using namespace textmodtest;

namespace {

// A group on a pane of its own, with the pane current, as a module's group is.
class CTextBoxGroupTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetCurrentPane(&pane_);
        ownGroup_ = std::make_unique<CTextBoxGroup>(nullptr, &pane_, 900012);
    }
    void TearDown() override {
        ownGroup_.reset();
        SetCurrentPane(nullptr);
    }

    std::unique_ptr<FakeTextBox> Box(const char *name, bool editable = true,
                                     int32_t tab = MTextBoxFocus::kTabMovesFocus) {
        auto box = std::make_unique<FakeTextBox>(name, &Group(), &log_, editable, tab);
        box->Join();
        return box;
    }
    MTextBoxFocus *Current() const { return ownGroup_->GetCurrentBox(); }
    CTextBoxGroup &Group() { return *ownGroup_; }

    CTextLayerPane pane_{nullptr, XRect(0, 0, 100, 100), 900012};
    std::unique_ptr<CTextBoxGroup> ownGroup_;
    std::vector<std::string> log_;
};

TEST_F(CTextBoxGroupTest, TabMovesOverTheEditableBoxesAndWraps) {
    auto a = Box("a");
    auto b = Box("b");
    auto c = Box("c");
    Group().Focus(b.get());
    log_.clear();
    // The Tab moves the focus and is left for the command chain as well.
    EXPECT_EQ(Group().HandleKeyDown(KeyDown(platform::VK_TAB)), 0);
    EXPECT_EQ(Current(), c.get());
    // c, made active, asks the group to focus it, which finds it current and stops.
    EXPECT_EQ(log_, (std::vector<std::string>{"c active", "b inactive", "c active"}));
    Group().Focus(a.get());
    Group().HandleKeyDown(KeyDown(platform::VK_TAB, true));
    EXPECT_EQ(Current(), c.get()) << "Shift+Tab from the first wraps to the last";
    Group().HandleKeyDown(KeyDown(platform::VK_TAB));
    EXPECT_EQ(Current(), a.get());
}

TEST_F(CTextBoxGroupTest, TabSkipsBoxesThatAreNotEditable) {
    auto a = Box("a");
    auto fixed = Box("fixed", false);
    auto c = Box("c");
    Group().Focus(a.get());
    Group().HandleKeyDown(KeyDown(platform::VK_TAB));
    EXPECT_EQ(Current(), c.get());

    // No other editable box: the focus stays.
    c.reset();
    EXPECT_EQ(Current(), a.get());
    log_.clear();
    Group().HandleKeyDown(KeyDown(platform::VK_TAB));
    EXPECT_EQ(Current(), a.get());
    EXPECT_TRUE(log_.empty());
}

TEST_F(CTextBoxGroupTest, ATabTypingBoxOrALoneBoxTakesTheTabItself) {
    auto typing = Box("typing", true, 1);
    auto other = Box("other");
    Group().Focus(typing.get());
    EXPECT_EQ(Group().HandleKeyDown(KeyDown(platform::VK_TAB)), 1);
    EXPECT_EQ(log_.back(), "typing key 9");
    EXPECT_EQ(Current(), typing.get());

    other.reset();
    auto lone = std::move(typing);
    log_.clear();
    EXPECT_EQ(Group().HandleKeyDown(KeyDown(platform::VK_TAB)), 1);
    EXPECT_EQ(log_, std::vector<std::string>{"typing key 9"});
}

TEST_F(CTextBoxGroupTest, ACurrentBoxThatLeavesHandsTheFocusOn) {
    auto a = Box("a");
    auto b = Box("b");
    auto fixed = Box("fixed", false);
    Group().Focus(b.get());
    b.reset();
    EXPECT_EQ(Current(), a.get()) << "after b, past the fixed box, wrapping";
    a.reset();
    EXPECT_EQ(Current(), nullptr);
    EXPECT_EQ(Group().HandleKeyDown(KeyDown('x')), 0) << "no current box";
    fixed.reset();
    EXPECT_EQ(Group().HandleKeyDown(KeyDown('x')), 0) << "an empty group";
}

TEST_F(CTextBoxGroupTest, ActivationPassesOnlyToTheCurrentBox) {
    auto a = Box("a");
    auto b = Box("b");
    log_.clear();
    EXPECT_TRUE(Group().IsActive());
    Group().Activate();
    EXPECT_TRUE(log_.empty()) << "already active";
    Group().Deactivate();
    Group().Deactivate();
    Group().Activate();
    EXPECT_EQ(log_, (std::vector<std::string>{"a deactivate", "a activate"}));

    // The group lets its boxes go when it dies.
    auto own = std::make_unique<CTextBoxGroup>(nullptr, &pane_, 900012);
    FakeTextBox joined("joined", own.get(), &log_);
    joined.Join();
    own.reset();
    EXPECT_EQ(pane_.GetActiveGroup(), &Group());
}

// A group leaves the pane it joined even when another pane is current by the time it dies, so
// that pane's keys and list never reach a dead group.
TEST_F(CTextBoxGroupTest, ADyingGroupLeavesThePaneItJoinedWhicheverPaneIsCurrent) {
    auto joined = std::make_unique<CTextBoxGroup>(nullptr, &pane_, 900012);
    FakeTextBox box("box", joined.get(), &log_);
    box.Join();
    ASSERT_EQ(pane_.GetActiveGroup(), joined.get());

    CTextLayerPane other(nullptr, XRect(0, 0, 100, 100), 900012);
    SetCurrentPane(&other);
    joined.reset();
    SetCurrentPane(&pane_);

    ASSERT_EQ(pane_.GetGroupCount(), 1);
    EXPECT_EQ(pane_.GetGroupAt(0), &Group());
    EXPECT_EQ(pane_.GetActiveGroup(), &Group());
    log_.clear();
    XEvent tab = KeyDown(platform::VK_TAB);
    EXPECT_EQ(pane_.HandleKeyDown(&tab), 0) << "the pane's own, empty group takes the Tab";
    EXPECT_TRUE(log_.empty());
}

// Whichever of a pane and a group dies first, the other is left with nothing pointing at it:
// a listed group, a group given with the layers (active, not listed) and one it replaced alike.
// Under the sanitizer build any visit to the dead one fails here.
TEST_F(CTextBoxGroupTest, PaneAndGroupForgetEachOtherInEitherOrder) {
    auto other = std::make_unique<CTextLayerPane>(nullptr, XRect(0, 0, 100, 100), 900012);
    SetCurrentPane(other.get());
    auto listed = std::make_unique<CTextBoxGroup>(nullptr, other.get(), 900012);
    SetCurrentPane(&pane_);
    auto replaced = std::make_unique<CTextBoxGroup>(nullptr, other.get(), 900012);
    auto given = std::make_unique<CTextBoxGroup>(nullptr, other.get(), 900012);
    other->SetTextLayers(nullptr, nullptr, nullptr, replaced.get());
    other->SetTextLayers(nullptr, nullptr, nullptr, given.get());
    other.reset();
    listed.reset();
    replaced.reset();

    CTextLayerPane layered(nullptr, XRect(0, 0, 100, 100), 900012);
    layered.SetTextLayers(nullptr, nullptr, nullptr, given.get());
    given.reset();
    ASSERT_EQ(layered.GetActiveGroup(), nullptr);
    XEvent tab = KeyDown(platform::VK_TAB);
    EXPECT_EQ(layered.HandleKeyDown(&tab), 0);
}

} // namespace
