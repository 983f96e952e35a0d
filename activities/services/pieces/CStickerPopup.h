#pragma once
// CStickerPopup: a pop-up list of rows drawn from two pictures: the list image showing every
// row, and a highlight image of the same layout shown only inside the selected row. A timer of
// period 0 (it fires at every poll) keeps the row under the pointer lit; a press on the list
// posts the command to the owner and plays a click. An invisible ClickCatcher covering the
// screen lies directly behind it, so a press anywhere outside the list posts the command too
// and reaches nothing behind. An owner that wants only presses suspends the timer.
//
// A point between rows, in a gap between columns or below the last row of a shorter column
// selects the last row. The owner deletes the pop-up; the pop-up never deletes itself.

#include "activities/services/pieces/MPopup.h"
#include "framework/core/XRect.h"
#include "framework/core/XTimer.h"
#include "framework/display/XAnimation.h"
#include "framework/media/XSprite.h"

#include <cstdint>
#include <memory>
#include <vector>

class ClickCatcher;
class XCmdTarget;

class CStickerPopup : public XAnimation, public XTimer, public MPopup {
public:
    static constexpr int32_t kClickSound = 501503;

    // The rows are relative to the position; on the owner's animation layer `layer`.
    CStickerPopup(XAnimationLayer *layer, const XPoint &position, int32_t listImageId,
                  int32_t highlightImageId, const std::vector<XRect> &rows, int32_t selected,
                  int32_t command, XCmdTarget *target, int32_t order);
    ~CStickerPopup() override;

    void Draw(XDrawer &drawer, const XRect &clip) override;
    void GetBounds(XRect &bounds) const override;
    bool HandleMouseDown(const XEvent &event) override;
    void Fire() override;

    // Clamped to the rows; 1 when the selection changed.
    int32_t Select(int32_t index);
    int32_t SelectAtPoint(const XPoint &point);
    // The first row holding the point; -1 when none does.
    int32_t RowAt(const XPoint &point) const;
    int32_t GetSelected() const { return selected_; }
    int32_t GetRowCount() const { return static_cast<int32_t>(rows_.size()); }
    void SetHighlightOffset(int32_t dx, int32_t dy) { highlightOffset_ = XPoint(dx, dy); }
    // Posts the command to the target, unless the command is -1.
    void PostChoice() override;
    ClickCatcher *GetClickCatcher() const { return catcher_.get(); }

private:
    void RedrawRow(int32_t index);

    std::vector<XRect> rows_;
    XRect rowBounds_;
    XSprite listImage_;
    XSprite highlightImage_;
    std::unique_ptr<ClickCatcher> catcher_;
    int32_t selected_;
    int32_t command_;
    XCmdTarget *target_;
    XPoint highlightOffset_;
};
