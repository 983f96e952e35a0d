#pragma once
// CSaveThumbnail: the thumbnail of the work being saved, which the child drags into a free
// cell of the table (or onto the trash can). It shows the work's thumbnail (not owned) framed
// in black; while it is dragged, and once a target has taken it, its place is grey. A taken
// thumbnail is never dragged again: the work then moves as a cell of the table.

#include "activities/services/files/MThumbnailSource.h"
#include "activities/services/files/SFileInfo.h"
#include "framework/display/MDragSource.h"
#include "framework/display/XPixMapAnimation.h"
#include "framework/sound/XChannelSound.h"

#include <cstdint>

class CSaveThumbnail : public XPixMapAnimation, public MDragSource, public MThumbnailSource {
public:
    CSaveThumbnail(const SFileInfo &work, XAnimationLayer *layer, int32_t grabSound);
    ~CSaveThumbnail() override;

    void Draw(XDrawer &drawer, const XRect &clip) override;
    bool HandleMouseDown(const XEvent &event) override;
    void FillDragData(XDragData &data, const XEvent &mouseDown) override;
    void DoDragFinished(XDragData &data) override;
    const SFileInfo *GetDraggedEntry(int32_t index) const override;

    const SFileInfo &GetWork() const { return work_; }
    // The typed title goes with the work wherever it is dragged.
    void SetTitle(const XString &title) { work_.title = title; }
    bool IsPlaced() const { return placed_; }
    bool IsDragging() const { return dragging_; }

private:
    SFileInfo work_;
    bool placed_ = false;
    bool dragging_ = false;
    int32_t grabSound_;
    XChannelSound sound_;
};
