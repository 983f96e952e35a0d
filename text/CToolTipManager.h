#pragma once
// CToolTipManager: the tool tips of one pane. It keeps the pane's tip targets (animations, or
// fixed areas in pane coordinates) with the id of each tip's text, polls the cursor (every
// 333 ms), waits for it to rest on a target (500 ms) and then shows the tip's box near the
// target, clear of the cursor and inside the pane.
//
// A target moves idle -> armed (the current tip, the rest timer running) -> shown (the timer
// suspended, the tip held) -> hidden, when the cursor moves to another target or off it, when a
// press happens, or when tips or that tip are disabled. A held tip does not come back until the
// cursor has left it; a press holds the tip under it. While the primary button is down and no
// tip waits, moves are ignored, so dragging shows no tips. Nothing shows before CreateTipBox.
//
// Points the host gives are in the main window; the manager turns them into the current pane's
// coordinates before it compares them with targets. Removing a record forgets it as the current
// and as the held tip. The tip box lives on the pane's animation layer: the manager must go
// before the pane's layers do.

#include "framework/core/XPoint.h"
#include "framework/core/XRect.h"
#include "text/CMouseMoveTimer.h"
#include "text/CToolTipRecord.h"
#include "text/CToolTipTimer.h"
#include "text/MToolTipManager.h"

#include <cstdint>
#include <memory>
#include <vector>

class CTTTextBox;
class XAnimation;

class CToolTipManager : public MToolTipManager {
public:
    static constexpr int32_t kInset = 5;

    CToolTipManager(int32_t fontId, uint8_t textColor, uint8_t backColor, uint8_t frameColor);
    ~CToolTipManager();
    CToolTipManager(const CToolTipManager &) = delete;
    CToolTipManager &operator=(const CToolTipManager &) = delete;

    // Makes the box on the current pane and turns the tips on.
    void CreateTipBox();
    // Nothing for a null animation. The reserved value is not used.
    void AddTip(XAnimation *animation, int32_t textId, int32_t reserved,
                const XPoint *offset = nullptr);
    void AddRectTip(const XRect &area, int32_t textId, int32_t reserved,
                    const XPoint *offset = nullptr);
    // 1 when a record was found and removed.
    int32_t RemoveTip(XAnimation *animation);
    int32_t RemoveRectTip(int32_t left, int32_t top, int32_t right, int32_t bottom);
    void EnableTip(XAnimation *animation);
    void DisableTip(XAnimation *animation);
    // EnableTip or DisableTip by the flag, for callers that mirror a control's state.
    void SetTipEnabled(XAnimation *animation, bool enabled);
    void EnableAllTips();
    void DisableAllTips();
    void Enable() { enabled_ = 1; }
    void Disable();

    // A press at the point (window coordinates): the tip hides and the tip under it is held.
    void OnMouseDown(const XPoint &point);
    // The cursor poll saw the cursor at the point (window coordinates).
    void OnCursorMoved(const XPoint &point) override;
    // The enabled record under the point (window coordinates): the front-most animation's, else
    // an area's; none when neither.
    CToolTipRecord *FindTipAt(const XPoint &point);
    // Shows the current tip when enabled and it is not shown yet.
    void ShowTip() override;
    // Whether ShowTip would show a tip now.
    bool IsTipWaiting() const override {
        return enabled_ != 0 && current_ != nullptr && shown_ == 0 && tipBox_ != nullptr;
    }
    void HideTip();

    CToolTipRecord *GetCurrentTip() const { return current_; }
    CToolTipRecord *GetHeldTip() const { return held_; }
    CTTTextBox *GetTipBox() const { return tipBox_.get(); }
    bool IsShown() const { return shown_ != 0; }
    bool IsEnabled() const { return enabled_ != 0; }
    const XPoint &GetCursorPoint() const { return cursorPoint_; }
    int32_t GetTipCount() const { return static_cast<int32_t>(records_.size()); }
    // The record of an animation's tip, or null.
    const CToolTipRecord *GetTipOf(XAnimation *animation) const { return FindRecord(animation); }
    // How many area tips cover exactly this rectangle.
    int32_t CountRectTips(const XRect &area) const;
    CToolTipTimer &GetTipTimer() { return tipTimer_; }
    CMouseMoveTimer &GetCursorTimer() { return cursorTimer_; }

private:
    void Add(XAnimation *animation, const XRect &area, int32_t textId, const XPoint *offset);
    CToolTipRecord *FindRecord(XAnimation *animation) const;
    void Remove(CToolTipRecord *record);

    std::vector<std::unique_ptr<CToolTipRecord>> records_;
    CToolTipTimer tipTimer_;
    CMouseMoveTimer cursorTimer_;
    CToolTipRecord *current_ = nullptr;
    CToolTipRecord *held_ = nullptr;
    std::unique_ptr<CTTTextBox> tipBox_;
    int32_t shown_ = 0;
    int32_t enabled_ = 0;
    XPoint cursorPoint_;
    uint8_t textColor_;
    uint8_t backColor_;
    uint8_t frameColor_;
    int32_t fontId_;
};
