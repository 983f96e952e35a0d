#pragma once
// CCSearchResultsDisplay: the results panel of Clue Central. It searches the population with
// the picker's choices, shows how many match, shows one match at a time (portrait, name,
// attribute rows), marks it on the distribution map, steps through the matches, and carries
// the submit button with which the child names the current suspect as the answer.
//
// The portrait (CCSuspectPortrait) has the neighbours of the current match built ahead, so a
// step shows a picture already composed. A submit with no current match (no search yet, or a
// restored place beyond the matches) is ignored and dims the submit button: the answer test
// (CCAnswer) needs a suspect.
//
// A press on the distribution map (CCResultsMap) walks to the nearest match; a held scroll
// button keeps stepping (CCScrollButton) under one lock of the population, which the display
// gives back when it dies before the press has ended.

#include "activities/cluecentral/search/MResultsBrowser.h"
#include "activities/cluecentral/search/MSearchResults.h"
#include "framework/core/FourCharCode.h"
#include "framework/core/XCmdTarget.h"
#include "framework/core/XPoint.h"
#include "framework/core/XString.h"
#include "framework/display/XSpriteAnimation.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class CCDatabase;
class CCResultsMap;
class CCScrollButton;
class CCSuspectPortrait;
class CCTextAttrDisplay;
class CTextBox;
class MCluePane;
class FWButton;
class TSequenceAnimation;

class CCSearchResultsDisplay : public XCmdTarget,
                               public XSpriteAnimation,
                               public MSearchResults,
                               public MResultsBrowser {
public:
    static constexpr int32_t kSubmit = MakeFourCharCode("qnSu");
    static constexpr int32_t kNext = MakeFourCharCode("sclf");
    static constexpr int32_t kPrevious = MakeFourCharCode("scrg");
    static constexpr int32_t kIntroDone = MakeFourCharCode("SRAC");
    static constexpr int32_t kIntro = 710003;
    static constexpr int32_t kCover = 700055;
    static constexpr int32_t kPanel = 700026;
    static constexpr int32_t kStamp = 700040;
    static constexpr int32_t kSearchSound = 730003;
    static constexpr int32_t kNoMatch = 721000;
    static constexpr int32_t kMediaOrder = 10000;
    static constexpr int32_t kMinSearchMs = 500;
    static constexpr int32_t kRowSlots = 7;

    CCSearchResultsDisplay(XAnimationLayer *layer, CCDatabase *database, MCluePane *pane,
                           bool intro);
    ~CCSearchResultsDisplay() override;
    CCSearchResultsDisplay(const CCSearchResultsDisplay &) = delete;
    CCSearchResultsDisplay &operator=(const CCSearchResultsDisplay &) = delete;

    int HandleCommand(int32_t command, XCmdTarget *sender) override;
    bool HandleMouseDown(const XEvent &) override { return false; }

    // MSearchResults
    void Show(bool stageBackground) override;
    void RemovePanelPicture() override;
    void ClearResults() override;
    void ShowSolvedStamp() override;
    void StopMapWalk() override;
    int32_t GetMatchCount() const override { return matchCount_; }
    void RunSearch(std::vector<int32_t> criteria, bool animate) override;
    void RestoreLastSuspect() override;

    void BuildAttributeRows(bool hidden);
    // Browsing; the caller holds the database's lock.
    void ShowFirstMatch();
    void ShowNextMatch();
    void ShowPreviousMatch();
    // One step of a scroll button: to the next match for kNext, else to the previous one.
    void StepMatch(int32_t command) override;
    // The lock a scroll press holds from the press to its completion; the display gives back
    // the ones still held when it is deleted.
    void LockForScroll() override;
    void UnlockForScroll() override;
    int32_t GetScrollLockCount() const { return scrollLocks_; }
    // Takes its own lock of the population.
    void SelectAtMapPoint(const XPoint &point) override;
    void PrefetchNext() override;
    void PrefetchPrevious() override;
    // The name of the record starting at the offset; empty when none starts there.
    XString GetSuspectNameAt(int32_t offset) override;
    CCDatabase *GetDatabase() const { return database_; }
    MCluePane *GetPane() const override { return pane_; }
    XCmdTarget *GetCommandTarget() override { return this; }

    int32_t GetCurrentIndex() const { return currentIndex_; }
    CTextBox *GetCountBox() const { return countBox_.get(); }
    CTextBox *GetIndexBox() const { return indexBox_.get(); }
    CTextBox *GetNameBox() const { return nameBox_.get(); }
    FWButton *GetSubmitButton() const { return submitButton_.get(); }
    CCScrollButton *GetNextButton() const { return nextButton_.get(); }
    CCScrollButton *GetPreviousButton() const { return previousButton_.get(); }
    CCSuspectPortrait *GetPortrait() const { return portrait_.get(); }
    CCResultsMap *GetMap() const { return map_.get(); }
    XSpriteAnimation *GetStamp() const { return stamp_.get(); }
    CCTextAttrDisplay *GetRow(int32_t slot) const;

private:
    void Submit();
    // Shows the match at the current index with fresh neighbours built ahead.
    void ShowMatchAtIndex(const uint8_t *record);
    void ShowSuspect(const uint8_t *record);
    void ShowSuspectAttributes(const uint8_t *record);
    void UpdateScrollButtons();
    void ShowCover();
    void SetCount(CTextBox &box, int32_t value);
    void Play(int32_t id, int32_t done);

    std::unique_ptr<CCSuspectPortrait> portrait_;
    XAnimationLayer *layer_;
    CCDatabase *database_;
    std::unique_ptr<CCScrollButton> nextButton_;
    std::unique_ptr<CCScrollButton> previousButton_;
    MCluePane *pane_;
    std::array<std::unique_ptr<CCTextAttrDisplay>, kRowSlots> rows_;
    std::vector<XString> attributeNames_;
    std::unique_ptr<CTextBox> countBox_;
    std::unique_ptr<CTextBox> indexBox_;
    std::unique_ptr<CTextBox> nameBox_;
    int32_t matchCount_ = 0;
    int32_t currentIndex_ = 0;
    std::unique_ptr<FWButton> submitButton_;
    std::unique_ptr<CCResultsMap> map_;
    std::unique_ptr<XSpriteAnimation> stamp_;
    std::unique_ptr<TSequenceAnimation> intro_;
    int32_t scrollLocks_ = 0;
};
