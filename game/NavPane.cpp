#include "game/NavPane.h"

#include "framework/core/CAdultPrefs.h"
#include "framework/core/XKidTracker.h"
#include "framework/core/XPostedCmd.h"
#include "framework/core/XPrefs.h"
#include "framework/display/MRollover.h"
#include "framework/display/XAnimationLayer.h"
#include "framework/display/XBackgroundLayer.h"
#include "framework/display/XCursorSaver.h"
#include "framework/display/XPaneDialog.h"
#include "framework/display/XSequence.h"
#include "framework/display/XSpriteAnimation.h"
#include "framework/media/ResourceTypes.h"
#include "game/AnimSync.h"
#include "game/ChooseUserDialog.h"
#include "game/FFarwindApp.h"
#include "game/FWButton.h"
#include "game/HotButton.h"
#include "game/NavStick.h"
#include "game/StagedAnim.h"
#include "game/TiledAnim.h"
#include "platform/Exceptions.h"
#include "text/CTTTextBox.h"
#include "text/CTextBox.h"
#include "text/CTextBuffer.h"
#include "text/CToolTipManager.h"
#include "text/ModulePalette.h"

#include <utility>

int32_t gIslandSignedIn = 0;

namespace {

constexpr int32_t kFacingCount = 4;
constexpr int32_t kLocationCommand[kFacingCount] = {20050, 20060, 20040, 20030};
constexpr int32_t kLocationTip[kFacingCount] = {291004, 291007, 291006, 291005};
constexpr int32_t kLocationImage[kFacingCount] = {200005, 200001, 200013, 200009};
constexpr XPoint kLocationAt[kFacingCount] = {{154, 26}, {120, 37}, {174, 34}, {112, 57}};
constexpr int32_t kSignSprite[kFacingCount] = {200019, 200020, 200021, 200022};
constexpr int32_t kIdleAnim[kFacingCount] = {210044, 210035, 210041, 210038};
constexpr int32_t kIdleLeadIn[kFacingCount] = {210045, 210036, 210042, 210039};
constexpr int32_t kIdleLoop[kFacingCount] = {210046, 210037, 210043, 210040};

struct MapButtonRow {
    int32_t command;
    XPoint at;
    int32_t normal;
    int32_t pressed;
    int32_t hot;
    int32_t tip;
};
// [button][facing]
constexpr MapButtonRow kMapButtons[4][kFacingCount] = {
    {{20050, {307, 317}, 200051, 200055, 200059, 291004},
     {20060, {311, 316}, 200063, 200067, 200071, 291007},
     {20040, {303, 316}, 200087, 200091, 200095, 291006},
     {20030, {303, 318}, 200075, 200079, 200083, 291005}},
    {{20060, {412, 367}, 200065, 200069, 200073, 291007},
     {20040, {412, 361}, 200089, 200097, 200093, 291006},
     {20030, {410, 364}, 200077, 200085, 200081, 291005},
     {20050, {412, 365}, 200053, 200057, 200061, 291004}},
    {{20040, {308, 449}, 200088, 200096, 200092, 291006},
     {20030, {309, 449}, 200076, 200080, 200084, 291005},
     {20050, {298, 449}, 200052, 200056, 200060, 291004},
     {20060, {302, 450}, 200064, 200072, 200068, 291007}},
    {{20030, {239, 365}, 200082, 200078, 200086, 291005},
     {20050, {238, 360}, 200054, 200058, 200062, 291004},
     {20060, {237, 360}, 200066, 200070, 200074, 291007},
     {20040, {238, 369}, 200090, 200098, 200094, 291006}},
};

constexpr StagedAnimStage kBoatStages[kFacingCount] = {
    {0x436C7565, 210004, 210003}, // 'Clue'
    {0x52656273, 210006, 210005}, // 'Rebs'
    {0x53746164, 210008, 210007}, // 'Stad'
    {0x41697273, 210002, 210001}, // 'Airs'
};

// The map buttons' and the location button's sounds.
constexpr FWButtonSounds kMapSounds{230002, 230003};
constexpr FWButtonSounds kSignInSounds{230004, 230005};

// Preferences the island reads.
constexpr uint32_t kPrefsSection = 3100;
constexpr uint32_t kNeedsFullIntroKey = 3112;
constexpr uint32_t kAppSection = 3000;
constexpr uint32_t kEnableTipsKey = 3109;
constexpr uint32_t kMysteryLogSection = 3300;
constexpr uint32_t kMysteryLogKey = 3301;

int32_t PreviousModule() {
    FFarwindApp *app = GetFarwindApp();
    return app != nullptr ? app->GetPreviousModuleId() : 0;
}

bool IntroPending() {
    FFarwindApp *app = GetFarwindApp();
    return app != nullptr && app->IsIslandIntroPending() != 0;
}

void AllowSwitch(int32_t allowed) {
    if (FFarwindApp *app = GetFarwindApp()) {
        app->AllowAdultSwitch(allowed);
    }
}

bool HasUser() {
    XKidTracker *tracker = GetKidTracker();
    return tracker != nullptr && tracker->HasCurrentUser() != 0;
}

bool IsMysteryLogClosed() {
    if (!HasUser()) {
        return false;
    }
    try {
        const XString log =
            GetUserPrefs().GetStringPref(kMysteryLogSection, kMysteryLogKey, "AAAAAAAAAAAAAA");
        return log.GetLength() > 13 && log.CStr()[13] == 'C';
    } catch (const CException &) {
        return false;
    }
}

bool HasNoOpenClue() {
    if (!HasUser()) {
        return true;
    }
    try {
        XPrefs &prefs = GetUserPrefs();
        const XString status = prefs.GetStringPref(
            FarwindPane::kMysterySection, FarwindPane::kClueStatusKey, FarwindPane::kNoClueStatus);
        const int32_t n =
            prefs.GetShortPref(FarwindPane::kMysterySection, FarwindPane::kTotalCluesKey,
                               FarwindPane::kClueCount, 0, 32767);
        for (int32_t i = 0; i < n && i < static_cast<int32_t>(status.GetLength()); ++i) {
            if (status.CStr()[i] == 'N') {
                return false;
            }
        }
    } catch (const CException &) {
    }
    return true;
}

// Queues the 'ANIM' on the animation; false when it is missing or damaged.
bool Queue(XSequenceAnimation &animation, int32_t id, bool loop) {
    try {
        auto sequence = std::make_unique<XSequence>(kSequenceType, id, 0);
        sequence->SetLoop(loop);
        animation.PlaySequence(sequence.release(), !loop);
        return true;
    } catch (const CException &) {
        return false;
    }
}

bool TipsEnabled() {
    return GetAppPrefs().GetBoolPref(kAppSection, kEnableTipsKey, 1) != 0;
}

} // namespace

NavPane::NavPane(XPane *parent, const XRect &bounds) : FarwindPane(parent, bounds) {}

NavPane::~NavPane() {
    // The order the parts depend on one another: the driver may still move the buttons.
    exitButton_.reset();
    goodbyeAnim_.reset();
    introAnim_.reset();
    idleAnim_.reset();
    for (auto &button : mapButtons_) {
        button.reset();
    }
    sign_.reset();
    frameOverlay_.reset();
    slideDriver_.reset();
    panorama_.reset();
    locationButton_.reset();
    nextLocationButton_.reset();
    stagedAnim_.reset();
    stick_.reset();
    signInButton_.reset();
    nameBox_.reset();
    tooltips_.reset();
}

bool NavPane::MayLeave() const {
    return !IntroPending() && gIslandSignedIn != 0;
}

void NavPane::UpdateNow() {
    Update();
}

void NavPane::Build(XBackgroundLayer *background, XStaticLayer *staticLayer,
                    XAnimationLayer *animation) {
    backgroundLayer_ = background;
    staticLayer_ = staticLayer;
    animLayer_ = animation;
    XKidTracker *tracker = GetKidTracker();
    nestPadMode_ = tracker != nullptr ? tracker->UsesNestPad() : 0;
    if (IntroPending()) {
        if (backgroundLayer_ != nullptr) {
            backgroundLayer_->SetPictureID(200105);
        }
        UpdateNow();
        SetCursorById(XCursorID(kWaitCursor));
        AllowSwitch(0);
        return;
    }
    BuildScene();
}

void NavPane::BuildScene() {
    XAnimationLayer *layer = animLayer_;
    if (layer == nullptr) {
        return;
    }
    BuildIslandAnimations(layer);
    if (backgroundLayer_ != nullptr) {
        backgroundLayer_->SetPictureID(200040);
    }

    // Black text and frame on a pale yellow, from the island's own colours.
    const uint8_t black = FindNearestPaletteIndex(0, 0, 0, 9, 247);
    const uint8_t yellow = FindNearestPaletteIndex(255, 255, 100, 9, 247);
    tooltips_.reset();
    tooltips_ = std::make_unique<CToolTipManager>(900009, black, yellow, black);
    tooltips_->CreateTipBox();
    // The hub's top layer is no text layer: the box is put on it here.
    if (CTTTextBox *box = tooltips_->GetTipBox()) {
        box->SetLayer(layer, false);
    }
    tooltips_->Disable();

    const FWButtonImages exitImages{nestPadMode_ != 0 ? 200106 : 200029,
                                    nestPadMode_ != 0 ? 200107 : 200028};
    exitButton_ =
        std::make_unique<FWButton>(kExit, this, layer, XPoint(8, 389), exitImages, nullptr);
    exitButton_->SetOrder(10);
    AddTip(exitButton_.get(), 291000);

    const int32_t previous = PreviousModule();
    int32_t boatStage = 0;
    switch (previous) {
    case FFarwindApp::kAirShowModule:
        facing_ = 1;
        boatStage = 3;
        break;
    case FFarwindApp::kStadiumModule:
        facing_ = 2;
        boatStage = 2;
        break;
    case FFarwindApp::kRebusModule:
        facing_ = 3;
        boatStage = 1;
        break;
    default:
        facing_ = 0;
        boatStage = 0;
        break;
    }
    BuildMapButtons();

    sign_ = std::make_unique<XSpriteAnimation>(layer);
    sign_->SetSpriteIDAndMoveTo(kSignSprite[facing_], XPoint(569, 382));

    stagedAnim_ = std::make_unique<StagedAnim>(layer, 0, nullptr, -1);
    for (const StagedAnimStage &stage : kBoatStages) {
        stagedAnim_->AddStage(stage);
    }
    try {
        stagedAnim_->GoToStage(boatStage);
    } catch (const CException &) {
        // A boat without its picture: the island works without it.
    }
    stagedAnim_->SetClient(this);

    stick_ = std::make_unique<NavStick>(layer, 200044, 200043, 200045, kTurnDown, kTurnUp, this,
                                        230000, 230001);
    stick_->SetOrder(5);
    stick_->MoveTo(XPoint(87, 307));
    XRect stickBounds;
    stick_->GetBounds(stickBounds);
    const int32_t half = stickBounds.Width() / 2;
    AddRectTip(
        XRect(stickBounds.left, stickBounds.top, stickBounds.right - half, stickBounds.bottom),
        291001);
    AddRectTip(
        XRect(stickBounds.right - half + 1, stickBounds.top, stickBounds.right, stickBounds.bottom),
        291002);

    signInButton_ = std::make_unique<HotButton>(kSignIn, this, layer, XPoint(119, 0),
                                                FWButtonImages{200042, 200027}, 0,
                                                HotButton::kImageMode, &kSignInSounds);
    if (nestPadMode_ != 0) {
        signInButton_->SetState(FWButton::kDimmed, false);
    } else {
        AddTip(signInButton_.get(), 291003);
    }

    nameBox_ = std::make_unique<CTextBox>(XRect(171, 6, 471, 24), 0, CTextBuffer(""), 200101,
                                          static_cast<uint8_t>(20), XRect(0, 0, 0, 0));
    nameBox_->SetFontNumber(static_cast<int16_t>(nameBox_->GetFontNumber() + 1));
    nameBox_->SetLayer(layer, false);
    nameBox_->SetOrder(10);
    UpdateNameBox();

    frameOverlay_ = std::make_unique<XSpriteAnimation>(layer);
    frameOverlay_->SetSpriteIDAndMoveTo(200016, XPoint(0, 0));
    frameOverlay_->SetOrder(-10);

    panorama_ = std::make_unique<TiledAnim>(layer);
    panorama_->SetSpriteIDAndMoveTo(200041, XPoint(0, 51));
    panorama_->SetOrder(-40);
    XRect tile = panorama_->GetTileBounds();
    tile.right = kScreenWidth;
    panorama_->SetBounds(tile);

    locationButton_ = MakeLocationButton(facing_, 0);
    AddTip(locationButton_.get(), kLocationTip[facing_]);

    idleAnim_ = std::make_unique<NavIdleAnim>(layer, 25, 0, this);
    idleAnim_->SetOrder(-19);

    if (gIslandSignedIn != 0) {
        ::PostCommand(this, kStartIdle);
        ::PostCommand(this, kReturnGreeting);
        AllowSwitch(1);
        if (TipsEnabled()) {
            EnableTips();
        }
    }
}

std::unique_ptr<HotButton> NavPane::MakeLocationButton(int16_t facing, int32_t shiftX) {
    const XPoint at(kLocationAt[facing].x + shiftX, kLocationAt[facing].y);
    auto button =
        std::make_unique<HotButton>(kLocationCommand[facing], this, animLayer_, at,
                                    FWButtonImages{kLocationImage[facing], kLocationImage[facing]},
                                    kLocationCursor, HotButton::kCursorMode, &kMapSounds);
    button->SetOrder(-20);
    return button;
}

void NavPane::BuildMapButtons() {
    for (int32_t i = 0; i < 4; ++i) {
        if (mapButtons_[i]) {
            RemoveTip(mapButtons_[i].get());
        }
        mapButtons_[i].reset();
        const MapButtonRow &row = kMapButtons[i][facing_];
        mapButtons_[i] = std::make_unique<HotButton>(row.command, this, animLayer_, row.at,
                                                     FWButtonImages{row.normal, row.pressed},
                                                     row.hot, HotButton::kImageMode, &kMapSounds);
        mapButtons_[i]->SetOrder(10);
        AddTip(mapButtons_[i].get(), row.tip);
    }
}

void NavPane::ShowMapButtons(bool show) {
    for (auto &button : mapButtons_) {
        if (button) {
            button->SetVisible(show);
        }
    }
}

void NavPane::UpdateNameBox() {
    if (!nameBox_) {
        return;
    }
    XKidTracker *tracker = GetKidTracker();
    const bool named =
        tracker != nullptr &&
        (nestPadMode_ != 0 || (tracker->HasCurrentUser() != 0 && gIslandSignedIn != 0));
    nameBox_->SetText(named ? CTextBuffer(tracker->GetCurrentUserName().CStr()) : CTextBuffer(""));
    nameBox_->Reflow(nullptr, true);
}

void NavPane::AddTip(XAnimation *animation, int32_t textId) {
    if (tooltips_) {
        tooltips_->AddTip(animation, textId, 0);
    }
}

void NavPane::AddRectTip(const XRect &area, int32_t textId) {
    if (tooltips_) {
        tooltips_->AddRectTip(area, textId, 0);
    }
}

void NavPane::RemoveTip(XAnimation *animation) {
    if (tooltips_) {
        tooltips_->RemoveTip(animation);
    }
}

void NavPane::EnableTips() {
    if (tooltips_) {
        tooltips_->Enable();
    }
}

// ---- Commands -------------------------------------------------------------------------------

int NavPane::HandleCommand(int32_t command, XCmdTarget *sender) {
    switch (command) {
    case kExit:
        if (exitButton_) {
            exitButton_->SetVisible(false);
        }
        goodbyeAnim_.reset();
        goodbyeAnim_ = std::make_unique<TSequenceAnimation>(animLayer_, 2, 0x53746F70, this);
        if (Queue(*goodbyeAnim_, nestPadMode_ != 0 ? 210060 : 210030, false)) {
            goodbyeAnim_->Start();
        } else {
            // No goodbye to play: the game ends at once.
            OnAnimHalted(goodbyeAnim_.get());
        }
        return 1;
    case kTurnDown:
        Turn(-1);
        return 1;
    case kTurnUp:
        Turn(1);
        return 1;
    case kGoRebus:
        GoTo(FFarwindApp::kRebusModule);
        return 1;
    case kGoStadium:
        GoTo(FFarwindApp::kStadiumModule);
        return 1;
    case kGoClue:
        GoTo(FFarwindApp::kClueModule);
        return 1;
    case kGoAirShow:
        GoTo(FFarwindApp::kAirShowModule);
        return 1;
    case kSignIn:
    case kSignInWithSound:
        SignIn(command);
        return 1;
    case kStartIntro:
        StartIntro();
        return 1;
    case kFinishIntro:
        FinishIntro();
        return 1;
    case kFullIntro:
        OnMediaDone(kFullIntro);
        return 1;
    case kGreeting: {
        // The greeting without touching the adult-switch flag.
        FFarwindApp *app = GetFarwindApp();
        const int32_t saved = app != nullptr ? app->IsAdultSwitchAllowed() : 1;
        OnMediaDone(kGreeting);
        AllowSwitch(saved);
        return 1;
    }
    case kStartIdle:
        StartIdleAnimation();
        return 1;
    case kStopIdle:
        StopIdleAnimation();
        return 1;
    case kReturnGreeting:
        ReturnGreeting();
        return 1;
    case kSlideFinished:
        EndSlide();
        return 1;
    default:
        return FarwindPane::HandleCommand(command, sender);
    }
}

void NavPane::GoTo(int32_t moduleId) {
    if (XApplication *app = XApplication::GetApplication()) {
        app->GoToModule(moduleId);
    }
    MRollover::ClearCurrent();
}

void NavPane::OnMediaDone(int32_t doneCommand) {
    switch (doneCommand) {
    case kFinishIntro:
        FinishIntro();
        break;
    case kFullIntro:
        PlayMediaSequence(720021, kSwitchToClue, 0, nullptr, kUsualOrder);
        break;
    case kGreeting:
        Greet();
        break;
    case kAfterTitle:
        ::PostCommand(this, kSignInWithSound);
        break;
    case kSwitchToClue:
        AllowSwitch(1);
        if (XApplication *app = XApplication::GetApplication()) {
            app->GoToModule(FFarwindApp::kClueModule);
        }
        break;
    default:
        FarwindPane::OnMediaDone(doneCommand);
        break;
    }
}

void NavPane::Greet() {
    ::PostCommand(this, kStartIdle);
    channel_.Play(IsMysteryLogClosed() || HasNoOpenClue() ? 720116 : 820045);
    if (TipsEnabled()) {
        EnableTips();
    }
    AllowSwitch(1);
}

void NavPane::ReturnGreeting() {
    switch (PreviousModule()) {
    case FFarwindApp::kRebusModule:
    case FFarwindApp::kStadiumModule:
    case FFarwindApp::kAirShowModule:
    case FFarwindApp::kClueModule:
        if (!IsMysteryLogClosed()) {
            channel_.Play(HasNoOpenClue() ? 720116 : 720094);
        }
        break;
    default:
        break;
    }
}

// ---- Introduction and sign-in ---------------------------------------------------------------

void NavPane::StartIntro() {
    // The module's opening put its own cursor back; the title keeps the busy one.
    SetCursorById(XCursorID(kWaitCursor));
    introAnim_.reset();
    if (backgroundLayer_ != nullptr) {
        backgroundLayer_->SetPictureID(0);
    }
    introAnim_ = std::make_unique<TSequenceAnimation>(animLayer_, 2, 0x496E7472, this);
    if (!Queue(*introAnim_, 210050, false)) {
        // No introduction: straight on to the sign-in.
        ::PostCommand(this, kFinishIntro);
        return;
    }
    introAnim_->GoToFrame(0);
    introAnim_->MoveTo(XPoint(-1, -1));
    introAnim_->Start();
}

void NavPane::FinishIntro() {
    XCursorSaver busy{XCursorID(kWaitCursor)};
    introAnim_.reset();
    PlayMediaSequence(200001, kAfterTitle, 0, nullptr, kUsualOrder);
    if (FFarwindApp *app = GetFarwindApp()) {
        app->ClearIslandIntroPending();
    }
    Build(backgroundLayer_, staticLayer_, animLayer_);
    UpdateNow();
}

int32_t NavPane::NextAfterSignIn() {
    XKidTracker *tracker = GetKidTracker();
    if (tracker == nullptr || tracker->HasCurrentUser() == 0) {
        // No child's store to read: the full introduction, and nothing written.
        return kFullIntro;
    }
    if (tracker->GetCurrentUserName() == tracker->GetGuestName()) {
        return kFullIntro;
    }
    try {
        return GetUserPrefs().GetBoolPref(kPrefsSection, kNeedsFullIntroKey, 1) != 0 ? kFullIntro
                                                                                     : kGreeting;
    } catch (const CException &) {
        return kFullIntro;
    }
}

void NavPane::ClearNeedsFullIntro() {
    if (!HasUser()) {
        return;
    }
    try {
        GetUserPrefs().SetLongPref(kPrefsSection, kNeedsFullIntroKey, 0);
    } catch (const CException &) {
        // The child's store could not be written; the next visit plays the introduction again.
    }
}

void NavPane::SignIn(int32_t command) {
    if (nestPadMode_ != 0) {
        gIslandSignedIn = 1;
        const int32_t next = NextAfterSignIn();
        if (next == kFullIntro && animLayer_ != nullptr) {
            animLayer_->SetHitTestFloor(10);
        }
        OnMediaDone(next);
        ClearNeedsFullIntro();
        return;
    }
    auto busy = std::make_unique<XCursorSaver>(XCursorID(kWaitCursor));
    FFarwindApp *app = GetFarwindApp();
    const int32_t savedSwitch = app != nullptr ? app->IsAdultSwitchAllowed() : 1;
    AllowSwitch(0);
    if (command == kSignInWithSound) {
        channel_.Play(820043);
    }
    StopIdleAnimation();
    const int32_t result = RunChooseUserDialog(this, command == kSignIn ? 1 : 0,
                                               CAdultPrefs().GetAllowAdd(), std::move(busy));
    channel_.Stop();
    const bool ok = result == static_cast<int32_t>(MakeFourCharCode("OK  "));
    const int32_t next = NextAfterSignIn();
    // A cancelled sign-in must leave the island's buttons pressable.
    if (ok && next == kFullIntro && animLayer_ != nullptr) {
        animLayer_->SetHitTestFloor(10);
    }
    UpdateNow();
    if (ok) {
        gIslandSignedIn = 1;
        UpdateNameBox();
        PlaySideSound(820044, next, 0);
        ClearNeedsFullIntro();
    } else {
        ::PostCommand(this, kStartIdle);
        AllowSwitch(savedSwitch);
    }
}

// ---- Idle animation -------------------------------------------------------------------------

void NavPane::StartIdleAnimation() {
    if (!idleAnim_) {
        return;
    }
    bool queued = false;
    if (IsMysteryLogClosed()) {
        queued = Queue(*idleAnim_, kIdleLeadIn[facing_], false);
        queued = Queue(*idleAnim_, kIdleLoop[facing_], true) || queued;
    } else {
        queued = Queue(*idleAnim_, kIdleAnim[facing_], true);
    }
    if (queued) {
        idleAnim_->Start();
    }
}

void NavPane::StopIdleAnimation() {
    if (!idleAnim_) {
        return;
    }
    idleAnim_->Stop();
    idleAnim_->ClearQueueIfIdle();
    idleAnim_->GoToFrame(0);
}

// ---- Turning --------------------------------------------------------------------------------

void NavPane::Turn(int32_t direction) {
    if (!stagedAnim_ || !panorama_) {
        return;
    }
    if (slideDriver_ && sliding_ != 0) {
        slideDriver_->Finish();
    }
    // The earlier slide ends here; its 'SldF' comes while this turn slides and is ignored.
    if (slideDriver_ || nextLocationButton_) {
        CompleteSlide();
    }
    ::PostCommand(this, kStopIdle);
    slideDirection_ = static_cast<int16_t>(direction);
    bool stepped = true;
    try {
        stagedAnim_->Step(direction < 0);
    } catch (const CException &) {
        stepped = false;
    }

    XRect area;
    panorama_->GetBounds(area);
    const int32_t tileWidth = panorama_->GetTileBounds().Width();
    if (direction < 0) {
        area.left -= tileWidth;
    } else {
        area.right += tileWidth;
    }
    panorama_->SetBounds(area);

    facing_ = static_cast<int16_t>((facing_ + direction + kFacingCount) % kFacingCount);
    nextLocationButton_ = MakeLocationButton(facing_, direction < 0 ? -640 : 640);
    BuildMapButtons();
    ShowMapButtons(false);

    sliding_ = 1;
    slideDriver_ = std::make_unique<AnimSync>(kSlidePeriodMs, 0);
    slideDriver_->AddListener(this);
    slideDriver_->AddAnimation(panorama_.get(), 20, 0);
    slideDriver_->AddAnimation(locationButton_.get(), 16, 0);
    slideDriver_->AddAnimation(nextLocationButton_.get(), 16, 0);
    if (!stepped) {
        // No transition to wait for: the slide ends at once.
        OnAnimHalted(stagedAnim_.get());
    }
}

void NavPane::OnAnimFinished(TSequenceAnimation *animation) {
    EndAnimation(animation, false);
}

void NavPane::OnAnimHalted(TSequenceAnimation *animation) {
    EndAnimation(animation, true);
}

void NavPane::EndAnimation(TSequenceAnimation *animation, bool halted) {
    if (animation == introAnim_.get() && introAnim_) {
        ::PostCommand(this, kFinishIntro);
    } else if (animation == goodbyeAnim_.get() && goodbyeAnim_) {
        if (exitButton_) {
            exitButton_->SetVisible(true);
        }
        SendCommand(kQuitCommand);
    } else if (animation == stagedAnim_.get() && slideDriver_) {
        slideDriver_->Start(static_cast<int16_t>(slideDirection_ < 0 ? 1 : -1), 0, kSlideSteps);
        if (halted) {
            // A halted turn does not slide: the slide jumps to its end, without its sound.
            slideDriver_->Finish();
            slideDriver_.reset();
        }
        slideDirection_ = 0;
        if (!halted) {
            channel_.Play(230008);
        }
        ShowMapButtons(true);
    }
}

void NavPane::ListenToMessage(long &message) {
    if (message == AnimSync::kDoneMessage && sliding_ != 0) {
        ::PostCommand(this, kSlideFinished);
        sliding_ = 0;
    }
}

void NavPane::EndSlide() {
    // Late: a newer turn is sliding and will end itself.
    if (sliding_ != 0) {
        return;
    }
    CompleteSlide();
    ::PostCommand(this, kStartIdle);
}

void NavPane::CompleteSlide() {
    slideDriver_.reset();
    if (nextLocationButton_) {
        if (locationButton_) {
            RemoveTip(locationButton_.get());
        }
        locationButton_ = std::move(nextLocationButton_);
        AddTip(locationButton_.get(), kLocationTip[facing_]);
    }
    if (panorama_) {
        XRect area;
        panorama_->GetBounds(area);
        const int32_t tileWidth = panorama_->GetTileBounds().Width();
        if (tileWidth > 0 && tileWidth < area.Width()) {
            while (area.left + tileWidth <= 0) {
                area.left += tileWidth;
            }
            while (area.right - tileWidth >= kScreenWidth) {
                area.right -= tileWidth;
            }
            panorama_->SetBounds(area);
        }
    }
    if (sign_) {
        sign_->SetSpriteID(kSignSprite[facing_]);
    }
    sliding_ = 0;
}

// ---- Mouse ----------------------------------------------------------------------------------

int NavPane::WantsMouseMoved() {
    return XPaneDialog::GetTopModal() == nullptr ? 1 : 0;
}

int NavPane::HandleMouseDown(const XEvent &event) {
    // A press hides the tip before anything else answers it.
    if (tooltips_) {
        tooltips_->OnMouseDown(LocalToWindow(event.GetWhere()));
    }
    bool taken = false;
    if (IsPlayingMedia(1)) {
        StopMedia(1);
        taken = true;
    }
    channel_.Stop();
    if (introAnim_ && introAnim_->IsRunning()) {
        introAnim_->EndSequence();
        taken = true;
    }
    if (stagedAnim_ && stagedAnim_->IsRunning()) {
        stagedAnim_->EndSequence();
        taken = true;
    }
    if (slideDriver_) {
        slideDriver_->Finish();
        slideDriver_.reset();
        taken = true;
    }
    if (taken) {
        return 1;
    }
    return FarwindPane::HandleMouseDown(event);
}

int NavPane::HandleMouseMoved(const XEvent &event) {
    if (gIslandSignedIn == 0 || animLayer_ == nullptr) {
        return 1;
    }
    XAnimation *under = animLayer_->FindAnimationAt(event.GetWhere());
    if (auto *rollover = dynamic_cast<MRollover *>(under)) {
        rollover->RollOver(event);
    } else if (under != nullptr && under == idleAnim_.get() && locationButton_) {
        locationButton_->RollOver(event);
    } else {
        MRollover::ClearCurrent();
    }
    return 1;
}

int NavPane::MouseLeave() {
    MRollover::ClearCurrent();
    return 0;
}
