/*
 * Runs the island scene: it builds the buttons, boat and panorama and drives the introduction,
 * sign-in, turning and leaving. Longer actions are chains in which the end of one step starts the
 * next: posted commands arrive in HandleCommand, finished media in OnMediaDone, ended animations
 * in EndAnimation and slide messages in ListenToMessage. facing_ selects the resources of the
 * current location, sliding_ tells a live slide from a late message, and gIslandSignedIn holds
 * back rollovers, scanning and leaving until a sign-in. Build has to store the layers before the
 * scene can be made.
 */
#include "game/NavPane.h"

#include "framework/controls/XScanMgr.h"
#include "framework/controls/XScanPointer.h"
#include "framework/core/CAdultPrefs.h"
#include "framework/core/MFrameworkServices.h"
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
#include "framework/media/ResourceChain.h"
#include "framework/media/ResourceTypes.h"
#include "framework/media/XAnimSet.h"
#include "framework/media/XPixelMap.h"
#include "game/AnimSync.h"
#include "game/ChooseUserDialog.h"
#include "game/FFarwindApp.h"
#include "game/FWButton.h"
#include "game/FWToolTips.h"
#include "game/HotButton.h"
#include "game/NavIds.h"
#include "game/NavStick.h"
#include "game/StagedAnim.h"
#include "game/TiledAnim.h"
#include "platform/Exceptions.h"
#include "resources/CursorTable.h"
#include "text/CTTTextBox.h"
#include "text/CTextBox.h"
#include "text/CTextBuffer.h"
#include "text/CToolTipManager.h"
#include "text/ModulePalette.h"

#include <utility>

// Kept outside the pane so that it outlives it: a pane built after a visit to an activity still
// finds the child signed in.
int32_t gIslandSignedIn = 0;

namespace {

using namespace nav;

// Indexed by facing, in the same order as the per-location tables.
constexpr int32_t kLocationCommand[kFacingCount] = {NavPane::kGoClue, NavPane::kGoAirShow,
                                                    NavPane::kGoStadium, NavPane::kGoRebus};

// The map buttons' and the location button's sounds.
constexpr FWButtonSounds kMapSounds{kMapSound, kMapPressedSound};
constexpr FWButtonSounds kSignInSounds{kSignInSound, kSignInPressedSound};

// Gives 0 without an application, which FaceFromPreviousModule treats like an unknown module.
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

// The log is closed when the character at index 13 is 'C'. The fallback string holds no 'C', so a
// child without an entry has an open log; so does a missing user or a store that cannot be read.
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

// Searches the first n characters of the clue status, n being the stored total, and a single 'N'
// is enough to answer false. The loop also ends with the string, so a total larger than its length
// reads nothing beyond it. No user, or a store that cannot be read, counts as having no open clue.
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
    // The sequence stays in the unique_ptr until it is handed over, so nothing leaks when loading
    // it throws.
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

// The scanning pointer's picture: the hand shown over a location, in the island's black and
// white (never index 0, which is transparent); null when the program has no such cursor.
std::unique_ptr<XPixelMap> MakeScanPointerPicture() {
    const resources::CursorImage hand = resources::FindCursor(NavPane::kLocationCursor);
    if (hand.IsEmpty()) {
        return nullptr;
    }
    auto picture = std::make_unique<XPixelMap>(XSize(hand.width, hand.height));
    const uint8_t black = FindNearestPaletteIndex(0, 0, 0, 9, 247);
    const uint8_t white = FindNearestPaletteIndex(255, 255, 255, 9, 247);
    XLocker lock(*picture);
    const XPixelRows rows = picture->GetPixelRows();
    // The loops are limited by both the cursor's size and the map's, and rows are reached through
    // rowStep, which need not equal the width.
    for (int32_t y = 0; y < hand.height && y < rows.height; ++y) {
        uint8_t *row = rows.bits + y * rows.rowStep;
        for (int32_t x = 0; x < hand.width && x < rows.width; ++x) {
            const uint8_t pixel = hand.pixels[static_cast<size_t>(y * hand.width + x)];
            // Pixels that are neither black nor white become index 0 and so stay transparent.
            row[x] = pixel == resources::CursorImage::kBlack   ? black
                     : pixel == resources::CursorImage::kWhite ? white
                                                               : 0;
        }
    }
    return picture;
}

} // namespace

NavPane::NavPane(XPane *parent, const XRect &bounds) : FarwindPane(parent, bounds) {}

NavPane::~NavPane() {
    // Comes first because the scan manager has been given references to the map buttons destroyed
    // below.
    WithdrawScanTargets();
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
    // The driver goes before the panorama and the location buttons, which Turn added to it.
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

void NavPane::BuildPane(const XModuleLayers &layers) {
    Build(layers.background, layers.staticLayer, layers.animation);
}

// Runs twice when the introduction is pending. The first call shows the title and the busy cursor
// and blocks the adult switch; FinishIntro then clears the pending flag and calls again with the
// stored layers to make the scene. The nest pad mode is read before BuildScene because the exit
// button, sign-in button and name box depend on it.
void NavPane::Build(XBackgroundLayer *background, XStaticLayer *staticLayer,
                    XAnimationLayer *animation) {
    backgroundLayer_ = background;
    staticLayer_ = staticLayer;
    animLayer_ = animation;
    XKidTracker *tracker = GetKidTracker();
    nestPadMode_ = tracker != nullptr ? tracker->UsesNestPad() : 0;
    if (IntroPending()) {
        if (backgroundLayer_ != nullptr) {
            backgroundLayer_->SetPictureID(kTitlePicture);
        }
        UpdateNow();
        SetCursorById(XCursorID(kWaitCursor));
        AllowSwitch(0);
        return;
    }
    BuildScene();
}

void NavPane::BuildScene() {
    if (animLayer_ == nullptr) {
        return;
    }
    // The island's pictures are read once from their packed set while the scene is made.
    const std::unique_ptr<XAnimSet> preload = PreloadSpriteSet(kIslandFrames);
    BuildIslandAnimations(animLayer_);
    if (backgroundLayer_ != nullptr) {
        backgroundLayer_->SetPictureID(kIslandPicture);
    }
    // The tip manager must exist before the builders below, which register their tips with it;
    // without one those tips would be dropped silently.
    BuildTips();
    BuildExitButton();
    // Sets facing_ as well as returning the boat's stage, so it has to precede the map buttons,
    // sign and location button, which choose their resources by facing.
    const int32_t boatStage = FaceFromPreviousModule();
    BuildMapButtons();
    BuildSign();
    BuildBoat(boatStage);
    BuildStick();
    BuildSignInButton();
    BuildNameBox();
    BuildFrameOverlay();
    BuildPanorama();
    locationButton_ = MakeLocationButton(facing_, 0);
    AddTip(locationButton_.get(), kLocationTip[facing_]);
    BuildIdleAnim();

    // With someone signed in there is no sign-in to wait for, so the idle animation and the
    // greeting are queued at once. Otherwise this is left to the steps after the sign-in.
    if (gIslandSignedIn != 0) {
        ::PostCommand(this, kStartIdle);
        ::PostCommand(this, kReturnGreeting);
        AllowSwitch(1);
        if (TipsEnabled()) {
            EnableTips();
        }
    }
}

void NavPane::BuildTips() {
    tooltips_.reset();
    tooltips_ = FWToolTips::MakeManager();
    // The hub's top layer is no text layer: the box is put on it here.
    if (CTTTextBox *box = tooltips_->GetTipBox()) {
        box->SetLayer(animLayer_, false);
    }
    // Tips stay off until BuildScene finds someone signed in or Greet runs, and even then the tips
    // preference decides.
    tooltips_->Disable();
}

void NavPane::BuildExitButton() {
    const FWButtonImages images = nestPadMode_ != 0
                                      ? FWButtonImages{kNestPadExitImage, kNestPadExitPressedImage}
                                      : FWButtonImages{kExitImage, kExitPressedImage};
    exitButton_ = std::make_unique<FWButton>(kExit, this, animLayer_, kExitAt, images, nullptr);
    exitButton_->SetOrder(10);
    AddTip(exitButton_.get(), kExitTip);
}

// Facing and boat stage are chosen together because they count in opposite directions: coming back
// from Rebus gives facing 3 and stage 1, from Stadium 2 and 2. Modules without a case, Clue
// Central among them, give 0 for both.
int32_t NavPane::FaceFromPreviousModule() {
    switch (PreviousModule()) {
    case FFarwindApp::kAirShowModule:
        facing_ = 1;
        return 3;
    case FFarwindApp::kStadiumModule:
        facing_ = 2;
        return 2;
    case FFarwindApp::kRebusModule:
        facing_ = 3;
        return 1;
    default:
        facing_ = 0;
        return 0;
    }
}

void NavPane::BuildSign() {
    sign_ = std::make_unique<XSpriteAnimation>(animLayer_);
    sign_->SetSpriteIDAndMoveTo(kSignSprite[facing_], kSignAt);
}

void NavPane::BuildBoat(int32_t stage) {
    stagedAnim_ = std::make_unique<StagedAnim>(animLayer_, 0, nullptr, -1);
    for (const BoatStage &boat : kBoatStages) {
        stagedAnim_->AddStage(StagedAnimStage{boat.key, boat.forward, boat.backward});
    }
    try {
        stagedAnim_->GoToStage(stage);
    } catch (const CException &) {
        // A boat without its picture: the island works without it.
    }
    // Set after the first stage is chosen, so placing the boat does not call back into this pane.
    stagedAnim_->SetClient(this);
}

void NavPane::BuildStick() {
    stick_ = std::make_unique<NavStick>(animLayer_, kStickSprite, kStickDownSprite, kStickUpSprite,
                                        kTurnDown, kTurnUp, this, kStickDownSound, kStickUpSound);
    stick_->SetOrder(5);
    stick_->MoveTo(kStickAt);
    XRect bounds;
    stick_->GetBounds(bounds);
    // The stick carries two tips, one for each half. If its bounds run from 87 to 128, the width
    // is 41 and half is 20: the left area ends at 108 and the right one begins at 109, so the two
    // do not share a column.
    const int32_t half = bounds.Width() / 2;
    AddRectTip(XRect(bounds.left, bounds.top, bounds.right - half, bounds.bottom), kTurnDownTip);
    AddRectTip(XRect(bounds.right - half + 1, bounds.top, bounds.right, bounds.bottom), kTurnUpTip);
}

void NavPane::BuildSignInButton() {
    signInButton_ = std::make_unique<HotButton>(kSignIn, this, animLayer_, kSignInAt,
                                                FWButtonImages{kSignInImage, kSignInPressedImage},
                                                0, HotButton::kImageMode, &kSignInSounds);
    // In nest pad mode the button is dimmed and gets no tip; the sign-in then comes from the
    // command posted after the title sequence.
    if (nestPadMode_ != 0) {
        signInButton_->SetState(FWButton::kDimmed, false);
    } else {
        AddTip(signInButton_.get(), kSignInTip);
    }
}

void NavPane::BuildNameBox() {
    nameBox_ = std::make_unique<CTextBox>(kNameBoxBounds, 0, CTextBuffer(""), kNameFont,
                                          kNameAlignment, XRect(0, 0, 0, 0));
    nameBox_->SetFontNumber(static_cast<int16_t>(nameBox_->GetFontNumber() + 1));
    nameBox_->SetLayer(animLayer_, false);
    nameBox_->SetOrder(10);
    UpdateNameBox();
}

void NavPane::BuildFrameOverlay() {
    frameOverlay_ = std::make_unique<XSpriteAnimation>(animLayer_);
    frameOverlay_->SetSpriteIDAndMoveTo(kFrameOverlaySprite, XPoint(0, 0));
    frameOverlay_->SetOrder(-10);
}

void NavPane::BuildPanorama() {
    panorama_ = std::make_unique<TiledAnim>(animLayer_);
    panorama_->SetSpriteIDAndMoveTo(kPanoramaSprite, kPanoramaAt);
    panorama_->SetOrder(-40);
    // The panorama starts as one tile whose right edge is set to the screen's width. Turn widens
    // these bounds by a tile and CompleteSlide trims them again.
    XRect tile = panorama_->GetTileBounds();
    tile.right = kScreenWidth;
    panorama_->SetBounds(tile);
}

void NavPane::BuildIdleAnim() {
    idleAnim_ = std::make_unique<NavIdleAnim>(animLayer_, kIdleTracks, 0, this);
    idleAnim_->SetOrder(-19);
}

// shiftX is 0 for the button at rest and -640 or 640 for one waiting beside the screen to slide
// in. Clue Central with a shift of 640 starts at x = 154 + 640 = 794.
std::unique_ptr<HotButton> NavPane::MakeLocationButton(int16_t facing, int32_t shiftX) {
    const XPoint at(kLocationAt[facing].x + shiftX, kLocationAt[facing].y);
    auto button =
        std::make_unique<HotButton>(kLocationCommand[facing], this, animLayer_, at,
                                    FWButtonImages{kLocationImage[facing], kLocationImage[facing]},
                                    kLocationCursor, HotButton::kCursorMode, &kMapSounds);
    button->SetOrder(-20);
    return button;
}

// Runs again on each turn, since the commands, places and pictures depend on facing_. A button's
// tip is removed while the button still exists, so the tip manager is not left with a pointer to a
// destroyed one.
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
    OfferScanTargets();
}

void NavPane::WithdrawScanTargets() {
    if (XScanMgr *scan = XScanMgr::Get()) {
        // The manager is given the same list that was added, so the list may be cleared only after
        // this call.
        scan->RemoveRefs(scanTargets_);
    }
    scanTargets_.clear();
}

// Withdraws the earlier targets first, so repeated calls do not offer a button twice. Before the
// sign-in it stops there, which is why SignIn calls it again once gIslandSignedIn is set.
void NavPane::OfferScanTargets() {
    WithdrawScanTargets();
    XScanMgr *scan = XScanMgr::Get();
    if (scan == nullptr || gIslandSignedIn == 0) {
        return;
    }
    for (const auto &button : mapButtons_) {
        if (button) {
            scanTargets_.emplace_back(static_cast<XAnimation *>(button.get()));
        }
    }
    scan->AddRefs(scanTargets_);
    // The picture is made when the pointer has none, so later calls keep the one already there.
    if (scan->GetPointer() != nullptr && scan->GetPointer()->GetPicture() == nullptr) {
        scan->SetPointerPicture(MakeScanPointerPicture().release());
    }
    // The island can be scanned from now on: Control+Alt+S starts and stops it.
    if (scan->GetState() == XScanMgr::kIdle) {
        scan->SetState(XScanMgr::kStopped);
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
    // In nest pad mode the tracker's name shows without a sign-in. Otherwise a current user is not
    // enough: the name waits until the sign-in on the island is done, and the box is empty until
    // then.
    const bool named =
        tracker != nullptr &&
        (nestPadMode_ != 0 || (tracker->HasCurrentUser() != 0 && gIslandSignedIn != 0));
    nameBox_->SetText(named ? CTextBuffer(tracker->GetCurrentUserName().CStr()) : CTextBuffer(""));
    nameBox_->Reflow(nullptr, true);
}

// The tip helpers do nothing without a manager, so their callers need no check of their own.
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
            // Hidden while the goodbye plays, so it cannot be pressed again; EndAnimation shows it
            // before sending the quit command.
            exitButton_->SetVisible(false);
        }
        goodbyeAnim_.reset();
        goodbyeAnim_ = std::make_unique<TSequenceAnimation>(animLayer_, 2, kGoodbyeTag, this);
        if (Queue(*goodbyeAnim_, nestPadMode_ != 0 ? kNestPadGoodbyeAnim : kGoodbyeAnim, false)) {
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
        // Greet finishes by allowing the switch, so the flag is read beforehand and put back after
        // it. The 1 used without an application has no effect, as AllowSwitch does nothing then.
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
    // The pointer is still over the button that was pressed, so its hot look or cursor is taken
    // back here.
    MRollover::ClearCurrent();
}

// Links the steps of an arrival: the title sequence leads to the sign-in, and that to the full
// introduction, which goes on to Clue Central, or to the greeting, which stays on the island.
// HandleCommand and the nest pad sign-in also call it directly to enter the chain at a given step.
void NavPane::OnMediaDone(int32_t doneCommand) {
    switch (doneCommand) {
    case kFinishIntro:
        FinishIntro();
        break;
    case kFullIntro:
        PlayMediaSequence(kFullIntroSequence, kSwitchToClue, 0, nullptr, kUsualOrder);
        break;
    case kGreeting:
        Greet();
        break;
    // Posted, so the sign-in dialog opens after this callback has returned and not inside it.
    case kAfterTitle:
        ::PostCommand(this, kSignInWithSound);
        break;
    case kSwitchToClue:
        // Lifts the block set for the introduction and sign-in before the island is left.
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
    // The first sound covers two cases, a closed log and no open clue; the usual greeting needs
    // both an open log and an open clue.
    channel_.Play(IsMysteryLogClosed() || HasNoOpenClue() ? kNoOpenClueSound : kGreetingSound);
    if (TipsEnabled()) {
        EnableTips();
    }
    AllowSwitch(1);
}

// Speaks just when the previous module was one of the four activities. A closed log stays silent
// here, although Greet plays a sound for it.
void NavPane::ReturnGreeting() {
    switch (PreviousModule()) {
    case FFarwindApp::kRebusModule:
    case FFarwindApp::kStadiumModule:
    case FFarwindApp::kAirShowModule:
    case FFarwindApp::kClueModule:
        if (!IsMysteryLogClosed()) {
            channel_.Play(HasNoOpenClue() ? kNoOpenClueSound : kOpenClueSound);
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
    introAnim_ = std::make_unique<TSequenceAnimation>(animLayer_, 2, kIntroTag, this);
    if (!Queue(*introAnim_, kIntroAnim, false)) {
        // No introduction: straight on to the sign-in.
        ::PostCommand(this, kFinishIntro);
        return;
    }
    // The first frame is chosen and put in place before the start, so the animation does not begin
    // elsewhere.
    introAnim_->GoToFrame(0);
    introAnim_->MoveTo(XPoint(-1, -1));
    introAnim_->Start();
}

// The order matters: the pending flag has to be cleared before Build, which would otherwise show
// the title again and make no scene. The end of the title sequence arrives as kAfterTitle and
// opens the sign-in.
void NavPane::FinishIntro() {
    XCursorSaver busy{XCursorID(kWaitCursor)};
    // EndAnimation posts the command that leads here, so the animation is not destroyed inside its
    // own callback.
    introAnim_.reset();
    PlayMediaSequence(kTitleSequence, kAfterTitle, 0, nullptr, kUsualOrder);
    if (FFarwindApp *app = GetFarwindApp()) {
        app->ClearIslandIntroPending();
    }
    Build(backgroundLayer_, staticLayer_, animLayer_);
    UpdateNow();
}

// The greeting is chosen for a current user who is not the guest and whose stored flag says the
// full introduction is no longer needed. The guest gets the full introduction at each sign-in,
// whatever the store says, and so does a child whose store cannot be read.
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

// Must run after NextAfterSignIn, which reads the same flag; in the other order a first visit
// would get the short greeting.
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

// Signs in by one of two routes. Nest pad mode needs no dialog: the user counts as signed in and
// the next step follows at once. Otherwise the dialog runs, and its result decides between going
// on and restoring the idle animation and the adult switch.
void NavPane::SignIn(int32_t command) {
    if (nestPadMode_ != 0) {
        gIslandSignedIn = 1;
        OfferScanTargets();
        const int32_t next = NextAfterSignIn();
        if (next == kFullIntro && animLayer_ != nullptr) {
            // With a floor of 10 the stick, at order 5, and the location button, at -20, no longer
            // take presses during the full introduction.
            animLayer_->SetHitTestFloor(10);
        }
        OnMediaDone(next);
        ClearNeedsFullIntro();
        return;
    }
    // Held by pointer so that ownership can pass to the dialog, which then decides how long the
    // busy cursor lasts.
    auto busy = std::make_unique<XCursorSaver>(XCursorID(kWaitCursor));
    FFarwindApp *app = GetFarwindApp();
    // Read before the switch is blocked, so that a cancelled sign-in can put back what was there.
    const int32_t savedSwitch = app != nullptr ? app->IsAdultSwitchAllowed() : 1;
    AllowSwitch(0);
    if (command == kSignInWithSound) {
        channel_.Play(kChooseNameSound);
    }
    StopIdleAnimation();
    // The flag is 1 for the sign-in button's command and 0 for the sign-in that follows the title.
    const int32_t result = RunChooseUserDialog(this, command == kSignIn ? 1 : 0,
                                               CAdultPrefs().GetAllowAdd(), std::move(busy));
    // Cuts off the spoken prompt if the dialog closes before it has ended.
    channel_.Stop();
    const bool ok = result == static_cast<int32_t>(MakeFourCharCode("OK  "));
    const int32_t next = NextAfterSignIn();
    // A cancelled sign-in must leave the island's buttons pressable.
    if (ok && next == kFullIntro && animLayer_ != nullptr) {
        animLayer_->SetHitTestFloor(10);
    }
    UpdateNow();
    if (ok) {
        // Set before the next two calls, which both test it: the scan targets would not be offered
        // and the name box would stay empty.
        gIslandSignedIn = 1;
        OfferScanTargets();
        UpdateNameBox();
        // The next step is passed along as the follow-up command of this sound, so the
        // introduction or greeting comes after it.
        PlaySideSound(kSignedInSound, next, 0);
        ClearNeedsFullIntro();
    } else {
        ::PostCommand(this, kStartIdle);
        AllowSwitch(savedSwitch);
    }
    ShowLocationCursorUnderPointer();
}

// Looks up what is under the pointer afresh after the dialog, without waiting for the mouse to
// move. The idle animation counts as the location button here, as it does in HandleMouseMoved.
void NavPane::ShowLocationCursorUnderPointer() {
    if (animLayer_ == nullptr || !locationButton_) {
        return;
    }
    XEvent event;
    event.SetWhere(XGetMouseLocation(this));
    XAnimation *under = animLayer_->FindAnimationAt(event.GetWhere());
    if (under == locationButton_.get() || (under != nullptr && under == idleAnim_.get())) {
        // The button becomes the current rollover (its leave puts the arrow back); the hand is
        // set outright, as the dialog's cursor replaced it while the button stayed current.
        locationButton_->RollOver(event);
        SetCursorById(XCursorID(kLocationCursor));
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
        // Queue stands to the left of the || so that it runs even when the lead-in was accepted.
        // Either sequence alone is enough to start the animation: a missing lead-in goes straight
        // to the loop.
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
    // Empties the queue so that a later start does not carry on with the sequences of the location
    // just left.
    idleAnim_->ClearQueueIfIdle();
    idleAnim_->GoToFrame(0);
}

// ---- Turning --------------------------------------------------------------------------------

void NavPane::Turn(int32_t direction) {
    // A turn has two phases. First the boat steps to its next stage while the panorama, the next
    // location button and the new map buttons are prepared. When the boat's transition ends,
    // EndAnimation starts the driver that slides the scenery, and the driver's done message leads
    // to EndSlide.
    if (!stagedAnim_ || !panorama_) {
        return;
    }
    // A slide still under way is taken to its end first, so the new turn starts from settled
    // positions.
    if (slideDriver_ && sliding_ != 0) {
        slideDriver_->Finish();
    }
    // The earlier slide ends here; its 'SldF' comes while this turn slides and is ignored.
    if (slideDriver_ || nextLocationButton_) {
        CompleteSlide();
    }
    ::PostCommand(this, kStopIdle);
    // Kept for EndAnimation, which derives the direction of the slide from it.
    slideDirection_ = static_cast<int16_t>(direction);
    bool stepped = true;
    try {
        // Stages run against facings: turning down from Clue Central leads to Rebus, facing 3 but
        // stage 1.
        stagedAnim_->Step(direction < 0);
    } catch (const CException &) {
        stepped = false;
    }

    XRect area;
    panorama_->GetBounds(area);
    const int32_t tileWidth = panorama_->GetTileBounds().Width();
    // The panorama grows by one tile on the side being turned to, so the slide has picture to
    // bring into view.
    if (direction < 0) {
        area.left -= tileWidth;
    } else {
        area.right += tileWidth;
    }
    panorama_->SetBounds(area);

    // Adding the count keeps the remainder from going negative: turning down from facing 0 gives
    // (0 - 1 + 4) % 4 = 3.
    facing_ = static_cast<int16_t>((facing_ + direction + kFacingCount) % kFacingCount);
    nextLocationButton_ = MakeLocationButton(facing_, direction < 0 ? -640 : 640);
    BuildMapButtons();
    // The map buttons already belong to the new facing, but stay hidden until EndAnimation has
    // started the slide.
    ShowMapButtons(false);

    sliding_ = 1;
    slideDriver_ = std::make_unique<AnimSync>(kSlidePeriodMs, 0);
    slideDriver_->AddListener(this);
    slideDriver_->AddAnimation(panorama_.get(), 20, 0);
    // Both location buttons get the same value, so they move together and keep their distance.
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

// Tells by address which animation ended. The extra test in the first two conditions keeps a null
// argument from matching an animation that does not exist. For the boat the driver must exist, so
// a transition outside a turn is ignored.
void NavPane::EndAnimation(TSequenceAnimation *animation, bool halted) {
    if (animation == introAnim_.get() && introAnim_) {
        ::PostCommand(this, kFinishIntro);
    } else if (animation == goodbyeAnim_.get() && goodbyeAnim_) {
        if (exitButton_) {
            exitButton_->SetVisible(true);
        }
        SendCommand(kQuitCommand);
    } else if (animation == stagedAnim_.get() && slideDriver_) {
        // The scenery moves against the turn: turning down gives 1, which carries the next button
        // rightwards from its place 640 to the left.
        slideDriver_->Start(static_cast<int16_t>(slideDirection_ < 0 ? 1 : -1), 0, kSlideSteps);
        if (halted) {
            // A halted turn does not slide: the slide jumps to its end, without its sound.
            slideDriver_->Finish();
            slideDriver_.reset();
        }
        slideDirection_ = 0;
        if (!halted) {
            channel_.Play(kSlideSound);
        }
        ShowMapButtons(true);
    }
}

// Runs inside the driver's own notification, so the clean-up that destroys the driver is posted.
// Setting sliding_ to 0 keeps a second message from posting again and lets EndSlide through,
// unless a new turn has set it in the meantime.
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
    // The scene is settled before the idle animation that Turn stopped is started again, now with
    // the new location's sequences.
    CompleteSlide();
    ::PostCommand(this, kStartIdle);
}

// Settles the scene after a slide, whether it ended by itself or a new turn replaced it. The
// driver goes first because it was given the old location button, which the move below destroys.
// Without a next button the current one and its tip stay as they are.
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
        // Cuts off whole tiles lying outside the screen, which leaves the visible picture where it
        // is. With tile and screen both 640 wide, bounds from -640 to 640 become 0 to 640: the
        // left edge moves once, and the right one stays because 640 - 640 is below 640. A tile
        // width of 0 would keep the loops from ending, hence the first test.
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
        // The sign changes with the end of the slide, although facing_ has held the new value
        // since the turn began.
        sign_->SetSpriteID(kSignSprite[facing_]);
    }
    sliding_ = 0;
}

// ---- Mouse ----------------------------------------------------------------------------------

int NavPane::WantsMouseMoved() {
    // Moves are declined while a modal dialog is up, so the island's buttons do not react behind
    // it.
    return XPaneDialog::GetTopModal() == nullptr ? 1 : 0;
}

// A press first cuts short what is playing. If it ended media, the introduction, the boat's
// transition or a slide, it is used up and reaches no button; stopping the channel's sound does
// not use it up. The checks do not exclude one another, so one press can end several of these.
int NavPane::HandleMouseDown(const XEvent &event) {
    // A press hides the tip before anything else answers it.
    if (tooltips_) {
        // The tip manager is given window coordinates, while the event holds the pane's own.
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
    // Checked after the boat, so a slide that began because its transition was ended is finished
    // by the same press.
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

// Nothing reacts before the sign-in. After it, a rollover under the pointer answers for itself,
// the idle animation passes the event to the location button, and other places clear the current
// rollover.
int NavPane::HandleMouseMoved(const XEvent &event) {
    if (gIslandSignedIn == 0 || animLayer_ == nullptr) {
        return 1;
    }
    XAnimation *under = animLayer_->FindAnimationAt(event.GetWhere());
    // The cast of a null pointer gives null, so an empty spot falls through to the last branch.
    if (auto *rollover = dynamic_cast<MRollover *>(under)) {
        rollover->RollOver(event);
    } else if (under != nullptr && under == idleAnim_.get() && locationButton_) {
        locationButton_->RollOver(event);
    } else {
        MRollover::ClearCurrent();
    }
    return 1;
}

// Without this a hot picture or hand cursor would remain when the pointer goes straight from a
// button out of the pane.
int NavPane::MouseLeave() {
    MRollover::ClearCurrent();
    return 0;
}
