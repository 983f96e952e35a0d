/*
 * Builds the scene's buttons from layout rows and decides which of them show. SlotOf ties a
 * command to the member that holds its button, and the loops over the rows and GetButton both go
 * through it. Build has to run before AddTips and SelectMode, which use the buttons it makes. The
 * hangar, next and explore buttons have builders of their own, so their pointers are null until
 * those run.
 */
#include "activities/airshow/scene/AirSceneButtons.h"

#include "activities/airshow/AirShowSession.h"
#include "activities/airshow/MAirShowPane.h"
#include "activities/airshow/engine/AGameCommandList.h"
#include "activities/airshow/engine/AirGame.h"
#include "activities/airshow/scene/ALighthouse.h"
#include "activities/airshow/scene/ARecordingIndicator.h"
#include "framework/core/CUserPrefs.h"
#include "framework/core/XKidTracker.h"
#include "framework/display/XSpriteAnimation.h"
#include "game/FWButton.h"
#include "game/FWRadioButton.h"
#include "game/FarwindPane.h"

using namespace airshowlayout;

AirSceneButtons::AirSceneButtons(MAirShowPane &owner) : owner_(owner) {}

AirSceneButtons::~AirSceneButtons() = default;

// Gives a pointer to member and not a button, so the same switch serves to make, find and delete
// one. A command added to the corner, playback or explore rows needs a case here too, because the
// loops over them use the result without testing it for null.
std::unique_ptr<FWButton> AirSceneButtons::*AirSceneButtons::SlotOf(int32_t command) {
    switch (command) {
    case kExitCommand:
        return &AirSceneButtons::exitButton_;
    case kChallengeCommand:
        return &AirSceneButtons::challengeButton_;
    case kExploreCommand:
        return &AirSceneButtons::exploreButton_;
    case kHelpCommand:
        return &AirSceneButtons::helpButton_;
    case kGrowSlideCommand:
        return &AirSceneButtons::growSlideButton_;
    case kHangarCommand:
        return &AirSceneButtons::hangarButton_;
    case kPlayCommand:
        return &AirSceneButtons::playButton_;
    case kStopCommand:
        return &AirSceneButtons::stopButton_;
    case kNextCommand:
        return &AirSceneButtons::nextButton_;
    case kFlightLogCommand:
        return &AirSceneButtons::flightLogButton_;
    case kNewShowCommand:
        return &AirSceneButtons::newButton_;
    case kOpenShowCommand:
        return &AirSceneButtons::openButton_;
    case kSaveShowCommand:
        return &AirSceneButtons::saveButton_;
    case kSampleShowCommand:
        return &AirSceneButtons::sampleButton_;
    default:
        return nullptr;
    }
}

FWButton *AirSceneButtons::GetButton(int32_t command) const {
    const auto slot = SlotOf(command);
    // Null covers two cases: a command the switch does not know, and a known button that is not
    // built at the moment, such as next before BuildNextButton.
    return slot != nullptr ? (this->*slot).get() : nullptr;
}

// Makes the button from its row but does not store it; the caller puts it in its slot. A radio
// button is told its group here, yet Build still has to add it to that group.
std::unique_ptr<FWButton> AirSceneButtons::Make(const SceneButton &row) {
    FarwindPane *pane = &owner_.GetScenePane();
    XAnimationLayer *layer = owner_.GetSceneLayer();
    std::unique_ptr<FWButton> button;
    // Only rows with a group become radio buttons. The casts to FWRadioButton in Build and
    // SelectMode depend on this, so the mode and playback rows must keep their groups.
    if (row.group == Group::kNone) {
        button =
            std::make_unique<FWButton>(row.command, pane, layer, row.at, row.images, row.sounds);
    } else {
        FWRadioGroup *group = row.group == Group::kMode ? &modeGroup_ : &playbackGroup_;
        button = std::make_unique<FWRadioButton>(group, row.command, pane, layer, row.at,
                                                 row.images, row.sounds);
    }
    // An order of 0 in the row means the button keeps the order it was made with.
    if (row.order != 0) {
        button->SetOrder(row.order);
    }
    return button;
}

void AirSceneButtons::Build() {
    for (const SceneButton &row : kCornerButtons) {
        this->*SlotOf(row.command) = Make(row);
    }
    auto *challenge = static_cast<FWRadioButton *>(challengeButton_.get());
    modeGroup_.AddAndSelect(challenge);
    modeGroup_.AddAndSelect(static_cast<FWRadioButton *>(exploreButton_.get()));
    // Challenge is selected after both adds, so it is the chosen mode button at the start whatever
    // the adds left selected.
    modeGroup_.Select(challenge, false);
    growSlideButton_->SetState(FWButton::kDimmed, false);
    challengeSign_ = std::make_unique<XSpriteAnimation>(owner_.GetSceneLayer());
    challengeSign_->SetSpriteIDAndMoveTo(kChallengeSign, kChallengeSignAt);
    // Hides help. The grow-slide button comes out dimmed in challenge mode if the child may use
    // it, and hidden otherwise.
    ShowHelpButtons(false);

    for (const SceneButton &row : kPlaybackButtons) {
        this->*SlotOf(row.command) = Make(row);
    }
    playbackGroup_.AddAndSelect(static_cast<FWRadioButton *>(playButton_.get()));
    playbackGroup_.AddAndSelect(static_cast<FWRadioButton *>(stopButton_.get()));
    // Has to follow the making of both playback buttons, since the call returns at once when
    // either is null.
    SetPlaybackButtons(0);
}

void AirSceneButtons::AddTips() {
    for (const SceneButton &row : kCornerButtons) {
        owner_.AddTip(GetButton(row.command), row.tip);
    }
    for (const SceneButton &row : kPlaybackButtons) {
        owner_.AddTip(GetButton(row.command), row.tip);
    }
}

void AirSceneButtons::BuildHangar() {
    lighthouse_ = std::make_unique<ALighthouse>(owner_.GetSceneLayer(), kLighthouseSprite,
                                                kLighthouseAt, kBeamBase, kLighthouseOrder);
    hangarButton_ = Make(kHangarButton);
    owner_.AddTip(hangarButton_.get(), kHangarButton.tip);
    EnableHangarButton(false);
}

void AirSceneButtons::BuildExploreButtons() {
    for (const SceneButton &row : kExploreButtons) {
        auto &button = this->*SlotOf(row.command);
        // The slot is a reference to the member itself, so this assignment puts the button where
        // GetButton will find it.
        button = Make(row);
        owner_.AddTip(button.get(), row.tip);
    }
    recordingIndicator_ = std::make_unique<ARecordingIndicator>(
        owner_.GetSceneLayer(), kIndicatorNotArmed, kIndicatorArmed);
    recordingIndicator_->MoveTo(kIndicatorAt);
}

void AirSceneButtons::DeleteExploreButtons() {
    for (const SceneButton &row : kExploreButtons) {
        // The owner was given these buttons for their tips, so they are deleted through it and not
        // just reset here.
        owner_.DeleteButton(this->*SlotOf(row.command));
    }
    // The indicator has no tip and can simply go. SetPlaybackButtons and ShowExploreButtons test
    // for it, so they still work afterwards.
    recordingIndicator_.reset();
}

void AirSceneButtons::BuildNextButton() {
    nextButton_ = Make(kNextButton);
    owner_.AddTip(nextButton_.get(), kNextButton.tip);
}

void AirSceneButtons::DeleteNextButton() {
    owner_.DeleteButton(nextButton_);
}

bool AirSceneButtons::GrowSlidesAllowed() {
    // With no kid tracker there are no child's settings to ask, and the slide is allowed.
    if (GetKidTracker() == nullptr) {
        return true;
    }
    CUserPrefs child(&GetUserPrefs());
    return child.GetAllowGrowSlides() != 0;
}

void AirSceneButtons::ShowHelpButtons(bool show) {
    if (helpButton_) {
        helpButton_->SetState(show ? FWButton::kNormal : FWButton::kHidden, true);
    }
    if (!growSlideButton_) {
        return;
    }
    int32_t state = FWButton::kHidden;
    // Outside challenge mode, or when the settings forbid it, the button hides whatever the
    // argument says. In challenge mode a false argument only dims it, while help disappears. The
    // mode is read at the call, so a change of mode shows only after another call.
    if (owner_.GetSession().mode == AirShowSession::kChallenge && GrowSlidesAllowed()) {
        state = show ? FWButton::kNormal : FWButton::kDimmed;
    }
    growSlideButton_->SetState(state, true);
}

void AirSceneButtons::EnableHangarButton(bool on) {
    owner_.SetButton(hangarButton_.get(), on ? FWButton::kNormal : FWButton::kDimmed, true);
}

void AirSceneButtons::SetPlaybackButtons(int32_t kind) {
    if (!playButton_ || !stopButton_) {
        return;
    }
    // Kinds 0 and 1 arm the recording light and playing disarms it. A full indicator ignores
    // either request.
    bool armed = true;
    if (kind == 0) {
        owner_.SetButton(playButton_.get(), FWButton::kHidden, true);
        owner_.SetButton(stopButton_.get(), FWButton::kHidden, true);
    } else if (kind == 1) {
        AirGame *game = owner_.GetGame();
        // A missing game counts as an empty queue. One queued command is enough to show both
        // buttons.
        const bool any = game != nullptr && game->GetQueue().GetCount() > 0;
        const int32_t state = any ? FWButton::kNormal : FWButton::kHidden;
        owner_.SetButton(playButton_.get(), state, true);
        owner_.SetButton(stopButton_.get(), state, true);
    } else {
        // Every kind other than 0 and 1 ends here: play stays latched while stop can be pressed.
        owner_.SetButton(playButton_.get(), FWButton::kLatched, true);
        owner_.SetButton(stopButton_.get(), FWButton::kNormal, true);
        armed = false;
    }
    if (recordingIndicator_) {
        recordingIndicator_->SetArmed(armed);
    }
}

void AirSceneButtons::ShowLighthouse(bool show) {
    // Does nothing until BuildHangar has made both parts.
    if (lighthouse_ && hangarButton_) {
        lighthouse_->SetVisible(show);
        lighthouse_->GetBeamSprite().SetVisible(show);
        // Visibility is kept apart from the button's state, so the state is asked first: a button
        // in the hidden state does not appear just because the lighthouse comes back.
        hangarButton_->SetVisible(show && hangarButton_->GetState() != FWButton::kHidden);
    }
}

void AirSceneButtons::ShowExploreButtons(bool show) {
    // The explore log's palette and buttons stand where these do.
    for (FWButton *button : {newButton_.get(), sampleButton_.get(), flightLogButton_.get()}) {
        owner_.SetButton(button, show ? FWButton::kNormal : FWButton::kHidden, true);
    }
    if (!show) {
        owner_.SetButton(openButton_.get(), FWButton::kHidden, false);
        owner_.SetButton(saveButton_.get(), FWButton::kHidden, false);
    }
    if (recordingIndicator_) {
        recordingIndicator_->SetVisible(show);
    }
}

void AirSceneButtons::SelectMode(bool explore) {
    // The cast needs both mode buttons to be the radio buttons that Build made.
    modeGroup_.Select(
        static_cast<FWRadioButton *>(explore ? exploreButton_.get() : challengeButton_.get()),
        true);
}
