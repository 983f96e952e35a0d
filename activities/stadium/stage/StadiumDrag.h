#pragma once
// StadiumDrag: a machine dragged on the Stadium pane, from the press on a palette slot or a seat
// to the release. While it lives the machine's picture follows the mouse with its centre offset,
// so the mouse holds it where a seat's centre would be. The drop places, moves or removes the
// machine as the mode and the problem allow, or has the pane refuse it aloud.

#include "framework/core/XPoint.h"

#include <cstdint>
#include <memory>
#include <optional>

class MStadiumDragRun;
class SRectGrid;
class StadiumCellActors;
class StadiumModel;
class XAnimationLayer;
class XSpriteAnimation;

class StadiumDrag {
public:
    StadiumDrag(SRectGrid &cells, SRectGrid &palette, StadiumModel &model,
                StadiumCellActors &actors, MStadiumDragRun &owner);
    ~StadiumDrag();
    StadiumDrag(const StadiumDrag &) = delete;
    StadiumDrag &operator=(const StadiumDrag &) = delete;

    // Takes up the machine under the press (a palette slot of the kind, or a seat the child may
    // edit, whose actor hides); true when a drag starts.
    bool PickUp(const XPoint &p);
    bool IsDragging() const { return start_.has_value(); }
    // The dragged picture appears at the anchor of what was taken up.
    void Begin(XAnimationLayer *layer, const XPoint &where);
    void Move(const XPoint &where);
    // Drops the machine at the point.
    void Drop(const XPoint &p);
    // The drag and its picture are gone.
    void End();

    XSpriteAnimation *GetSprite() const { return sprite_.get(); }
    int32_t GetMachine() const { return machine_; }

private:
    void DropFromPalette(const XPoint &p);
    void DropFromGrid(const XPoint &p, int32_t source);

    SRectGrid &cells_;
    SRectGrid &palette_;
    StadiumModel &model_;
    StadiumCellActors &actors_;
    MStadiumDragRun &owner_;
    std::optional<XPoint> anchor_;
    std::optional<XPoint> start_;
    int32_t machine_ = -1;
    std::unique_ptr<XSpriteAnimation> sprite_;
};
