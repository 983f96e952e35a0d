#pragma once
// AirSceneButtons: the Air Show scene's own buttons, apart from the planes' controls: exit, the
// two mode buttons, help and grow slide in the corner with the challenge sign, the playback
// pair, the lighthouse with the hangar on it, the challenge's next button and explore's show
// buttons with the recording indicator. They post their commands to the pane that owns them.

#include "activities/airshow/AirShowPaneLayout.h"
#include "game/FWRadioGroup.h"

#include <cstdint>
#include <memory>

class MAirShowPane;
class ALighthouse;
class ARecordingIndicator;
class FWButton;
class FWRadioButton;
class XSpriteAnimation;

class AirSceneButtons {
public:
    explicit AirSceneButtons(MAirShowPane &owner);
    ~AirSceneButtons();
    AirSceneButtons(const AirSceneButtons &) = delete;
    AirSceneButtons &operator=(const AirSceneButtons &) = delete;

    // The corner's buttons, the challenge sign and the playback pair, made hidden.
    void Build();
    // Gives the corner's and the playback pair's buttons their tips.
    void AddTips();
    // The lighthouse with the hangar button, made dimmed.
    void BuildHangar();
    void BuildExploreButtons();
    void DeleteExploreButtons();
    void BuildNextButton();
    void DeleteNextButton();

    // The help button, and the grow-slide button which shows only in challenge mode.
    void ShowHelpButtons(bool show);
    void EnableHangarButton(bool on);
    // 0 hidden, 1 ready to play when a show is recorded, 2 playing.
    void SetPlaybackButtons(int32_t kind);
    // The lighthouse and the hangar on it stand behind the schedule's background.
    void ShowLighthouse(bool show);
    // New, sample and flight log; open and save only hide here (the pane knows when they may
    // show); the recording indicator.
    void ShowExploreButtons(bool show);
    void SelectMode(bool explore);
    // The grow slide is the child's to use only when the child's settings allow it.
    static bool GrowSlidesAllowed();

    // The button of a scene command; null when it does not exist now.
    FWButton *GetButton(int32_t command) const;
    XSpriteAnimation *GetChallengeSign() const { return challengeSign_.get(); }
    ALighthouse *GetLighthouse() const { return lighthouse_.get(); }
    ARecordingIndicator *GetRecordingIndicator() const { return recordingIndicator_.get(); }

private:
    std::unique_ptr<FWButton> Make(const airshowlayout::SceneButton &row);
    // The member that holds a scene command's button; null for other commands.
    static std::unique_ptr<FWButton> AirSceneButtons::*SlotOf(int32_t command);

    MAirShowPane &owner_;
    std::unique_ptr<FWButton> exitButton_;
    FWRadioGroup modeGroup_;
    std::unique_ptr<FWButton> challengeButton_;
    std::unique_ptr<FWButton> exploreButton_;
    std::unique_ptr<FWButton> helpButton_;
    std::unique_ptr<FWButton> nextButton_;
    std::unique_ptr<XSpriteAnimation> challengeSign_;
    std::unique_ptr<ALighthouse> lighthouse_;
    std::unique_ptr<FWButton> hangarButton_;
    std::unique_ptr<FWButton> growSlideButton_;
    std::unique_ptr<FWButton> flightLogButton_;
    FWRadioGroup playbackGroup_;
    std::unique_ptr<FWButton> playButton_;
    std::unique_ptr<FWButton> stopButton_;
    std::unique_ptr<FWButton> newButton_;
    std::unique_ptr<FWButton> openButton_;
    std::unique_ptr<FWButton> saveButton_;
    std::unique_ptr<FWButton> sampleButton_;
    std::unique_ptr<ARecordingIndicator> recordingIndicator_;
};
