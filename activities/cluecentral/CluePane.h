#pragma once
// CluePane: the one pane of Clue Central. Every step of a visit is a media sequence whose done
// command OnMediaDone turns into the next step: the opening sequence, the greeting, the
// mystery's introduction, the clues, the picker and the search results, a solved mystery's
// ending and the move to the next one. The child's progress in the current mystery (the stage,
// the picker, the results display) is in the pane's ClueGame; the buttons' places and pictures
// are in CluePaneLayout.h and the ids in CluePaneIds.h; the command, media-done and press
// tables in CluePaneCommands.cpp.
//
// When no mystery is left the application goes to the island and the pane keeps no mystery
// until it closes; every step that needs the mystery then does nothing.
//
// The picker is a CAttrSpecifier, the results display a CCSearchResultsDisplay, the clues those
// of CreateClue and the grow slide a GrossClues, unless the pane's makers say otherwise.

#include "activities/cluecentral/CluePaneIds.h"
#include "activities/cluecentral/MCluePane.h"
#include "activities/cluecentral/clues/ClueFactory.h"
#include "activities/cluecentral/mystery/CCMystery.h"
#include "activities/cluecentral/mystery/ClueGame.h"
#include "activities/cluecentral/search/MAttrPicker.h"
#include "activities/cluecentral/search/MSearchResults.h"
#include "activities/services/slides/SlideHolder.h"
#include "game/FarwindPane.h"

#include <cstdint>
#include <functional>
#include <memory>

class CCDatabase;
class CCIdleTimer;
class CToolTipManager;
class FWButton;
class TSequenceAnimation;
class XAnimSet;
class XBackgroundLayer;
class XLayer;
class XSpriteAnimation;

class CluePane : public FarwindPane, public MCluePane, public CluePaneIds {
public:
    using PickerMaker = std::function<std::unique_ptr<MAttrPicker>(
        XAnimationLayer *layer, MSearchResults *display, bool show)>;
    // The display browses the pane's population, which outlives it.
    using ResultsMaker = std::function<std::unique_ptr<MSearchResults>(
        XAnimationLayer *layer, CCDatabase *database, bool show)>;
    // Opens the mystery map (dialog 700061, 14 levels); whether it opened.
    using GrowSlideOpener = std::function<bool()>;
    // What makes the picker, the results display and the mysteries' clues and opens the mystery
    // map; empty ones make the real parts. Tests set them before the pane is built.
    struct Makers {
        ClueFactory::Maker clue;
        PickerMaker picker;
        ResultsMaker results;
        GrowSlideOpener growSlide;
    };

    explicit CluePane(XPane *parent);
    ~CluePane() override;
    CluePane(const CluePane &) = delete;
    CluePane &operator=(const CluePane &) = delete;

    // Throws when no child is signed in.
    void BuildPane(const XModuleLayers &layers) override;
    void Setup(XBackgroundLayer *background, XLayer *staticLayer, XAnimationLayer *animation);
    void Start();
    int HandleCommand(int32_t command, XCmdTarget *sender) override;
    int HandleMouseDown(const XEvent &event) override;
    void OnMediaDone(int32_t doneCommand) override;
    // Cues of the playing sequence.
    void OnMediaMarker(int32_t cue) override;
    // The child clicked the pane's animation: a hint fitting the progress.
    void OnSequenceAnimClick() override;

    // MMysteryHost
    void CreateAttrSpecifier(bool show) override;
    void CreateSearchResults(bool show) override;
    MAttrPicker *GetAttrSpecifier() const override { return game_.GetPicker(); }
    MSearchResults *GetSearchResults() const override { return game_.GetResults(); }
    void SetStage(int32_t stage) override { game_.SetStage(stage); }
    int32_t GetStage() const override { return game_.GetStage(); }
    void SetSolved(bool solved) override { game_.SetSolved(solved); }
    bool IsSolved() const override { return game_.IsSolved(); }
    void ShowStageBackground(int32_t stage) override;
    void PlayMysteryIntro(int32_t doneCommand, bool longIntro) override;
    void SetClueCounter(int32_t total, int32_t found) override;
    void GoToModule(int32_t moduleId) override;

    // MCluePane
    // Plays a media sequence with its done command ('none': nothing follows); one that is
    // missing runs its done command once the current step is over (posted). Every sequence of
    // the activity goes through here.
    void Play(int32_t sequenceId, int32_t doneCommand, XAnimation *animation,
              int32_t order) override;
    using MCluePane::Play;
    bool IsMediaPlaying() const override { return IsPlayingMedia(0); }
    CToolTipManager *GetToolTips() const override { return toolTips_.get(); }
    CCMystery *GetMystery() const override { return game_.GetMystery(); }
    XCmdTarget *GetCommandTarget() override { return this; }
    void RedrawNow() override { Update(); }
    void StartIdleTimer() override;
    void PauseForGrowSlide() override;
    void ResumeAfterGrowSlide() override;
    void DimExitButton() override;
    int32_t CountAnswerValues() const override;

    void PlayGreeting();
    void PlayMysteryEnding();
    void EnableExitButton();
    void ShowReviewButton();
    // Shows the stage's background and takes the panel pictures off what the stage shows.
    void ShowStage();
    // Takes the mystery chosen on the grow slide, when it is another one.
    void ChangeMystery();
    void StartTour();
    void EndTour();

    ClueGame &GetGame() { return game_; }
    CCDatabase *GetDatabase() const { return game_.GetDatabase(); }
    CCIdleTimer *GetIdleTimer() const { return idleTimer_.get(); }
    FWButton *GetExitButton() const { return exitButton_.get(); }
    FWButton *GetReviewButton() const { return reviewButton_.get(); }
    FWButton *GetGrowSlideButton() const { return growSlideButton_.get(); }
    FWButton *GetTourButton() const { return tourButton_.get(); }
    XSpriteAnimation *GetTourPicture() const { return tourPicture_.get(); }
    TSequenceAnimation *GetOwnSequenceAnimation() const { return sequence_.get(); }
    XAnimationLayer *GetClueLayer() const { return animationLayer_; }
    Makers &GetMakers() { return makers_; }
    // The mystery map while it is open.
    SlideHolder &GetSlideHolder() { return slideHolder_; }
    CCMystery *GetCurrentMystery() const override { return currentMystery_; }
    void SetCurrentMystery(CCMystery *mystery) override { currentMystery_ = mystery; }

    // Until the first greeting of the run (the application keeps it for the run).
    bool IsFirstVisit() const;
    // The mystery the child's store names as the current one.
    static int32_t StoredMystery();

private:
    void BuildButtons();
    void BuildToolTips();
    // The mystery to show, from the adult's level setting and the stored progress.
    void LoadStoredMystery();
    // Picker, results display and stage as the stored progress in the current mystery says.
    void RestoreProgress();

    XBackgroundLayer *backgroundLayer_ = nullptr;
    XLayer *staticLayer_ = nullptr;
    XAnimationLayer *animationLayer_ = nullptr;
    ClueGame game_;
    Makers makers_;
    SlideHolder slideHolder_;
    CCMystery *currentMystery_ = nullptr;
    std::unique_ptr<FWButton> exitButton_;
    std::unique_ptr<FWButton> reviewButton_;
    std::unique_ptr<FWButton> growSlideButton_;
    std::unique_ptr<FWButton> tourButton_;
    std::unique_ptr<CCIdleTimer> idleTimer_;
    std::unique_ptr<XAnimSet> clueSprites_;
    std::unique_ptr<XAnimSet> moreClueSprites_;
    std::unique_ptr<TSequenceAnimation> sequence_;
    std::unique_ptr<CToolTipManager> toolTips_;
    std::unique_ptr<XSpriteAnimation> tourPicture_;
};
