#pragma once
// AHangarDialog: the full-screen pop-up in which the child looks at the six planes, one at a
// time. The chosen plane grows into the viewing window over 36 steps, settles at full size and
// turns 10 degrees every 100 ms; its name and description stand beside it. Choosing another
// plane makes the shown one turn on until it faces sideways (90 or 270 degrees) and fly out of
// the window, 20 pixels a step, before the new one grows in. Nothing done here changes the show.
//
// The buttons, the picture and the plane stand on the pane's animation layer just in front of the
// dialog, so that the layer hit-tests them and their trackers; the dialog deletes them with
// itself, unless its layer goes first and takes them along. The two text boxes are the dialog's
// own. When it has closed it tells the pane (23005).

#include "activities/airshow/dialogs/APopupDialog.h"
#include "framework/core/XTimer.h"
#include "framework/sound/XChannelSound.h"
#include "game/FWRadioGroup.h"

#include <array>
#include <cstdint>
#include <memory>

class AHangarPlane;
class CTextBox;
class FWButton;
class FWRadioButton;
class XSpriteAnimation;

class AHangarDialog : public APopupDialog, public XTimer {
public:
    static constexpr int32_t kFace = 600360;
    static constexpr XRect kHome{0, 0, 640, 480};
    static constexpr int32_t kOrder = 10000;
    static constexpr int32_t kTimerMs = 100;
    static constexpr int32_t kBackgroundSound = 600300;
    static constexpr int32_t kPicture = 600300; // + plane
    static constexpr XPoint kPictureAt{56, 68};
    static constexpr XPoint kOKAt{521, 396};
    static constexpr int32_t kOKNormal = 600362;
    static constexpr int32_t kOKPressed = 600361;
    static constexpr int32_t kChoosePlane = 29010; // + plane
    static constexpr XRect kNameBounds{94, 66, 431, 92};
    static constexpr int32_t kNameFont = 200101;
    static constexpr uint8_t kNameAlignment = 68;
    static constexpr XRect kDescriptionBounds{455, 120, 587, 360};
    static constexpr int32_t kNameText = 692000;        // + plane
    static constexpr int32_t kDescriptionText = 692010; // + plane
    static constexpr XPoint kRestingPlace{94, 88};
    static constexpr int32_t kGrowSteps = 36;
    // The scale gained per growing step.
    static constexpr XFixed kGrowth{0.0285};
    static constexpr int32_t kFlyOutStep = 20;
    // Told to the owner pane once the hangar has closed.
    static constexpr int32_t kHangarClosed = 23005;

    explicit AHangarDialog(FarwindPane *owner);
    ~AHangarDialog() override;

    // Detached from its layer (the layer is going): the layer deletes the controls.
    void SetLayer(XAnimationLayer *layer, bool attached) override;
    void OnOpen() override;
    void OnClose() override;
    void ShowContents(bool show) override;
    int HandleCommand(int32_t command, XCmdTarget *sender) override;
    void Fire() override;

    void ChoosePlane(int32_t plane);
    // Where plane button i stands.
    static XPoint PlaneButtonAt(int32_t plane) { return {97 + 57 * plane, 380}; }

    AHangarPlane *GetPlane() const { return plane_.get(); }
    XSpriteAnimation *GetPicture() const { return picture_.get(); }
    FWButton *GetOKButton() const { return okButton_.get(); }
    FWRadioButton *GetPlaneButton(int32_t plane) const {
        return planeButtons_.at(static_cast<size_t>(plane)).get();
    }
    CTextBox *GetNameBox() const { return nameBox_.get(); }
    CTextBox *GetDescriptionBox() const { return descriptionBox_.get(); }
    int32_t GetAngle() const { return angle_; }
    int32_t GetSpriteBase() const { return spriteBase_; }
    int32_t GetTick() const { return tick_; }
    bool IsShown() const { return shown_ != 0; }
    int32_t GetChosenPlane() const { return chosenPlane_; }

protected:
    // Starts the hangar's looped background sound.
    virtual void PlayBackgroundSound();

private:
    void BuildControls();
    // Puts the control on the layer just in front of the dialog.
    void Place(XAnimation &control);
    std::unique_ptr<CTextBox> MakeTextBox(const XRect &bounds, int32_t font, uint8_t colour);
    void Turn();
    void GrowStep();

    FWRadioGroup planeGroup_;
    std::unique_ptr<AHangarPlane> plane_;
    std::unique_ptr<FWButton> okButton_;
    std::unique_ptr<XSpriteAnimation> picture_;
    std::array<std::unique_ptr<FWRadioButton>, 6> planeButtons_;
    std::unique_ptr<CTextBox> nameBox_;
    std::unique_ptr<CTextBox> descriptionBox_;
    int16_t angle_ = 0;
    int32_t spriteBase_ = 0;
    int16_t tick_ = 0;
    int32_t shown_ = 0;
    int16_t chosenPlane_ = 0;
    XChannelSound sound_;
};
