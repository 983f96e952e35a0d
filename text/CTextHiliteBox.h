#pragma once
// CTextHiliteBox: a spoken-word box that lights words. A click lights the word under it for
// 133 ms in the word-light font (900018, drawn in palette index 154 on this pane), then posts
// 100001 to the pane of its layer; StartHilite steps through every word of its text, each lit
// for 133 ms (then 100001) and followed by 50 ms of dark (then 100000), until no word is left.
//
// The box does not take the commands itself: whoever receives them at the pane passes 100000
// and 100001 to HandleCommand. A box whose owner does not keeps its light. The delays are
// framework timers, so a command arrives on a later pass of the loop, never during the call
// that armed it.

#include "text/CTextToSpeechBox.h"
#include "text/MTextHiliteBox.h"

#include <cstdint>
#include <memory>

class DelayedCommand;
class XCmdTarget;

class CTextHiliteBox : public CTextToSpeechBox, public MTextHiliteBox {
public:
    static constexpr int32_t kHiliteFontId = 900018;
    static constexpr uint8_t kHiliteColor = 154;
    static constexpr int32_t kNextWordCommand = 100000;
    static constexpr int32_t kEndWordCommand = 100001;
    static constexpr int32_t kLitMs = 133;
    static constexpr int32_t kDarkMs = 50;

    CTextHiliteBox(const XRect &bounds, const char *delimiters, int32_t editable,
                   const CTextBuffer &text, int32_t fontId, uint8_t alignment,
                   const XRect &textRect);
    ~CTextHiliteBox() override;

    // The word under the press lights when no command is pending.
    bool HandleMouseDown(const XEvent &event) override;

    // From the first word on.
    void StartHilite();
    // 1 for 100000 (the next word) and 100001 (the word's light ends); else 0.
    virtual int32_t HandleCommand(int32_t command);
    virtual void HiliteNextWord();
    // Puts the text back over the light; going on, the next word follows in 50 ms.
    virtual void StopHilite(int32_t goOn);
    void CancelCommand() override;

    DelayedCommand *GetPendingCommand() const { return pending_.get(); }
    const XRect &GetHiliteRect() const { return hiliteRect_; }
    bool IsStepping() const { return stepping_ != 0; }
    XCmdTarget *GetCommandTarget() const { return target_; }
    // Where the delayed commands go (the pane of the box's layer unless set).
    void SetCommandTarget(XCmdTarget *target) { target_ = target; }

private:
    void Arm(int32_t periodMs, int32_t command);

    std::unique_ptr<DelayedCommand> pending_;
    XRect hiliteRect_;
    int32_t rangeStart_ = 0;
    int32_t rangeEnd_ = 0;
    int32_t cursor_ = 0;
    int32_t stepping_ = 0;
    XCmdTarget *target_ = nullptr;
};
