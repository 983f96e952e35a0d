#pragma once
// CTrashCan: the file dialogs' trash can. Works dragged onto it (from the table, or the work
// being saved) are kept in a list with the rectangle their picture had when dropped; the dialog
// deletes their files only when the child presses OK, so until then the last one trashed can be
// dragged back out into an empty cell. The can never takes its own drag: dropped back on it, or
// anywhere that refuses it, the work glides back into the can (CTrashTracker).
//
// Frames: 0 empty, 1 empty with a drag over it, 2 holding works, 3 holding works with a drag
// over it; 0 while a work is being dragged out. After a drop the dialog is posted 'DgTs'.

#include "activities/services/files/MThumbnailSource.h"
#include "activities/services/files/SFileInfo.h"
#include "framework/core/FourCharCode.h"
#include "framework/core/XRect.h"
#include "framework/display/MDragSource.h"
#include "framework/display/MDragTarget.h"
#include "framework/display/XAnimation.h"
#include "framework/sound/XChannelSound.h"

#include <cstdint>
#include <memory>
#include <vector>

class XCmdTarget;
class XImageGroup;

inline constexpr int32_t kTrashedCommand = static_cast<int32_t>(MakeFourCharCode("DgTs"));

// A work in the trash can and where its picture lay when it was dropped there.
struct STrashedFile {
    SFileInfo info;
    XRect rect;
};

class CTrashCan : public XAnimation,
                  public MDragTarget,
                  public MDragSource,
                  public MThumbnailSource {
public:
    static constexpr uint32_t kClassCode = MakeFourCharCode("Trsh");
    static constexpr int32_t kFrameCount = 4;

    // CResourceException when the sprite is missing.
    CTrashCan(XAnimationLayer *layer, XCmdTarget *commandTarget, int32_t spriteId,
              int32_t dragOutSound, int32_t dropSound);
    ~CTrashCan() override;

    uint32_t GetClassCode() const { return kClassCode; }
    bool IsEmpty() const { return trashed_.empty(); }
    // Oldest first.
    const std::vector<STrashedFile> &GetTrashedFiles() const { return trashed_; }
    int32_t GetFrame() const { return frame_; }

    void Draw(XDrawer &drawer, const XRect &clip) override;
    void GetBounds(XRect &bounds) const override;
    bool HitTest(const XPoint &point) override;
    bool HandleMouseDown(const XEvent &event) override;

    int32_t AcceptsDrag(XDragData &data) override;
    void DoDrop(XDragData &data) override;
    void GetDropRect(XRect &rect, XDragData &data) override;
    void HiliteChanged(XDragData &data, int32_t hilite) override;

    void StartDrag(const XEvent &mouseDown, XAnimationLayer *layer, int32_t hideCursor) override;
    void FillDragData(XDragData &data, const XEvent &mouseDown) override;
    void DoDragFinished(XDragData &data) override;
    XDragTracker *MakeDragTracker(const XDragData &data, XAnimationLayer *layer,
                                  int32_t hideCursor) override;
    const SFileInfo *GetDraggedEntry(int32_t index) const override;

private:
    void SetFrame(int32_t frame);
    // 0 or 2, by whether the can holds works.
    int32_t RestingFrame() const { return trashed_.empty() ? 0 : 2; }

    std::unique_ptr<XImageGroup> images_;
    int32_t frame_ = 0;
    std::vector<STrashedFile> trashed_;
    XCmdTarget *commandTarget_;
    int32_t dragOutSound_;
    int32_t dropSound_;
    XChannelSound sound_;
};
