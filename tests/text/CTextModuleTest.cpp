#include "text/CTextModule.h"

#include "framework/display/XBackgroundLayer.h"
#include "framework/display/XStaticLayer.h"

#include "tests/text/FakeTextBox.h"
#include "tests/text/TextModuleTestSupport.h"
#include "text/CTextBoxGroup.h"
#include "text/CTextSpriteAnimation.h"

#include <memory>

using namespace textmodtest;

namespace {

class CTextModuleTest : public TextModuleScene {};

TEST_F(CTextModuleTest, OpensInOrderAndClosesWithTheCurrentPaneCleared) {
    TestTextModule *module = OpenModule();
    ASSERT_TRUE(module->IsOpen());
    EXPECT_EQ(log_, (std::vector<std::string>{"pane, current", "layers", "module target",
                                              "layers told, fonts, group active", "pane target",
                                              "palette copied"}));
    CTextLayerPane *pane = Pane();
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(module->GetTextPane(), pane);
    EXPECT_EQ(XCmdTarget::GetCurrentTarget(), pane);
    EXPECT_EQ(pane->GetDefaultFontId(), kDefaultFont);
    ASSERT_NE(pane->GetFontList(), nullptr);
    EXPECT_EQ(GetCurrentPaneFontList(), pane->GetFontList());
    EXPECT_EQ(CTextFontList::GetCurrent(), pane->GetFontList());
    EXPECT_EQ(pane->GetActiveGroup(), module->GetFocusGroup());
    EXPECT_EQ(pane->GetGroupCount(), 1);
    EXPECT_EQ(pane->GetTextAnimationLayer(), module->GetAnimationLayer());
    EXPECT_EQ(pane->GetStaticLayer(), module->GetLayers().staticLayer);
    EXPECT_EQ(pane->GetBackgroundLayer(), module->GetLayers().background);
    EXPECT_EQ(module->GetFocusGroup()->GetOwnerPane(), pane);
    EXPECT_TRUE(module->GetFocusGroup()->IsActive());
    EXPECT_EQ(pane->GetTextAnimationLayer()->GetBelow(), module->GetLayers().staticLayer);

    app_.Finish();
    EXPECT_EQ(log_.back(), "stop");
    EXPECT_EQ(GetCurrentPane(), nullptr);
    EXPECT_EQ(GetCurrentPaneFontList(), nullptr);
    EXPECT_EQ(CTextFontList::GetCurrent(), nullptr);
}

TEST_F(CTextModuleTest, NearestPaletteIndexSearchesTheOpenModulesColours) {
    EXPECT_EQ(FindNearestPaletteIndex(0, 0, 250, 0, 256), 0) << "before any module";
    OpenModule();
    EXPECT_EQ(GetModulePaletteColor(40), XRGBColor(0, 0, 250));
    EXPECT_EQ(FindNearestPaletteIndex(0, 0, 250, 0, 256), 40);
    EXPECT_EQ(FindNearestPaletteIndex(XRGBColor(0, 0, 240), 0, 256), 40);
    // 20 and 30 hold the same colour: the exact match stops at the first, and of two entries
    // at the same distance the lower index wins.
    EXPECT_EQ(FindNearestPaletteIndex(200, 0, 0, 0, 256), 20);
    EXPECT_EQ(FindNearestPaletteIndex(199, 1, 1, 0, 256), 20);
    EXPECT_EQ(FindNearestPaletteIndex(199, 1, 1, 21, 100), 30);
    // An empty range gives 0, not its first index; a range is cut to the 256 entries.
    EXPECT_EQ(FindNearestPaletteIndex(200, 0, 0, 30, 0), 0);
    EXPECT_EQ(FindNearestPaletteIndex(255, 255, 255, 250, 1000), 255);
    EXPECT_EQ(FindNearestPaletteIndex(0, 0, 250, 300, 10), 0);
    EXPECT_EQ(FindNearestPaletteIndex(0, 0, 250, -5, 50), 40);
}

TEST_F(CTextModuleTest, GroupsActivateInTurnAndTheLastActivatedTakesOver) {
    TestTextModule *module = OpenModule();
    CTextLayerPane *pane = Pane();
    CTextBoxGroup *first = module->GetFocusGroup();
    std::vector<std::string> boxLog;
    FakeTextBox a("a", first, &boxLog);
    a.Join();

    auto second = std::make_unique<CTextBoxGroup>(pane->GetTextAnimationLayer(), pane, 7);
    FakeTextBox b("b", second.get(), &boxLog);
    b.Join();
    EXPECT_EQ(pane->GetActiveGroup(), second.get());
    EXPECT_EQ(pane->IndexOfGroup(first), 0);
    EXPECT_EQ(pane->IndexOfGroup(second.get()), 1);
    EXPECT_FALSE(first->IsActive());

    boxLog.clear();
    EXPECT_EQ(pane->SetActiveGroup(second.get()), 1);
    EXPECT_TRUE(boxLog.empty()) << "the active group is not activated again";
    EXPECT_EQ(pane->SetActiveGroup(nullptr), 0);

    EXPECT_EQ(pane->SetActiveGroup(first), 1);
    EXPECT_EQ(boxLog, (std::vector<std::string>{"b deactivate", "a activate"}));
    EXPECT_EQ(pane->IndexOfGroup(first), 1) << "moved to the end";

    // Removing the active group hands over to the last one left, without activating it.
    boxLog.clear();
    EXPECT_EQ(pane->RemoveGroup(first), 1);
    EXPECT_EQ(pane->GetActiveGroup(), second.get());
    EXPECT_FALSE(second->IsActive());
    EXPECT_TRUE(boxLog.empty());
    EXPECT_EQ(pane->RemoveGroup(first), 0);
    EXPECT_EQ(pane->RemoveGroup(nullptr), 0);

    // Destroying the active group leaves the most recently activated other one.
    pane->SetActiveGroup(first);
    EXPECT_EQ(pane->GetGroupCount(), 2);
    pane->SetActiveGroup(second.get());
    second.reset();
    EXPECT_EQ(pane->GetActiveGroup(), first);
    EXPECT_EQ(pane->GetGroupCount(), 1);
    EXPECT_EQ(pane->IndexOfGroup(first), 0);
}

TEST_F(CTextModuleTest, KeysGoToTheActiveGroupElseUpTheChain) {
    TestTextModule *module = OpenModule();
    CTextLayerPane *pane = Pane();
    std::vector<std::string> boxLog;
    FakeTextBox box("box", module->GetFocusGroup(), &boxLog);
    box.Join();
    XEvent key = KeyDown('A');
    EXPECT_EQ(pane->ProcessKeyDown(&key), 1);
    EXPECT_EQ(boxLog.back(), "box key 65");

    // Without an active group the pane leaves the key alone and it climbs to the module.
    pane->RemoveGroup(module->GetFocusGroup());
    ASSERT_EQ(pane->GetActiveGroup(), nullptr);
    boxLog.clear();
    EXPECT_EQ(pane->HandleKeyDown(&key), 0);
    pane->ProcessKeyDown(&key);
    EXPECT_TRUE(boxLog.empty());
    EXPECT_EQ(module->keysSeen, 1);
}

TEST_F(CTextModuleTest, APaneThatDiesWhileCurrentIsNoLongerCurrent) {
    {
        CTextLayerPane pane(nullptr, kPaneBounds, kDefaultFont);
        SetCurrentPane(&pane);
        EXPECT_EQ(GetCurrentPane(), &pane);
        EXPECT_EQ(GetCurrentPaneFontList(), nullptr) << "a pane without fonts";
        // A group made with no text layer and a pane without groups does nothing wrong.
        CTextBoxGroup group(nullptr, &pane, kDefaultFont);
        EXPECT_EQ(pane.GetActiveGroup(), &group);
        XEvent key = KeyDown('A');
        EXPECT_EQ(pane.HandleKeyDown(&key), 0);
    }
    EXPECT_EQ(GetCurrentPane(), nullptr);
    EXPECT_EQ(GetCurrentPaneFontList(), nullptr);
    // A text sprite made with no current pane joins no layer; a creator that makes no map
    // leaves it empty and never hit.
    CTextSpriteAnimation orphan(XPoint(0, 0), -1, new PixelMapCreator(), 1, 0);
    EXPECT_EQ(orphan.GetLayer(), nullptr);
    EXPECT_EQ(orphan.GetSpriteSize(), XPoint(0, 0));
    EXPECT_FALSE(orphan.HitTest(XPoint(0, 0)));
}

} // namespace
