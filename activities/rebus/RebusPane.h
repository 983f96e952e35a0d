#pragma once
// RebusPane: the Rebus activity's one pane: the background, the buttons along the left edge and
// the bottom, the three mode buttons with the sign behind them, the picture sets preloaded for
// each screen, and the reserve file.
//
// Which buttons stand depends on the mode (edit, play, challenge) and on the adult options
// (printing, saving, grow slides) and the edition; each mode change makes the missing ones,
// deletes those that must go and packs the bottom row (print, new, sample, save, open) from
// (254, 441), 70 pixels apart. The Rebus classes register their tips through the pane, which
// holds the tool-tip manager only when the adult options enable tips.
//
// The reserve file keeps disk space for the picture cells' cache files: it is made 1091952 bytes
// long in the child's folder, and the cells take from it what their files take from the disk and
// give it back when they delete them, so the space the activity uses stays level. Its blocks are
// really taken on the disk, not merely promised by a length. Without it the pane refuses edit and
// challenge mode.

#include "activities/rebus/MRebusPane.h"
#include "framework/core/XFile.h"
#include "framework/core/XTimer.h"
#include "game/FWButton.h"
#include "game/FarwindPane.h"

#include <array>
#include <cstdint>
#include <memory>

class CCursorRegionSet;
class CToolTipManager;
class FWRadioButton;
class FWRadioGroup;
class XAnimSet;
class XBackgroundLayer;
class XDirSpec;
class XLayer;
class XSpriteAnimation;

class RebusPane : public FarwindPane, public XTimer, public MRebusPane {
public:
    enum Mode : int32_t { kEdit = 0, kPlay = 1, kChallenge = 2, kNoMode = 8 };
    // The screens whose picture sets LoadImageSets preloads, beyond the three modes.
    enum Screen : int32_t {
        kGrowSlideScreen = 3,
        kFileDialogScreen = 4,
        kWordListScreen = 5,
        kSoundScreen = 6,
        kEaselScreen = 7,
    };
    enum Command : int32_t {
        kLeave = 500270,
        kCheck = 500312,
        kHint = 500315,
        kGrowSlide = 500198,
        kHelp = 500183,
        kPrint = 500186,
        kNew = 500195,
        kSample = 500208,
        kSave = 500189,
        kOpen = 500192,
        kEasel = 500211,
        kWordList = 500113,
        kAnswer = 500167,
        kEditMode = 500177,
        kPlayMode = 500180,
        kChallengeMode = 500174,
    };

    static constexpr int32_t kIdleMs = 10000;
    static constexpr XPoint kBottomRowAt{254, 441};
    static constexpr int32_t kBottomRowStep = 70;
    static constexpr int32_t kEditSign = 500138;
    static constexpr int32_t kOtherSign = 500137;
    static constexpr XPoint kEditSignAt{0, 0};
    static constexpr XPoint kOtherSignAt{0, 155};
    static constexpr int32_t kSignOrder = -2147483647;
    static constexpr int32_t kTipFont = 900009;
    static constexpr int32_t kTipDelay = 100;
    static constexpr int32_t kReserveNameText = 580009;
    static constexpr int32_t kRebusFolderText = 580010;
    static constexpr int32_t kBoardExtensionText = 580014;
    static constexpr int64_t kReserveLength = 1091952;

    explicit RebusPane(XPane *parent);
    ~RebusPane() override;
    RebusPane(const RebusPane &) = delete;
    RebusPane &operator=(const RebusPane &) = delete;

    // Keeps the animation layer, makes the cursor region set and, when the adult options enable
    // tips, the tool-tip manager.
    void InitLayers(XBackgroundLayer *background, XLayer *staticLayer, XAnimationLayer *animation);

    // ---- Buttons ----
    // Makes the buttons the mode needs, deletes those it must not have and packs the bottom row.
    // The pane's mode is already the new one (the open button asks it).
    void MakeButtons(int32_t mode);
    void MakeModeButtons(int32_t mode);
    void ShowModeSign(int32_t mode);
    void EnableButtons(bool enabled);
    void EnableChallengeButtons(bool enabled);
    void UpdateBoardButtons() override;
    void UpdateOpenButton();

    // ---- Tool tips (nothing without a manager) ----
    void AddToolTip(XAnimation *animation, int32_t tipId) override;
    void RemoveToolTip(XAnimation *animation) override;
    void EnableToolTip(XAnimation *animation, bool enabled) override;
    void SetToolTipsEnabled(bool enabled);

    // ---- Picture sets and the reserve file ----
    void LoadImageSets(int32_t screen) override;
    void OpenCacheFile();
    void DeleteCacheFile();
    void AdjustCacheReserve(int32_t delta) override;

    // ---- MRebusPane ----
    void AddMediaPlayer(MediaPlayer *player) override;
    void PauseAmbient() override { FarwindPane::PauseAmbient(); }
    void ResumeAmbient() override { FarwindPane::ResumeAmbient(); }
    void PlayPrompt(int32_t sequenceId) override;

    void Fire() override {}

    // ---- State, for the module and the tests ----
    int32_t GetMode() const { return mode_; }
    // The button of a command (the mode buttons' too); null when it does not stand now.
    FWButton *GetButton(int32_t command) const;
    XSpriteAnimation *GetModeSign() const { return modeSign_.get(); }
    FWRadioGroup *GetModeGroup() const { return modeGroup_.get(); }
    CToolTipManager *GetToolTips() const { return toolTips_.get(); }
    bool IsReserveReady() const { return reserveReady_ != 0; }
    const XFile *GetReserveFile() const { return reserveFile_.get(); }
    bool AreChallengesPresent() const { return challengesPresent_ != 0; }
    // The ids of the preloaded sets, 0 for an empty place.
    std::array<int32_t, 4> GetImageSetIds() const { return imageSetIds_; }
    // The rebus folder inside the current child's folder.
    static XDirSpec RebusFolder();

protected:
    void SetCurrentMode(int32_t mode) { mode_ = mode; }
    void SetChallengesPresent(bool present) { challengesPresent_ = present ? 1 : 0; }
    // Whether there is a board and whether it has content; the print, save and new buttons
    // follow it.
    virtual bool HasBoard() const { return false; }
    virtual bool BoardHasContent() const { return false; }
    // Whether the child's rebus folder holds a board file.
    virtual bool HasSavedBoards() const;

private:
    enum Slot : size_t {
        kLeaveSlot,
        kCheckSlot,
        kHintSlot,
        kGrowSlideSlot,
        kHelpSlot,
        kEaselSlot,
        kWordListSlot,
        kAnswerSlot,
        kPrintSlot,
        kNewSlot,
        kSampleSlot,
        kSaveSlot,
        kOpenSlot,
        kSlotCount
    };
    struct ButtonSpec;
    static const ButtonSpec &SpecOf(size_t slot);
    bool ButtonBelongs(size_t slot, int32_t mode) const;
    void MakeButton(size_t slot, const XPoint &at);
    void DeleteButton(size_t slot);
    // The state (3 on, 1 dimmed) with the tip to match, for a button that stands.
    void SetButtonState(FWButton *button, bool on);
    void ReleaseImageSets();
    // The child's folder on the disk; false without a signed-in child or without the folder.
    static bool FindChildFolder(XDirSpec &folder);
    void MakeReserve();

    XAnimationLayer *animationLayer_ = nullptr;
    std::array<std::unique_ptr<FWButton>, kSlotCount> buttons_;
    std::unique_ptr<XSpriteAnimation> modeSign_;
    std::unique_ptr<FWRadioGroup> modeGroup_;
    std::array<std::unique_ptr<FWRadioButton>, 3> modeButtons_;
    int32_t mode_ = kNoMode;
    std::unique_ptr<XFile> reserveFile_;
    int32_t reserveReady_ = 0;
    int32_t challengesPresent_ = 0;
    std::unique_ptr<CToolTipManager> toolTips_;
    std::array<std::unique_ptr<XAnimSet>, 4> imageSets_;
    std::array<int32_t, 4> imageSetIds_{};
    std::unique_ptr<CCursorRegionSet> cursorRegions_;
};
