/*
 * Turns presses on an arrow into scroll commands for the table and keeps the arrow's state in step
 * with the scroll position. The command goes to the table, and the table's answer comes back along
 * the command chain to HandleCommand, which calls UpdateState.
 */
#include "activities/services/files/CScrollerArrow.h"

#include "activities/services/files/CThumbnailTable.h"
#include "framework/controls/XAnimControl.h"

CScrollerArrow::CScrollerArrow(CThumbnailTable *table, int32_t spriteId, int32_t direction,
                               int32_t pressSound, int32_t stepSound)
    : CRepeaterAnimButton(spriteId, 3, XPoint(0, 0), table->GetLayer(), kRepeatMs, kRepeatMs),
      XCmdTarget(table->GetNextHandler()), table_(table), direction_(direction),
      pressSound_(pressSound), stepSound_(stepSound) {
    // The base has already taken over the table's old next handler, so nothing is lost from the
    // chain. With two arrows, table -> dialog becomes table -> first -> dialog, then table ->
    // second -> first -> dialog.
    table_->SetNextHandler(this);
    UpdateState();
}

CScrollerArrow::~CScrollerArrow() {
    // Out of the chain, wherever in it the arrow now stands.
    for (XCmdTarget *target = table_; target != nullptr; target = target->GetNextHandler()) {
        if (target->GetNextHandler() == this) {
            target->SetNextHandler(GetNextHandler());
            break;
        }
    }
}

void CScrollerArrow::Notify(int32_t code) {
    if (code == kAnimControlClicked) {
        // A held button can still click after the last step has made it inactive; such a click
        // neither scrolls nor sounds.
        if (!IsActive()) {
            return;
        }
        table_->SendCommand(direction_, this);
        if (stepSound_ != 0) {
            sound_.Play(stepSound_);
        }
        return;
    }
    CRepeaterAnimButton::Notify(code);
}

bool CScrollerArrow::HandleMouseDown(const XEvent &event) {
    if (IsActive() && pressSound_ != 0) {
        sound_.Play(pressSound_);
    }
    return CRepeaterAnimButton::HandleMouseDown(event);
}

int CScrollerArrow::HandleCommand(int32_t command, XCmdTarget *) {
    if (command == kScrolledCommand || command == kResizedCommand) {
        UpdateState();
    }
    return 0; // the dialog hears them too
}

void CScrollerArrow::UpdateState() {
    // With content 400 high, a view from 0 to 300 enables only the down arrow, and one from 100 to
    // 400 only the up arrow.
    const XRect &view = table_->GetScrollRect();
    const bool active = direction_ == kScrollUpCommand
                            ? view.top > 0
                            : view.bottom < table_->GetContentSize().height;
    if (active != IsActive()) {
        SetActive(active);
        Invalidate(true);
    }
}
