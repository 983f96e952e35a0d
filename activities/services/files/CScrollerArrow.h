#pragma once
// CScrollerArrow: a scroll arrow of the thumbnail table. A repeater button of 3 frames (rest,
// pressed, disabled) that, at the press and every 400 ms while held, sends its direction ('Up  '
// or 'Down') to the table and plays its step sound. It puts itself into the table's command
// chain right behind the table, so every 'ScrP' and 'RszP' of the table passes it: the up arrow
// is active while the table is scrolled down, the down arrow while rows lie below the view.
//
// The table must outlive the arrow; the arrow takes itself out of the chain when it goes.

#include "framework/controls/CRepeaterAnimButton.h"
#include "framework/core/XCmdTarget.h"
#include "framework/sound/XChannelSound.h"

#include <cstdint>

class CThumbnailTable;

class CScrollerArrow : public CRepeaterAnimButton, public XCmdTarget {
public:
    static constexpr int32_t kRepeatMs = 400;

    CScrollerArrow(CThumbnailTable *table, int32_t spriteId, int32_t direction, int32_t pressSound,
                   int32_t stepSound);
    ~CScrollerArrow() override;

    void Notify(int32_t code) override;
    bool HandleMouseDown(const XEvent &event) override;
    int HandleCommand(int32_t command, XCmdTarget *sender) override;

    int32_t GetDirection() const { return direction_; }
    // Sets the active state from the table's scroll position, redrawing on a change.
    void UpdateState();

private:
    CThumbnailTable *table_;
    int32_t direction_;
    int32_t pressSound_;
    int32_t stepSound_;
    XChannelSound sound_;
};
