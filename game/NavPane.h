#pragma once
// NavPane: the island hub's pane. It shows the title while the game's introduction is pending,
// plays the introduction and runs the sign-in, then builds the island: a panorama of the four
// locations seen one at a time, the boat and its steering stick, the small map, the location
// button that opens the facing activity, the sign-in button with the child's name and the exit
// button with its goodbye. Turning the boat slides the panorama one location along (an AnimSync
// of 40 steps of 80 ms); a press ends a running slide at once.
//
// The tips (CToolTipManager) start disabled and are enabled once a child has signed in, when
// the settings allow them.
//
// Single-switch scanning: once a child has signed in, the four map buttons, one for each
// location, are the scanning manager's targets (offered again whenever they are rebuilt), the
// pointer without a picture is given the pointing hand of cursor 1135, and a manager that was
// never started is made ready, so Control+Alt+S starts scanning the island.

#include "framework/controls/XScanRefHandle.h"
#include "framework/core/ZBaseBroadcaster.h"
#include "framework/sound/XChannelSound.h"
#include "game/FarwindPane.h"
#include "game/TSequenceAnimation.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class AnimSync;
class FWButton;
class HotButton;
class NavStick;
class StagedAnim;
class TiledAnim;
class XAnimSet;
class XBackgroundLayer;
class XSpriteAnimation;
class XStaticLayer;
class CTextBox;
class CToolTipManager;

// Set once a child signed in on the island; never cleared.
extern int32_t gIslandSignedIn;

// The idle animation never takes presses: they go to the location beneath.
class NavIdleAnim : public TSequenceAnimation {
public:
    using TSequenceAnimation::TSequenceAnimation;
    bool HitTest(const XPoint &) override { return false; }
};

class NavPane : public FarwindPane, public XMsgListener<long>, public TSeqAnimCallback {
public:
    static constexpr int32_t kExit = 20000;
    static constexpr int32_t kTurnDown = 20010;
    static constexpr int32_t kTurnUp = 20020;
    static constexpr int32_t kGoRebus = 20030;
    static constexpr int32_t kGoStadium = 20040;
    static constexpr int32_t kGoClue = 20050;
    static constexpr int32_t kGoAirShow = 20060;
    static constexpr int32_t kSignIn = 20100;
    static constexpr int32_t kSignInWithSound = 20110;
    static constexpr int32_t kStartIntro = 20200;
    static constexpr int32_t kFinishIntro = 20210;
    static constexpr int32_t kFullIntro = 20220;
    static constexpr int32_t kGreeting = 20230;
    static constexpr int32_t kAfterTitle = 20240;
    static constexpr int32_t kStartIdle = 20300;
    static constexpr int32_t kStopIdle = 20310;
    static constexpr int32_t kReturnGreeting = 20320;
    static constexpr int32_t kSlideFinished = 0x536C6446; // 'SldF'
    static constexpr int32_t kSwitchToClue = 0x5377436C;  // 'SwCl'
    static constexpr int32_t kQuitCommand = 57665;        // the application's exit
    static constexpr int32_t kWaitCursor = 32514;
    static constexpr int32_t kLocationCursor = 1135;
    static constexpr int32_t kSlideSteps = 40;
    static constexpr int32_t kSlidePeriodMs = 80;
    static constexpr int32_t kScreenWidth = 800;

    NavPane(XPane *parent, const XRect &bounds);
    ~NavPane() override;

    void BuildPane(const XModuleLayers &layers) override;
    void Build(XBackgroundLayer *background, XStaticLayer *staticLayer, XAnimationLayer *animation);
    bool MayLeave() const;

    int HandleCommand(int32_t command, XCmdTarget *sender) override;
    int WantsMouseMoved() override;
    int HandleMouseDown(const XEvent &event) override;
    int HandleMouseMoved(const XEvent &event) override;
    int MouseEnter() override { return 1; }
    int MouseLeave() override;
    void OnMediaDone(int32_t doneCommand) override;
    void OnMediaMarker(int32_t) override {}
    void ListenToMessage(long &message) override;
    void OnAnimFinished(TSequenceAnimation *animation) override;
    void OnAnimHalted(TSequenceAnimation *animation) override;
    using FarwindPane::OnAnimFinished;

    int16_t GetFacing() const { return facing_; }
    bool IsSliding() const { return sliding_ != 0; }
    AnimSync *GetSlideDriver() const { return slideDriver_.get(); }
    TiledAnim *GetPanorama() const { return panorama_.get(); }
    HotButton *GetLocationButton() const { return locationButton_.get(); }
    HotButton *GetNextLocationButton() const { return nextLocationButton_.get(); }
    HotButton *GetMapButton(int32_t index) const { return mapButtons_.at(index).get(); }
    HotButton *GetSignInButton() const { return signInButton_.get(); }
    FWButton *GetExitButton() const { return exitButton_.get(); }
    XSpriteAnimation *GetSign() const { return sign_.get(); }
    StagedAnim *GetBoat() const { return stagedAnim_.get(); }
    NavStick *GetStick() const { return stick_.get(); }
    NavIdleAnim *GetIdleAnim() const { return idleAnim_.get(); }
    TSequenceAnimation *GetIntroAnim() const { return introAnim_.get(); }
    TSequenceAnimation *GetGoodbyeAnim() const { return goodbyeAnim_.get(); }
    CTextBox *GetNameBox() const { return nameBox_.get(); }
    XChannelSound &GetChannel() { return channel_; }

    void StartIdleAnimation();
    void StopIdleAnimation();
    void UpdateNameBox();

    CToolTipManager *GetTips() const { return tooltips_.get(); }

private:
    void AddTip(XAnimation *animation, int32_t textId);
    void AddRectTip(const XRect &area, int32_t textId);
    void RemoveTip(XAnimation *animation);
    void EnableTips();

    // The scene, one builder per element, in the order they are made.
    void BuildScene();
    void BuildTips();
    void BuildExitButton();
    // Faces the location of the module the child comes from; the boat's stage for it.
    int32_t FaceFromPreviousModule();
    void BuildMapButtons();
    void BuildSign();
    void BuildBoat(int32_t stage);
    void BuildStick();
    void BuildSignInButton();
    void BuildNameBox();
    void BuildFrameOverlay();
    void BuildPanorama();
    void BuildIdleAnim();
    // Hands the map buttons to the scanning manager once a child has signed in, in place of
    // those handed before.
    void OfferScanTargets();
    void WithdrawScanTargets();
    void ShowMapButtons(bool show);
    void StartIntro();
    void FinishIntro();
    void SignIn(int32_t command);
    // The location's hand when the pointer rests on the location button or the idle animation,
    // without waiting for the next move.
    void ShowLocationCursorUnderPointer();
    void Turn(int32_t direction);
    void EndSlide();
    // The slide's end without restarting the idle animation.
    void CompleteSlide();
    // The end of the intro, the goodbye or a turn's staged animation, played out or halted.
    void EndAnimation(TSequenceAnimation *animation, bool halted);
    void Greet();
    void ReturnGreeting();
    void GoTo(int32_t moduleId);
    std::unique_ptr<HotButton> MakeLocationButton(int16_t facing, int32_t shiftX);
    void UpdateNow();
    // Picks the full introduction for a new or guest child, else the greeting.
    int32_t NextAfterSignIn();
    void ClearNeedsFullIntro();

    XBackgroundLayer *backgroundLayer_ = nullptr;
    XStaticLayer *staticLayer_ = nullptr;
    XAnimationLayer *animLayer_ = nullptr;
    std::unique_ptr<FWButton> exitButton_;
    std::unique_ptr<TSequenceAnimation> goodbyeAnim_;
    std::unique_ptr<TSequenceAnimation> introAnim_;
    std::unique_ptr<NavIdleAnim> idleAnim_;
    std::array<std::unique_ptr<HotButton>, 4> mapButtons_;
    std::unique_ptr<XSpriteAnimation> sign_;
    std::unique_ptr<XSpriteAnimation> frameOverlay_;
    std::unique_ptr<TiledAnim> panorama_;
    std::unique_ptr<HotButton> locationButton_;
    std::unique_ptr<HotButton> nextLocationButton_;
    std::unique_ptr<StagedAnim> stagedAnim_;
    std::unique_ptr<NavStick> stick_;
    std::unique_ptr<AnimSync> slideDriver_;
    std::unique_ptr<HotButton> signInButton_;
    std::unique_ptr<CTextBox> nameBox_;
    int16_t facing_ = 0;
    int32_t sliding_ = 0;
    int16_t slideDirection_ = 0;
    int32_t nestPadMode_ = 0;
    XChannelSound channel_;
    std::unique_ptr<CToolTipManager> tooltips_;
    std::vector<XScanRefHandle> scanTargets_;
};
