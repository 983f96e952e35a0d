#pragma once
// CCAttrButton: a value button of the attribute picker. It turns through the values the mystery
// offers for its attribute and then the all entry (value 0, no restriction). The current value
// is the last entry of its two queues, names and values, which stay in step: an offered value
// without a name is named by its number. A turn moves the first entry to the end.
//
// How far it has turned (1 to the queue length; the length is the all entry) is stored per
// child when the button goes, so the picker comes back as it was left.

#include "framework/core/XPoint.h"
#include "framework/core/XString.h"
#include "text/CTextBox.h"

#include <cstdint>
#include <deque>
#include <memory>

class CCAttrButtonAnim;
class MAttrPicker;
class MCluePane;
class MSearchResults;
class XAnimationLayer;
class XSpriteAnimation;

class CCAttrButton : public CTextBox {
public:
    static constexpr int32_t kFont = 700036;
    static constexpr int32_t kWidth = 126;
    static constexpr uint8_t kAlignment = 68;
    static constexpr int32_t kTip = 740006;
    static constexpr int32_t kHighlightSprite = 700020;

    // The queues hold the offered values and the all entry last; they are turned to the stored
    // count here.
    CCAttrButton(XAnimationLayer *layer, std::deque<XString> names, std::deque<int32_t> values,
                 const XPoint &rowPoint, int32_t attribute, int32_t answerValue,
                 MSearchResults *display, MAttrPicker *picker, int32_t turnCount, int32_t row,
                 MCluePane *pane);
    ~CCAttrButton() override;

    // A press turns the button (ignored once the mystery is solved); always taken.
    bool HandleMouseDown(const XEvent &event) override;

    void Hilite();
    void Unhilite();
    // Turns at once, without the flip, to the answer's value; stops after one full turn when
    // the answer is not among the values.
    void TurnToAnswer();
    bool IsAtAnswer() const { return GetValue() == answerValue_; }
    int32_t GetAttribute() const { return attribute_; }
    int32_t GetValue() const { return values_.back(); }
    const XString &GetValueName() const { return names_.back(); }
    void SetDisplay(MSearchResults *display) { display_ = display; }
    int32_t GetTurnCount() const { return turnCount_; }
    int32_t GetRow() const { return row_; }
    CCAttrButtonAnim *GetFlip() const { return flip_.get(); }
    XSpriteAnimation *GetHighlight() const { return highlight_.get(); }

private:
    void Turn();
    void ShowValueName();

    std::deque<XString> names_;
    std::deque<int32_t> values_;
    int32_t attribute_;
    int32_t answerValue_;
    MSearchResults *display_;
    // The pane the picker stands on (may be null, not owned): its tips and whether the mystery
    // is solved.
    MCluePane *pane_;
    std::unique_ptr<CCAttrButtonAnim> flip_;
    MAttrPicker *picker_;
    int32_t turnCount_;
    int32_t row_;
    std::unique_ptr<XSpriteAnimation> highlight_;
};
