#pragma once
// Clue: one found piece of evidence of a mystery, shown as a latch button on the Clue Central
// board. A click on the button opens the clue (its content is shown or played) and a second
// click closes it; at most one clue is open at a time (CCMystery's open clue). The first clue
// opened in a mystery moves it on to attribute picking.
//
// The kinds (CCImageClue, CCTextClue, CCSoundClue) say what opening shows; CreateClue makes
// the right one in the next free slot of the board (ClueFactory.h).

#include "activities/cluecentral/clues/MClue.h"
#include "framework/core/FourCharCode.h"
#include "framework/core/XCmdTarget.h"
#include "framework/core/XPoint.h"
#include "framework/core/XRect.h"

#include <cstdint>
#include <memory>

class FWLatchButton;
class MClueBoard;
class MCluePane;
class TPixMapFaderAnim;
class XAnimationLayer;

class Clue : public XCmdTarget, public MClue {
public:
    enum Kind : int32_t { kPicture = 0, kText = 1, kSound = 2 };
    static constexpr int32_t kClick = MakeFourCharCode("dClu");
    // Where a picture or text clue's content appears, and how long it takes to fade in.
    static constexpr int32_t kContentX = 87;
    static constexpr int32_t kContentY = 88;
    static constexpr int32_t kFadeInMs = 750;

    // On `board` (may be null, not owned), which outlives the clue and counts it while it lives.
    Clue(int32_t kind, uint32_t resourceId, XAnimationLayer *layer, const XPoint &position,
         bool hidden, MClueBoard *board);
    ~Clue() override;

    int HandleCommand(int32_t command, XCmdTarget *sender) override;

    // MClue
    uint32_t GetResourceId() const override { return resourceId_; }
    void ShowButton() override;
    void ToggleHighlight() override;
    void DimButton() override;

    // Registers the button's rectangle with the pane's tip text; the clue removes it again
    // when it dies.
    void AddTip(int32_t textId);

    int32_t GetKind() const { return kind_; }
    FWLatchButton *GetButton() const { return button_.get(); }
    const XPoint &GetPosition() const { return position_; }
    bool IsOpen() const;

    // The text id of a kind's tip (a known kind).
    static int32_t TipText(int32_t kind);
    // The top-left corner of slot n's button.
    static XPoint SlotPosition(int32_t n);

protected:
    // What picture and text clues share: hide the mystery's picture, close another open clue,
    // latch the button when the program opened the clue, and fade the clue's image in.
    void OpenPicture(std::unique_ptr<TPixMapFaderAnim> &picture);
    void ClosePicture(std::unique_ptr<TPixMapFaderAnim> &picture);
    // Makes this the open clue, closing another; latches the button when it is not latched
    // and answers whether it had to (the program, not a click, opened the clue).
    bool BecomeOpenClue();
    // The pane the clue's board stands on, or null.
    MCluePane *Pane() const;

    int32_t kind_;
    uint32_t resourceId_;
    std::unique_ptr<FWLatchButton> button_;
    XPoint position_;
    XAnimationLayer *layer_;
    MClueBoard *board_;

private:
    XRect tipArea_;
    int32_t tipAdded_ = 0;
};
