#include "text/CTextBoxGroup.h"

#include "tests/text/FakeTextBox.h"
#include "text/CTextLayerPane.h"

#include <gtest/gtest.h>

#include <memory>

using namespace textmodtest;

namespace {

constexpr uint32_t kTab = 9;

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
    EXPECT_EQ(Group().HandleKeyDown(KeyDown(kTab)), 0);
    EXPECT_EQ(Current(), c.get());
    // c, made active, asks the group to focus it, which finds it current and stops.
    EXPECT_EQ(log_, (std::vector<std::string>{"c active", "b inactive", "c active"}));
    Group().Focus(a.get());
    Group().HandleKeyDown(KeyDown(kTab, true));
    EXPECT_EQ(Current(), c.get()) << "Shift+Tab from the first wraps to the last";
    Group().HandleKeyDown(KeyDown(kTab));
    EXPECT_EQ(Current(), a.get());
}

TEST_F(CTextBoxGroupTest, TabSkipsBoxesThatAreNotEditable) {
    auto a = Box("a");
    auto fixed = Box("fixed", false);
    auto c = Box("c");
    Group().Focus(a.get());
    Group().HandleKeyDown(KeyDown(kTab));
    EXPECT_EQ(Current(), c.get());

    // No other editable box: the focus stays.
    c.reset();
    EXPECT_EQ(Current(), a.get());
    log_.clear();
    Group().HandleKeyDown(KeyDown(kTab));
    EXPECT_EQ(Current(), a.get());
    EXPECT_TRUE(log_.empty());
}

TEST_F(CTextBoxGroupTest, ATabTypingBoxOrALoneBoxTakesTheTabItself) {
    auto typing = Box("typing", true, 1);
    auto other = Box("other");
    Group().Focus(typing.get());
    EXPECT_EQ(Group().HandleKeyDown(KeyDown(kTab)), 1);
    EXPECT_EQ(log_.back(), "typing key 9");
    EXPECT_EQ(Current(), typing.get());

    other.reset();
    auto lone = std::move(typing);
    log_.clear();
    EXPECT_EQ(Group().HandleKeyDown(KeyDown(kTab)), 1);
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

} // namespace
