#include "framework/display/XAnimDialog.h"

#include "framework/controls/XADButton.h"
#include "framework/controls/XADCheckbox.h"
#include "framework/controls/XADRadio.h"
#include "framework/controls/XImageGroup.h"
#include "framework/core/XPostedCallback.h"
#include "framework/display/XTracker.h"
#include "platform/Exceptions.h"
#include "tests/framework/controls/ControlTestSupport.h"

#include <string>
#include <vector>

namespace {

using namespace controltest;
using pixeltest::PixelAt;

constexpr int32_t kFaceId = 400; // 40 x 30 of 90, its top-left 4 x 4 transparent
constexpr int32_t kApply = static_cast<int32_t>(MakeFourCharCode("Aply"));

// A dialog that takes keys, tells when it dies, and can fail to open.
class TestDialog : public XAnimDialog {
public:
    TestDialog(XAnimationLayer *layer, XPoint at, bool modal, bool *deleted,
               XCmdTarget *next = nullptr)
        : XAnimDialog(kFaceId, layer, next, at, modal), deleted_(deleted) {}
    ~TestDialog() override {
        if (deleted_ != nullptr) {
            *deleted_ = true;
        }
    }
    int CanBeTarget() override { return 1; }
    void OnOpen() override {
        if (failOpen) {
            throw CUserException("The dialog cannot open.");
        }
    }
    void OnClose() override { throw CUserException("Dropped by Close."); }
    bool failOpen = false;

private:
    bool *deleted_;
};

// The end of a command chain: logs what reaches it.
class ChainEnd : public XCmdTarget {
public:
    int HandleCommand(int32_t command, XCmdTarget *) override {
        commands.push_back(command);
        return 1;
    }
    std::vector<int32_t> commands;
};

class XAnimDialogTest : public ControlScene {
protected:
    void SetUp() override {
        ControlScene::SetUp();
        PutImage(kFaceId, 40, 30, [](int32_t x, int32_t y) { return x < 4 && y < 4 ? 0 : 90; });
    }
    void TearDown() override {
        RunPostedCallbacks();
        XCmdTarget::SwitchTarget(nullptr);
        ControlScene::TearDown();
    }
    XEvent KeyCode(uint32_t key) {
        XEvent event;
        event.message = platform::WM_KEYDOWN;
        event.wParam = key;
        return event;
    }

    std::vector<std::string> log_;
};

TEST_F(XAnimDialogTest, AModalDialogFreezesWhatLiesBelowAndClosesOnItsButtons) {
    for (int32_t command : {kDialogOK, kDialogCancel}) {
        auto *below = new LoggingSprite("below", layers_.animation, kSmallSpriteId, {2, 2}, 100);
        bool deleted = false;
        auto *dialog = new TestDialog(layers_.animation, {0, 0}, true, &deleted);
        EXPECT_EQ(dialog->GetPosition(), XPoint(28, 17)); // centred in the 96 x 64 pane
        EXPECT_EQ(dialog->GetOrder(), kModalDialogOrder);
        EXPECT_FALSE(dialog->IsVisible());
        auto *ok = new XADButton(dialog, kStripId(3), 3, {2, 2}, kDialogOK);
        auto *cancel = new XADButton(dialog, kStripId(3), 3, {20, 2}, kDialogCancel);
        auto *box = new XADCheckbox(dialog, kStripId(2), 2, {2, 16}, kApply);
        EXPECT_EQ(ok->GetPosition(), XPoint(30, 19));
        EXPECT_FALSE(ok->IsAttached());
        EXPECT_FALSE(ok->IsVisible());
        EXPECT_EQ(cancel->GetOrder(), kModalDialogOrder);

        dialog->Open();
        EXPECT_TRUE(dialog->IsOpen());
        pane_->FlushDamage();
        EXPECT_EQ(PixelAt(Screen(), 60, 40), 90); // the face
        EXPECT_EQ(PixelAt(Screen(), 31, 20), 50); // the OK button at rest, in front of it
        EXPECT_EQ(PixelAt(Screen(), 28, 17), PicturePixel(28, 17)); // a transparent corner
        EXPECT_TRUE(ok->IsVisible());
        EXPECT_FALSE(below->IsActive());
        EXPECT_TRUE(dialog->IsActive());
        EXPECT_TRUE(ok->IsActive());
        // The controls stand directly in front of the dialog, the first added front-most.
        EXPECT_EQ(layers_.animation->GetAnimationByIndex(0), ok);
        EXPECT_EQ(layers_.animation->GetAnimationByIndex(1), cancel);
        EXPECT_EQ(layers_.animation->GetAnimationByIndex(2), box);
        EXPECT_EQ(layers_.animation->GetAnimationByIndex(3), dialog);

        // The controls keep working: the check box toggles, and its command goes on along the
        // chain past the dialog, unhandled.
        Click({33, 36});
        EXPECT_EQ(box->GetValue(), 1);
        EXPECT_TRUE(dialog->IsOpen());
        // A press on the bare face is taken, and goes no further down; a transparent corner
        // of the face is not the dialog's.
        XEvent press;
        press.SetWhere({60, 40});
        EXPECT_EQ(layers_.animation->HandleMouseDown(press), 1);
        EXPECT_EQ(layers_.animation->FindAnimationAt({60, 40}), dialog);
        EXPECT_EQ(layers_.animation->FindAnimationAt({29, 18}), nullptr);
        Click({60, 40});
        EXPECT_EQ(XTracker::GetCurrent(), nullptr);
        EXPECT_TRUE(dialog->IsOpen());

        Click(command == kDialogOK ? XPoint(33, 22) : XPoint(51, 22));
        EXPECT_EQ(dialog->GetResult(), command);
        EXPECT_FALSE(dialog->IsOpen());
        EXPECT_FALSE(dialog->IsVisible());
        EXPECT_FALSE(ok->IsVisible());
        EXPECT_TRUE(below->IsActive());
        EXPECT_EQ(layers_.animation->GetActiveThreshold(), XAnimationLayer::kLowestThreshold);
        pane_->FlushDamage();
        EXPECT_EQ(PixelAt(Screen(), 60, 40), PicturePixel(60, 40));
        EXPECT_EQ(PixelAt(Screen(), 31, 20), PicturePixel(31, 20));
        // Still there until the posted queue runs.
        EXPECT_FALSE(deleted);
        RunPostedCallbacks();
        EXPECT_TRUE(deleted);
        EXPECT_EQ(layers_.animation->GetAnimationCount(), 1);
        delete below;
    }
}

TEST_F(XAnimDialogTest, ReturnAndEscapeSendTheDialogsCommandsAndOthersGoOnAlongTheChain) {
    ChainEnd end;
    struct Case {
        uint32_t key;
        int32_t okCommand;
        int32_t expectResult;
        bool closes;
    };
    const Case cases[] = {
        {13, kDialogOK, kDialogOK, true},
        {27, kDialogOK, kDialogCancel, true},
        {13, 0, 0, false}, // no OK command: Return is not the dialog's
        {32, kDialogOK, 0, false},
    };
    for (const Case &c : cases) {
        bool deleted = false;
        auto *dialog = new TestDialog(layers_.animation, {5, 5}, true, &deleted, &end);
        EXPECT_EQ(dialog->GetPosition(), XPoint(5, 5));
        dialog->SetOKCommand(c.okCommand);
        dialog->Open();
        ASSERT_EQ(XCmdTarget::GetCurrentTarget(), dialog);
        window_.KeyDown(KeyCode(c.key));
        EXPECT_EQ(dialog->GetResult(), c.expectResult) << c.key;
        EXPECT_EQ(dialog->IsOpen(), !c.closes) << c.key;
        if (!c.closes) {
            dialog->Close();
        }
        RunPostedCallbacks();
        EXPECT_TRUE(deleted);
    }

    bool deleted = false;
    auto *dialog = new TestDialog(layers_.animation, {5, 5}, true, &deleted, &end);
    dialog->SendCommand(kApply);
    EXPECT_EQ(end.commands, std::vector<int32_t>{kApply});
    // Without a next handler the dialog hands on to its layer's pane.
    XAnimDialog plain(kFaceId, layers_.animation, nullptr, {5, 5}, false);
    EXPECT_EQ(plain.GetNextHandler(), pane_);
    plain.SetDeleteOnClose(false);
    delete dialog;
}

TEST_F(XAnimDialogTest, ADialogKeptAfterCloseOpensAgainAndFailuresCloseIt) {
    auto *below = new LoggingSprite("below", layers_.animation, kSmallSpriteId, {2, 2}, 100);
    bool deleted = false;
    auto *dialog = new TestDialog(layers_.animation, {5, 5}, true, &deleted);
    dialog->SetDeleteOnClose(false);
    // Closing one never opened leaves the threshold alone.
    layers_.animation->SetActiveThreshold(50);
    dialog->Close();
    EXPECT_EQ(layers_.animation->GetActiveThreshold(), 50);
    layers_.animation->SetActiveThreshold(XAnimationLayer::kLowestThreshold);

    for (int round = 0; round < 2; ++round) {
        dialog->Open();
        EXPECT_FALSE(below->IsActive());
        dialog->SendCommand(kDialogOK); // OnClose throws; closing goes on
        EXPECT_FALSE(dialog->IsOpen());
        EXPECT_TRUE(below->IsActive());
        RunPostedCallbacks();
        EXPECT_FALSE(deleted);
    }

    dialog->failOpen = true;
    dialog->SetDeleteOnClose(true);
    EXPECT_THROW(dialog->Open(), CUserException);
    EXPECT_FALSE(dialog->IsOpen());
    EXPECT_TRUE(below->IsActive());
    RunPostedCallbacks();
    EXPECT_TRUE(deleted);

    // Deleted while open, a modal dialog puts the threshold back.
    deleted = false;
    dialog = new TestDialog(layers_.animation, {5, 5}, true, &deleted);
    dialog->Open();
    EXPECT_FALSE(below->IsActive());
    delete dialog;
    EXPECT_TRUE(below->IsActive());
}

TEST_F(XAnimDialogTest, ModelessDialogsComeToTheFrontAfterAPressAndControlsCanLeave) {
    bool deletedA = false;
    bool deletedB = false;
    auto *a = new TestDialog(layers_.animation, {5, 5}, false, &deletedA);
    auto *b = new TestDialog(layers_.animation, {20, 20}, false, &deletedB);
    EXPECT_EQ(a->GetOrder(), kModelessDialogOrder);
    auto *radio = new XADRadio(a, kStripId(2), 2, {10, 10}, kApply, 7);
    auto *strip = new XADButton(b, new XImageGroup(3, kStripId(3)), {2, 2}, kApply);
    EXPECT_EQ(strip->GetPosition(), XPoint(22, 22));
    EXPECT_EQ(radio->GetGroup(), 7);
    a->Open();
    b->Open();
    EXPECT_EQ(layers_.animation->GetAnimationByIndex(0), strip);
    EXPECT_EQ(layers_.animation->GetAnimationByIndex(1), b);
    EXPECT_EQ(layers_.animation->GetActiveThreshold(), XAnimationLayer::kLowestThreshold);

    Click({12, 8});                                          // a's face, where b does not reach
    EXPECT_EQ(layers_.animation->GetAnimationByIndex(1), b); // only after the press
    RunPostedCallbacks();
    EXPECT_EQ(layers_.animation->GetAnimationByIndex(0), radio);
    EXPECT_EQ(layers_.animation->GetAnimationByIndex(1), a);
    EXPECT_EQ(layers_.animation->GetAnimationByIndex(2), strip);

    // Moving, hiding and scaling carry the controls along.
    a->OffsetBy(3, 4);
    EXPECT_EQ(radio->GetPosition(), XPoint(18, 19));
    a->SetVisible(false);
    EXPECT_FALSE(radio->IsVisible());
    a->SetVisible(true);

    // Taken out, the control belongs to the layer again, at dialog-relative coordinates.
    a->RemoveControl(radio);
    EXPECT_TRUE(radio->IsAttached());
    EXPECT_EQ(radio->GetPosition(), XPoint(10, 10));
    EXPECT_TRUE(a->GetControls().empty());
    EXPECT_EQ(radio->GetDialog(), nullptr);
    EXPECT_EQ(radio->GetNextHandler(), nullptr);
    // Joined again, then deleted: it leaves the dialog first.
    radio->SetDialog(a, {1, 1});
    ASSERT_EQ(a->GetControls().size(), 1u);
    EXPECT_EQ(radio->GetPosition(), XPoint(9, 10));
    EXPECT_FALSE(radio->IsAttached());
    delete radio;
    EXPECT_TRUE(a->GetControls().empty());
    a->Close();
    b->Close();
    RunPostedCallbacks();
    EXPECT_TRUE(deletedA);
    EXPECT_TRUE(deletedB);
}

TEST_F(XAnimDialogTest, AFaceThatCannotBeMadeRaises) {
    EXPECT_THROW(XAnimDialog(999, layers_.animation, nullptr, {0, 0}, true), CResourceException);
    EXPECT_EQ(layers_.animation->GetAnimationCount(), 0);
}

} // namespace
