#include "activities/stadium/JStadiumPane.h"

#include "activities/services/CProblemManager.h"
#include "activities/services/GrossSlide.h"
#include "activities/stadium/FSMVocabulary.h"
#include "activities/stadium/SAnimationManager.h"
#include "activities/stadium/SClassicScriptList.h"
#include "activities/stadium/SJudging.h"
#include "activities/stadium/SManagedClassicAnimation.h"
#include "activities/stadium/SManagedPixcelAnimation.h"
#include "activities/stadium/StadiumAutomata.h"
#include "framework/core/CAdultPrefs.h"
#include "framework/core/CUserPrefs.h"
#include "framework/core/XEvent.h"
#include "framework/core/XKidTracker.h"
#include "framework/core/XPostedCmd.h"
#include "framework/display/CRemapBackgroundLayer.h"
#include "framework/display/XCursorSaver.h"
#include "framework/display/XSpriteAnimation.h"
#include "framework/display/XTracker.h"
#include "framework/sound/CSoundData.h"
#include "framework/sound/XChannelSound.h"
#include "game/FWButton.h"
#include "game/FWRadioButton.h"
#include "game/FWRadioGroup.h"
#include "platform/Exceptions.h"
#include "text/CTextBuffer.h"
#include "text/CToolTipManager.h"
#include "text/ModulePalette.h"

#include <algorithm>
#include <string>

using namespace stadiumlayout;

namespace {

constexpr int32_t kGridCount = 17;
constexpr int32_t kFirstTipColour = 9;
constexpr int32_t kTipColourCount = 247;
constexpr int32_t kAmbientKind = 1;
constexpr int32_t kAmbientOrder = 2147483647;
constexpr int32_t kAmbientAnims[] = {103002, 830010, 830043};
constexpr int32_t kAmbientShortestMs = 70000;
constexpr int32_t kAmbientLongestMs = 120000;
constexpr int32_t kFirstMachinePicture = 100209;
constexpr int32_t kLastPaletteMachine = 12;

SRectGrid MakeCellGrid() {
    return SRectGrid(kCellOrigin.x, kCellOrigin.y, kSide, kSide, kCellCount, kCellRects,
                     kCellAnchors, kModelRect, kModelOffset);
}

SRectGrid MakePaletteGrid() {
    return SRectGrid(kPaletteOrigin.x, kPaletteOrigin.y, kPaletteColumns, kPaletteRows,
                     kPaletteCount, kPaletteRects, kPaletteAnchors, kModelRect, kModelOffset);
}

std::unique_ptr<StadiumAutomata> NewGrid() {
    return std::make_unique<StadiumAutomata>(kSide);
}

// The folder name comes from the archives; it may only name a folder inside the child's own.
XString FolderNameOnly(const XString &text) {
    std::string name = text.CStr();
    std::replace_if(
        name.begin(), name.end(), [](char c) { return c == '/' || c == '\\'; }, '_');
    if (name.empty() || name == "." || name == "..") {
        name = "_";
    }
    return XString(name.c_str());
}

} // namespace

JStadiumPane::SavedRun::SavedRun() = default;
JStadiumPane::SavedRun::~SavedRun() = default;

JStadiumPane::JStadiumPane(XPane *parent)
    : FarwindPane(parent, parent->GetLocalBounds()), XTimer(kTimerMs, 1), cellGrid_(MakeCellGrid()),
      paletteGrid_(MakePaletteGrid()) {
    LoadTransitionAnimTable();
}

JStadiumPane::~JStadiumPane() {
    for (int32_t cell = 0; cell < kCellCount; ++cell) {
        cellActors_[static_cast<size_t>(cell)].reset();
        cellFaders_[static_cast<size_t>(cell)].reset();
    }
    modeGroup_.reset();
    kindGroup_.reset();
    dragAnchor_.reset();
    dragStart_.reset();
    animationManager_.reset();
    toolTips_.reset();
    problemManager_.reset();
    guideBackdrop_.reset();
    paletteFaders_.clear();
    setUpFolder_ = XDirSpec();
    nameText_.reset();
    extensionText_.reset();
    // The mixes of the last run keep their sounds cached; nothing plays them once the pane goes.
    ClearSoundDataCache();
}

// ---- Set-up ---------------------------------------------------------------------------------

void JStadiumPane::SetUp(CRemapBackgroundLayer *background, XLayer *staticLayer,
                         XAnimationLayer *animation) {
    BuildIslandAnimations(animation);
    MakeGrids();
    backgroundLayer_ = background;
    staticLayer_ = staticLayer;
    animationLayer_ = animation;
    if (backgroundLayer_ != nullptr) {
        backgroundLayer_->ClearRemaps();
        backgroundLayer_->SetPictureID(kBackground);
    }
    MakeToolTips();
    ReadOptions();
    MakeControls();
    CreateOdometer();
    animationManager_ = std::make_unique<SAnimationManager>(animation, this);
    MakeCellActors();
    stepCount_ = 0;
    kind_ = 0;
    current_->ClearAll();
    historyCount_ = 0;
    placedCount_ = 0;
    MakeSetUpFolder();
    RefreshAll();
    for (int32_t anim : kAmbientAnims) {
        AddAmbientAnim(anim, kAmbientKind, kAmbientOrder);
    }
    SetAmbientInterval(kAmbientShortestMs, kAmbientLongestMs);
}

void JStadiumPane::MakeGrids() {
    std::vector<std::unique_ptr<StadiumAutomata> *> grids = {
        &current_,
        &next_,
        &start_,
        &history1_,
        &history2_,
        &problemStart_,
        &problemStartCopy_,
        &problemHistory1_,
        &problemHistory2_,
        &problemRun_.current,
        &problemRun_.start,
        &problemRun_.history1,
        &problemRun_.history2,
        &otherKindRun_.current,
        &otherKindRun_.start,
        &otherKindRun_.history1,
        &otherKindRun_.history2,
    };
    static_assert(kGridCount == 17);
    for (std::unique_ptr<StadiumAutomata> *grid : grids) {
        *grid = NewGrid();
    }
}

void JStadiumPane::MakeToolTips() {
    const uint8_t black = FindNearestPaletteIndex(0, 0, 0, kFirstTipColour, kTipColourCount);
    const uint8_t yellow = FindNearestPaletteIndex(255, 255, 100, kFirstTipColour, kTipColourCount);
    toolTips_ = std::make_unique<CToolTipManager>(kTipFont, black, yellow, black);
    toolTips_->CreateTipBox();
}

void JStadiumPane::ReadOptions() {
    CAdultPrefs adult;
    if (adult.GetEnableToolTips() == 0) {
        toolTips_->Disable();
    }
    savingAllowed_ = adult.GetAllowSaving();
    CUserPrefs child(&GetUserPrefs());
    growSlidesAllowed_ = child.GetAllowGrowSlides();
}

void JStadiumPane::MakeControls() {
    for (size_t i = 0; i < kMainControls.size(); ++i) {
        const ControlLayout &layout = kMainControls[i];
        const FWButtonSounds *sounds =
            layout.sounds.press != 0 || layout.sounds.click != 0 ? &layout.sounds : nullptr;
        std::unique_ptr<FWButton> control;
        if (layout.kind == ControlKind::kButton) {
            control = std::make_unique<FWButton>(layout.command, this, animationLayer_,
                                                 layout.position, layout.images, sounds);
        } else {
            std::unique_ptr<FWRadioGroup> &group =
                layout.kind == ControlKind::kModeRadio ? modeGroup_ : kindGroup_;
            if (!group) {
                group = std::make_unique<FWRadioGroup>();
            }
            auto radio =
                std::make_unique<FWRadioButton>(group.get(), layout.command, this, animationLayer_,
                                                layout.position, layout.images, sounds);
            group->AddAndSelect(radio.get());
            control = std::move(radio);
        }
        if ((layout.afterMaking & kHide) != 0) {
            control->SetVisible(false);
        }
        if ((layout.afterMaking & kDim) != 0) {
            control->SetState(FWButton::kDimmed, false);
        }
        if (layout.tip != kNoTip) {
            toolTips_->AddTip(control.get(), layout.tip, kTipDelay);
            if ((layout.afterMaking & kTipOff) != 0) {
                toolTips_->DisableTip(control.get());
            }
        }
        controls_[i] = std::move(control);
        // The hint picture comes between the last button and the kind group; each group is
        // dimmed once both its members are in it.
        if (layout.command == 20023) {
            hintSprite_ = std::make_unique<XSpriteAnimation>(animationLayer_);
            hintSprite_->SetSpriteIDAndMoveTo(kHintPicture, kHintPosition);
            hintSprite_->SetVisible(false);
        } else if (layout.command == 20003) {
            modeGroup_->DisableAll(false);
        } else if (layout.command == 20015) {
            kindGroup_->DisableAll(false);
        }
    }
}

void JStadiumPane::MakeCellActors() {
    for (int32_t cell = 0; cell < kCellCount; ++cell) {
        auto actor = std::make_unique<SManagedClassicAnimation>(cellGrid_.Anchor(cell),
                                                                animationLayer_, XPoint(0, 0), 0);
        actor->SetOrder(cellGrid_.CellId(cell));
        actor->SetVisible(false);
        cellActors_[static_cast<size_t>(cell)] = std::move(actor);
    }
}

void JStadiumPane::MakeSetUpFolder() {
    const XString name = FolderNameOnly(CTextBuffer(kSetUpFolderText).ToXString());
    XDirSpec childFolder;
    if (XKidTracker *tracker = GetKidTracker()) {
        childFolder = tracker->GetCurrentUserFolder();
    }
    setUpFolder_ = XDirSpec(childFolder, name);
    nameText_ = std::make_unique<CTextBuffer>(kNameText);
    extensionText_ = std::make_unique<CTextBuffer>(kExtensionText);
}

FWButton *JStadiumPane::GetControl(int32_t command) const {
    for (size_t i = 0; i < kMainControls.size(); ++i) {
        if (kMainControls[i].command == command) {
            return controls_[i].get();
        }
    }
    return nullptr;
}

SManagedClassicAnimation *JStadiumPane::GetCellActor(int32_t cell) const {
    if (cell < 0 || cell >= kCellCount) {
        return nullptr;
    }
    return cellActors_[static_cast<size_t>(cell)].get();
}

// ---- Cells ----------------------------------------------------------------------------------

void JStadiumPane::RefreshCell(int32_t cell) {
    SManagedClassicAnimation *actor = GetCellActor(cell);
    if (actor == nullptr || current_ == nullptr) {
        return;
    }
    actor->RunToEnd();
    actor->SetOrder(cellGrid_.CellId(cell));
    const FSM *machine = current_->CellMachine(cell);
    if (machine == nullptr) {
        actor->SetVisible(false);
        return;
    }
    actor->SetSpriteIDAndMoveTo(StateMediaId(machine->GetState()), cellGrid_.Anchor(cell));
    actor->SetVisible(true);
}

void JStadiumPane::RefreshCells() {
    for (int32_t cell = 0; cell < kCellCount; ++cell) {
        RefreshCell(cell);
    }
    if (mode_ == kProblems && stepCount_ == 0) {
        ShowMachinePictures();
    }
}

void JStadiumPane::ShowMachinePictures() {
    if (current_ == nullptr || problem_.fixedCells.size() < static_cast<size_t>(kCellCount)) {
        return;
    }
    for (int32_t cell = 0; cell < kCellCount; ++cell) {
        const FSM *machine = current_->CellMachine(cell);
        if (machine == nullptr || problem_.fixedCells[static_cast<size_t>(cell)] == ' ') {
            continue;
        }
        SManagedClassicAnimation *actor = GetCellActor(cell);
        actor->SetSpriteID(MachinePicture(machine->GetMachine()));
    }
}

int32_t JStadiumPane::MachinePicture(int32_t machine) {
    if (machine < 1 || machine > kLastPaletteMachine) {
        throw CException("Stadium: no picture for machine " + std::to_string(machine));
    }
    return kFirstMachinePicture + machine;
}

void JStadiumPane::RefreshAll() {
    UpdatePalette();
    RefreshCells();
    UpdateControls();
}

void JStadiumPane::ResetRun() {
    stepCount_ = 0;
    historyCount_ = 0;
    current_->Rewind();
    start_->CopyFrom(*current_);
    RefreshCells();
    UpdateControls();
}

int32_t JStadiumPane::PaletteMachine(int32_t kind, int32_t cell) const {
    if (mode_ != kFreePlay && mode_ != kProblems) {
        throw CException("Stadium: unknown pane mode " + std::to_string(mode_));
    }
    if (cell < 0 || cell >= kPaletteCount) {
        return -1;
    }
    if (mode_ == kProblems && problem_.paletteSlots[static_cast<size_t>(cell)] == 0) {
        return -1;
    }
    if (kind == 1) {
        return cell + 1;
    }
    if (kind == 2) {
        return cell + 7;
    }
    return -1;
}

// ---- Action queue ---------------------------------------------------------------------------

void JStadiumPane::QueueAction(int32_t code, int32_t first, int32_t second) {
    actionQueue_.push_back({code, SPaneAction::HoldOf(code), first, second, 0, 0});
}

void JStadiumPane::QueueCommand(int32_t command, int32_t argument) {
    actionQueue_.push_back({0, 0, 0, -1, command, argument});
}

void JStadiumPane::PushAction(int32_t code, int32_t first, int32_t second) {
    actionQueue_.push_front({code, SPaneAction::HoldOf(code), first, second, 0, 0});
}

void JStadiumPane::RunQueueLater() {
    PostCommand(this, kRunQueue);
    commandPosted_ = 1;
}

void JStadiumPane::SkipFeedback() {
    for (auto entry = actionQueue_.begin(); entry != actionQueue_.end();) {
        if (entry->hold != 0) {
            holdQueue_ = 1;
            break;
        }
        entry = entry->code > kLastUnskippable ? actionQueue_.erase(entry) : entry + 1;
    }
    RunNextAction();
}

int JStadiumPane::HandleCommand(int32_t command, XCmdTarget *sender) {
    if (command == kRunQueue) {
        commandPosted_ = 0;
        if (leaving_ == 0) {
            RunNextAction();
        }
        return 1;
    }
    return FarwindPane::HandleCommand(command, sender);
}

void JStadiumPane::OnMediaDone(int32_t doneCommand) {
    waitingForMedia_ = 0;
    if (leaving_ == 0 && doneCommand == kQueueMediaDone) {
        RunNextAction();
    }
}

void JStadiumPane::OnSequenceAnimClick() {
    PushAction(placedCount_ != 0 ? kHostHintPlaced : kHostHintEmpty);
    if (actionQueue_.size() == 1) {
        RunNextAction();
    }
}

void JStadiumPane::OnAnimationsCancelled() {
    animating_ = 0;
}

void JStadiumPane::OnAnimationsDone() {
    // Running fades end with the fades of the queue, which land with it.
    animating_ = 0;
    readyForTick_ = 1;
    if (leaving_ == 0) {
        RunNextAction();
    }
}

// ---- Mouse ----------------------------------------------------------------------------------

bool JStadiumPane::CanPickUp() const {
    return runMode_ == 0 && stepping_ == 0 && solved_ == 0;
}

bool JStadiumPane::IsOpenInProblem(int32_t cell) const {
    return static_cast<size_t>(cell) < problem_.fixedCells.size() &&
           problem_.fixedCells[static_cast<size_t>(cell)] == ' ';
}

int JStadiumPane::HandleMouseDown(const XEvent &event) {
    const XPoint p = event.GetWhere();
    FWButton *step = GetControl(kStepControl);
    if (mode_ == kProblems && step != nullptr && step->IsVisible() && step->HitTest(p) &&
        (solved_ != 0 || stepCount_ == problem_.stepLimit)) {
        return 1;
    }
    StopMedia(1);
    SkipFeedback();
    if (animationManager_) {
        PostCommand(animationManager_.get(), SAnimationManager::kCancelBatch);
    }
    StopAllSoundChannels();
    if (GrossSlide::GetCurrent() != nullptr || fileDialogOpen_ != 0) {
        return FarwindPane::HandleMouseDown(event);
    }
    if (toolTips_) {
        toolTips_->OnMouseDown(LocalToWindow(p));
    }
    if (guideOpen_ != 0) {
        if (guideBackdrop_ == nullptr || !guideBackdrop_->HitTest(p)) {
            return 1;
        }
        return FarwindPane::HandleMouseDown(event);
    }
    if (editingEnabled_ != 0 && CanPickUp()) {
        if (paletteGrid_.HitCell(p)) {
            const int32_t machine = PaletteMachine(kind_, paletteGrid_.CellAt(p));
            if (machine != -1) {
                dragAnchor_ = paletteGrid_.AnchorAt(p);
                dragStart_ = p;
                dragMachine_ = machine;
            }
        } else if (cellGrid_.HitCell(p)) {
            const int32_t cell = cellGrid_.CellAt(p);
            const FSM *machine = current_ ? current_->CellMachine(cell) : nullptr;
            if (machine != nullptr && (mode_ == kFreePlay || IsOpenInProblem(cell))) {
                dragAnchor_ = cellGrid_.Anchor(cell);
                dragStart_ = p;
                dragMachine_ = machine->GetMachine();
                cellActors_[static_cast<size_t>(cell)]->SetVisible(false);
            }
        }
        if (dragStart_) {
            new XTracker(this); // the framework owns it from here
            return 1;
        }
    }
    return FarwindPane::HandleMouseDown(event);
}

void JStadiumPane::TrackBegin(XTracker &tracker, const XEvent &event) {
    FarwindPane::TrackBegin(tracker, event);
    dragSprite_ = std::make_unique<XSpriteAnimation>(animationLayer_);
    dragSprite_->SetOrder(cellGrid_.EndId());
    dragSprite_->SetSpriteIDAndMoveTo(StateMediaId(InitialStateOf(dragMachine_)),
                                      dragAnchor_.value_or(event.GetWhere()));
    XHideCursor();
    if (stepCount_ > 0) {
        if (mode_ == kFreePlay) {
            hintSprite_->SetVisible(true);
        } else if (FWButton *rewind = GetControl(kProblemRewindControl)) {
            rewind->ToggleAlternate();
        }
    }
}

void JStadiumPane::TrackMove(XTracker &tracker, const XEvent &event) {
    FarwindPane::TrackMove(tracker, event);
    if (dragSprite_) {
        dragSprite_->MoveTo(event.GetWhere() + (cellGrid_.Anchor(0) - cellGrid_.Centre(0)));
    }
}

void JStadiumPane::Refuse(int32_t action) {
    QueueAction(action);
    RunQueueLater();
}

void JStadiumPane::TrackEnd(XTracker &tracker, const XEvent &event) {
    FarwindPane::TrackEnd(tracker, event);
    const XPoint p = event.GetWhere();
    if (stepCount_ > 0) {
        if (mode_ == kFreePlay) {
            hintSprite_->SetVisible(false);
            if (freeDropHintGiven_ == 0) {
                freeDropHintGiven_ = 1;
                Refuse(kRunStartedInFreePlay);
            }
        } else if (FWButton *rewind = GetControl(kProblemRewindControl)) {
            rewind->ToggleAlternate();
        }
    }
    if (dragStart_) {
        const int32_t source = cellGrid_.FindCell(*dragStart_);
        if (source == cellGrid_.GetCount()) {
            DropFromPalette(p);
        } else {
            DropFromGrid(p, source);
        }
    }
    XShowCursor();
    dragAnchor_.reset();
    dragStart_.reset();
    dragSprite_.reset();
}

void JStadiumPane::DropFromPalette(const XPoint &p) {
    const int32_t target = cellGrid_.FindCell(p);
    if (target == cellGrid_.GetCount()) {
        return;
    }
    if (mode_ == kProblems && stepCount_ != 0) {
        Refuse(kRunStartedInProblem);
        return;
    }
    if (current_->CellMachine(target) != nullptr) {
        Refuse(kSeatTaken);
        return;
    }
    current_->PlaceMachine(dragMachine_, target);
    ++placedCount_;
    ResetRun();
}

void JStadiumPane::DropFromGrid(const XPoint &p, int32_t source) {
    const int32_t target = cellGrid_.FindCell(p);
    const bool onGrid = target != cellGrid_.GetCount();
    if (mode_ == kProblems && stepCount_ != 0) {
        RefreshCell(source);
        if ((!onGrid || target != source) && problemDropHintGiven_ == 0) {
            problemDropHintGiven_ = 1;
            Refuse(kRunStartedInProblem);
        }
        return;
    }
    if (!onGrid) {
        current_->ClearCell(source);
        --placedCount_;
        ResetRun();
        return;
    }
    // In a problem, machines move from seat to seat only where the child is to add some.
    if (mode_ == kProblems && problem_.arrangementLetter != 'A') {
        RefreshCell(source);
        return;
    }
    if (current_->CellMachine(target) == nullptr) {
        current_->ClearCell(source);
        current_->PlaceMachine(dragMachine_, target);
        ResetRun();
        return;
    }
    if (target != source) {
        Refuse(kSeatTaken);
    }
    RefreshCell(source);
}
