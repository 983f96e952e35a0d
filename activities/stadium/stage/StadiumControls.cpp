/*
 * Builds the pane's buttons and radios from the layout table and afterwards keeps their look in
 * step with the model. Make has to run first, since it stores the tip manager and fills the
 * control slots that the lookups by command read. Update then works out visibility, state and tip
 * of the controls from the model and the caller's context, mode controls before run controls. A
 * missing control is skipped, so the helpers can be called with a command the table does not have.
 */
#include "activities/stadium/stage/StadiumControls.h"

#include "activities/services/slides/SlideHolder.h"
#include "activities/stadium/StadiumPaneIds.h"
#include "activities/stadium/model/StadiumModel.h"
#include "framework/display/XSpriteAnimation.h"
#include "game/FWButton.h"
#include "game/FWRadioButton.h"
#include "game/FWRadioGroup.h"
#include "game/FWSharedIds.h"
#include "text/CToolTipManager.h"

using namespace stadiumids;
using namespace stadiumlayout;

namespace {

constexpr int32_t kFreePlayRadio = 20002;
constexpr int32_t kProblemRadio = 20003;
constexpr int32_t kFirstKindRadio = 20015;
constexpr int32_t kSecondKindRadio = 20014;

} // namespace

StadiumControls::StadiumControls() = default;

StadiumControls::~StadiumControls() {
    Delete();
}

// The groups were handed plain pointers to the radios that controls_ owns, so they go first and
// never outlive their members.
void StadiumControls::Delete() {
    modeGroup_.reset();
    kindGroup_.reset();
    hintSprite_.reset();
    for (std::unique_ptr<FWButton> &control : controls_) {
        control.reset();
    }
}

void StadiumControls::Make(XCmdTarget *target, XAnimationLayer *layer, CToolTipManager *tips) {
    tips_ = tips;
    for (size_t i = 0; i < kMainControls.size(); ++i) {
        const ControlLayout &layout = kMainControls[i];
        // Null stands for a control with neither sound; one non-zero id is enough to pass the
        // whole pair.
        const FWButtonSounds *sounds =
            layout.sounds.press != 0 || layout.sounds.click != 0 ? &layout.sounds : nullptr;
        std::unique_ptr<FWButton> control;
        if (layout.kind == ControlKind::kButton) {
            control = std::make_unique<FWButton>(layout.command, target, layer, layout.position,
                                                 layout.images, sounds);
        } else {
            // The first radio of a kind makes its group and the second one finds it there.
            std::unique_ptr<FWRadioGroup> &group =
                layout.kind == ControlKind::kModeRadio ? modeGroup_ : kindGroup_;
            if (!group) {
                group = std::make_unique<FWRadioGroup>();
            }
            auto radio = std::make_unique<FWRadioButton>(group.get(), layout.command, target, layer,
                                                         layout.position, layout.images, sounds);
            // The group gets only a plain pointer; ownership moves on to controls_ a few lines
            // below.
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
            tips_->AddTip(control.get(), layout.tip, fw::kTipDelay);
            if ((layout.afterMaking & kTipOff) != 0) {
                tips_->DisableTip(control.get());
            }
        }
        // The slot index equals the table row, and GetControl relies on that to find a control by
        // its command.
        controls_[i] = std::move(control);
        // The hint picture comes between the last button and the kind group; each group is
        // dimmed once both its members are in it.
        if (layout.command == kOpenGuide) {
            hintSprite_ = std::make_unique<XSpriteAnimation>(layer);
            hintSprite_->SetSpriteIDAndMoveTo(kHintPicture, kHintPosition);
            hintSprite_->SetVisible(false);
        } else if (layout.command == kProblemRadio) {
            modeGroup_->DisableAll(false);
        } else if (layout.command == kFirstKindRadio) {
            kindGroup_->DisableAll(false);
        }
    }
}

FWButton *StadiumControls::GetControl(int32_t command) const {
    for (size_t i = 0; i < kMainControls.size(); ++i) {
        if (kMainControls[i].command == command) {
            return controls_[i].get();
        }
    }
    return nullptr;
}

void StadiumControls::SetTip(FWButton *control, bool enabled) const {
    if (control == nullptr || tips_ == nullptr) {
        return;
    }
    tips_->SetTipEnabled(control, enabled);
}

void StadiumControls::Set(int32_t command, bool on, bool locked) const {
    FWButton *control = GetControl(command);
    if (control == nullptr) {
        return;
    }
    // The state and the tip part ways under a lock: a control that is on stays pressable-looking
    // while its tip goes off.
    control->SetState(on ? FWButton::kNormal : FWButton::kDimmed, false);
    SetTip(control, on && !locked);
}

void StadiumControls::Show(int32_t command, bool shown) const {
    if (FWButton *control = GetControl(command)) {
        control->SetVisible(shown);
    }
}

// Hiding leaves the state and tip as they were, so they are set again whenever the control is next
// shown.
void StadiumControls::ShowSet(int32_t command, bool shown, bool on, bool locked) const {
    Show(command, shown);
    if (shown) {
        Set(command, on, locked);
    }
}

bool StadiumControls::IsLocked(const StadiumModel &model, const SlideHolder &slide) {
    return slide.IsOpen() || model.Visit().IsFileDialogOpen() != 0 ||
           model.Visit().IsGuideOpen() != 0;
}

void StadiumControls::Update(const StadiumModel &model, const Context &context) {
    UpdateModeControls(model, context);
    UpdateRunControls(model, context);
}

void StadiumControls::UpdateModeControls(const StadiumModel &model, const Context &context) {
    const bool problems = model.InProblemMode();
    const bool locked = context.locked;
    // Idle means no run and a solved flag other than 1. Several run controls below ask for a flag
    // of exactly 0 instead, which is stricter.
    const bool idle = model.Flags().GetRunMode() == 0 && model.Flags().IsSolved() != 1;
    // This tip goes off only when a lock and allowed grow slides come together; the control's
    // state is not touched.
    SetTip(GetControl(kBackToIsland), !(locked && model.Visit().AreGrowSlidesAllowed() != 0));
    ShowSet(20019, problems && model.Visit().AreGrowSlidesAllowed() != 0, idle, locked);
    // On the first problem entry this control is on even if the pane is not idle.
    const bool entryOrIdle = model.IsFirstProblemEntry() == 1 || idle;
    Set(20011, entryOrIdle, locked);
    if (modeGroup_ == nullptr) {
        return;
    }
    FWButton *freeRadio = GetControl(kFreePlayRadio);
    FWButton *problemRadio = GetControl(kProblemRadio);
    // The mode stays pressable through a problem's success show: its press cuts the show short
    // and waits in the queue for the show's end, instead of landing on a dimmed radio.
    if (model.IsFirstProblemEntry() == 1 || model.Flags().GetRunMode() == 0) {
        modeGroup_->EnableAll(false);
        FWButton *selected = problems ? problemRadio : freeRadio;
        // The cast holds only while the table lists both mode commands as radios, because Make
        // creates an FWRadioButton for no other kind.
        modeGroup_->Select(static_cast<FWRadioButton *>(selected), false);
        SetTip(selected, false);
        // Only the mode that could be switched to keeps a tip, and only without a lock.
        SetTip(problems ? freeRadio : problemRadio, !locked);
    } else {
        modeGroup_->DisableAll(false);
        SetTip(freeRadio, false);
        SetTip(problemRadio, false);
    }
}

void StadiumControls::UpdateRunControls(const StadiumModel &model, const Context &context) {
    const bool problems = model.InProblemMode();
    const bool freePlay = !problems;
    const bool locked = context.locked;
    const bool idle = model.Flags().GetRunMode() == 0 && model.Flags().IsSolved() != 1;
    const int32_t steps = context.steps;
    const bool placed = model.GetPlacedCount() != 0;
    // Step count 0 and above 0 split each mode's pair, so one of these four controls shows at a
    // time: 20021 or 20013 in free play, 20008 or the rewind control in problems.
    ShowSet(20021, freePlay && steps == 0, placed, locked);
    ShowSet(20008, problems && steps == 0, placed && model.Flags().IsSolved() == 0, locked);
    ShowSet(20013, freePlay && steps > 0, true, locked);
    ShowSet(kProblemRewindControl, problems && steps > 0, model.Flags().IsSolved() == 0, locked);
    Set(20026, idle && model.GetHistoryCount() != 0, locked);
    // The step limit counts only in problems. With a limit of 20, step 19 still allows a step and
    // step 20 dims the control, while free play goes on past it.
    Set(kStepControl, idle && placed && !(problems && steps == model.Problem().GetData().stepLimit),
        locked);
    // Play and Stop test the same run mode in opposite ways, so exactly one of them is shown.
    ShowSet(kPlayControl, model.Flags().GetRunMode() == 0, placed && model.Flags().IsSolved() != 1,
            locked);
    Show(kStopControl, model.Flags().GetRunMode() != 0);
    ShowSet(20005, freePlay, idle, locked);
    // Needs step 0 as well as a placed machine, so the control dims as soon as the first
    // generation is counted.
    ShowSet(20009, freePlay && model.Visit().IsSavingAllowed() != 0, idle && steps == 0 && placed,
            locked);
    // A set-up that was found shows this control even where saving is not allowed. Where saving is
    // allowed but nothing was found, it shows dimmed.
    ShowSet(20010, freePlay && (context.setUpFound || model.Visit().IsSavingAllowed() != 0),
            idle && context.setUpFound, locked);
    ShowSet(20018, problems, idle, locked);
    Show(kFirstKindRadio, freePlay);
    Show(kSecondKindRadio, freePlay);
    Set(kOpenGuide, idle, locked);
    // Handled apart from ShowSet so that its tip stays untouched; only visibility and state change
    // here.
    if (FWButton *statement = GetControl(kProblemControl)) {
        const bool shown = problems && model.IsFirstProblemEntry() == 0;
        statement->SetVisible(shown);
        if (shown) {
            statement->SetState(idle ? FWButton::kNormal : FWButton::kDimmed, false);
        }
    }
}

// Kind 0 dims both radios, 1 selects the first, and any other value selects the second. The group
// test also covers calls before Make or after Delete, when there are no radios to set.
void StadiumControls::ShowKind(int32_t kind) {
    if (kindGroup_ == nullptr) {
        return;
    }
    if (kind == 0) {
        kindGroup_->DisableAll(false);
        tips_->DisableTip(GetControl(kFirstKindRadio));
        tips_->DisableTip(GetControl(kSecondKindRadio));
        return;
    }
    kindGroup_->EnableAll(false);
    FWButton *selected = GetControl(kind == 1 ? kFirstKindRadio : kSecondKindRadio);
    FWButton *other = GetControl(kind == 1 ? kSecondKindRadio : kFirstKindRadio);
    kindGroup_->Select(static_cast<FWRadioButton *>(selected), false);
    // As with the modes, the selected radio loses its tip and the other one gets it.
    tips_->DisableTip(selected);
    tips_->EnableTip(other);
}
