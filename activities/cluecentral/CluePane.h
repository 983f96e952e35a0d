#pragma once
// CluePane: the one pane of Clue Central. Every step of a visit is a media sequence whose done
// command OnMediaDone turns into the next step: the opening sequence, the greeting, the
// mystery's introduction, the clues, the picker and the search results, a solved mystery's
// ending and the move to the next one. The pane's stage is the child's progress in the current
// mystery: 1 clues only, 2 the picker exists (a clue was opened), 3 the results display exists
// (a search was run); 0 only names the opening picture of a first visit.
//
// When no mystery is left the application goes to the island and the pane keeps no mystery
// until it closes; every step that needs the mystery then does nothing.
//
// The picker is a CAttrSpecifier, the results display a CCSearchResultsDisplay and the grow
// slide a GrossClues, unless a maker is installed for them.

#include "activities/cluecentral/CCMystery.h"
#include "activities/cluecentral/MAttrPicker.h"
#include "activities/cluecentral/MMysteryHost.h"
#include "activities/cluecentral/MSearchResults.h"
#include "framework/core/FourCharCode.h"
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

class CluePane : public FarwindPane, public MMysteryHost {
public:
    // Commands and done commands.
    static constexpr int32_t kExit = 20000;
    static constexpr int32_t kReview = MakeFourCharCode("RvwC");
    static constexpr int32_t kGrowSlide = MakeFourCharCode("GrwS");
    static constexpr int32_t kTour = MakeFourCharCode("tour");
    static constexpr int32_t kGrowSlideCancel = 2929292;
    static constexpr int32_t kGrowSlideOk = 2828282;
    static constexpr int32_t kFoundClue = MakeFourCharCode("CCfd");
    static constexpr int32_t kOpeningDone = MakeFourCharCode("CMOM");
    static constexpr int32_t kWelcomeDone = MakeFourCharCode("Cvlc");
    static constexpr int32_t kBackDone = MakeFourCharCode("Cebc");
    static constexpr int32_t kStartIdle = MakeFourCharCode("CCti");
    static constexpr int32_t kNoClueIntroDone = MakeFourCharCode("CCmn");
    static constexpr int32_t kIntroDone = MakeFourCharCode("CCms");
    static constexpr int32_t kLongIntroDone = MakeFourCharCode("CLBI");
    static constexpr int32_t kAwardedDone = MakeFourCharCode("CJLB");
    static constexpr int32_t kPickerArrives = MakeFourCharCode("CAMC");
    static constexpr int32_t kResultsArrive = MakeFourCharCode("SRAC");
    static constexpr int32_t kCorrectAnswer = MakeFourCharCode("CCqc");
    static constexpr int32_t kEndingDone = MakeFourCharCode("CCmf");
    static constexpr int32_t kFinaleDone = MakeFourCharCode("cccc");
    static constexpr int32_t kBoatDone = MakeFourCharCode("Catc");
    static constexpr int32_t kTourDone = MakeFourCharCode("Ctor");

    // Media.
    static constexpr int32_t kOpening = 710002;
    static constexpr int32_t kBoatAnim = 710005;
    static constexpr int32_t kHintSolved = 710010;
    static constexpr int32_t kQuietLoop = 710011;
    static constexpr int32_t kHello = 710012;
    static constexpr int32_t kNewUserWelcome = 720022;
    static constexpr int32_t kPromptClues = 720029;
    static constexpr int32_t kWelcomeBack = 720031;
    static constexpr int32_t kOneClueBack = 720035;
    static constexpr int32_t kCluesBack = 720034;
    static constexpr int32_t kManyAwarded = 720037;
    static constexpr int32_t kAwarded = 720055;
    static constexpr int32_t kOneAwarded = 720056;
    static constexpr int32_t kFinale = 720117;
    static constexpr int32_t kTourTalk = 720800;

    using PickerMaker = std::function<std::unique_ptr<MAttrPicker>(
        XAnimationLayer *layer, MSearchResults *display, bool show)>;
    // The display browses the pane's population, which outlives it.
    using ResultsMaker = std::function<std::unique_ptr<MSearchResults>(
        XAnimationLayer *layer, CCDatabase *database, bool show)>;
    // Opens the mystery map (dialog 700061, 14 levels); whether it opened.
    using GrowSlideOpener = std::function<bool()>;
    // Install the makers (empty for none); each returns the previous one.
    static PickerMaker SetPickerMaker(PickerMaker maker);
    static ResultsMaker SetResultsMaker(ResultsMaker maker);
    static GrowSlideOpener SetGrowSlideOpener(GrowSlideOpener opener);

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
    MAttrPicker *GetAttrSpecifier() const override { return picker_.get(); }
    MSearchResults *GetSearchResults() const override { return results_.get(); }
    void SetStage(int32_t stage) override { stage_ = stage; }
    int32_t GetStage() const override { return stage_; }
    void SetSolved(bool solved) override { solved_ = solved ? 1 : 0; }
    bool IsSolved() const override { return solved_ != 0; }
    void ShowStageBackground(int32_t stage) override;
    void PlayMysteryIntro(int32_t doneCommand, bool longIntro) override;
    void SetClueCounter(int32_t total, int32_t found) override;
    void GoToModule(int32_t moduleId) override;

    void PlayGreeting();
    void PlayMysteryEnding();
    void StartIdleTimer();
    void DimExitButton();
    // The idle hints and ambient animations wait while the grow slide is open or a scroll
    // button is held.
    void PauseForGrowSlide();
    void ResumeAfterGrowSlide();
    void EnableExitButton();
    int32_t CountAnswerValues() const;

    CCMystery *GetMystery() const { return mystery_.get(); }
    // Made with the first search-results display; null before.
    CCDatabase *GetDatabase() const { return database_.get(); }
    CCIdleTimer *GetIdleTimer() const { return idleTimer_.get(); }
    CToolTipManager *GetToolTips() const { return toolTips_.get(); }
    FWButton *GetExitButton() const { return exitButton_.get(); }
    FWButton *GetReviewButton() const { return reviewButton_.get(); }
    FWButton *GetGrowSlideButton() const { return growSlideButton_.get(); }
    FWButton *GetTourButton() const { return tourButton_.get(); }
    XSpriteAnimation *GetTourPicture() const { return tourPicture_.get(); }
    TSequenceAnimation *GetOwnSequenceAnimation() const { return sequence_.get(); }

    static CluePane *GetCurrent();
    // Set when the program starts; cleared by the first greeting of the run.
    static bool IsFirstVisit();
    static void SetFirstVisit(bool firstVisit);

    // Plays a media sequence with its done command ('none': nothing follows); one that is
    // missing runs its done command once the current step is over (posted). Every sequence of
    // the activity goes through here.
    virtual void Play(int32_t sequenceId, int32_t doneCommand, XAnimation *animation,
                      int32_t order);
    void Play(int32_t sequenceId, int32_t doneCommand) {
        Play(sequenceId, doneCommand, nullptr, kUsualOrder);
    }

private:
    void BuildButtons();
    void BuildToolTips();
    void ShowReviewButton();
    void ReplaceMystery(std::unique_ptr<CCMystery> mystery);
    void ChangeMystery();
    void StartTour();
    void EndTour();
    void OnCue(int32_t cue);

    XBackgroundLayer *backgroundLayer_ = nullptr;
    XLayer *staticLayer_ = nullptr;
    XAnimationLayer *animationLayer_ = nullptr;
    std::unique_ptr<FWButton> exitButton_;
    std::unique_ptr<FWButton> reviewButton_;
    std::unique_ptr<FWButton> growSlideButton_;
    std::unique_ptr<FWButton> tourButton_;
    std::unique_ptr<MSearchResults> results_;
    std::unique_ptr<CCDatabase> database_;
    std::unique_ptr<CCMystery> mystery_;
    std::unique_ptr<MAttrPicker> picker_;
    std::unique_ptr<CCIdleTimer> idleTimer_;
    std::unique_ptr<XAnimSet> clueSprites_;
    std::unique_ptr<XAnimSet> moreClueSprites_;
    int32_t solved_ = 0;
    std::unique_ptr<TSequenceAnimation> sequence_;
    std::unique_ptr<CToolTipManager> toolTips_;
    int32_t stage_ = 0;
    std::unique_ptr<XSpriteAnimation> tourPicture_;
};
