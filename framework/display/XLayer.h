#pragma once
// XLayer: one layer of a layer pane's stack (see XLayerPane). The stack is a doubly linked
// chain: the pane layer on top, buffered layers (animations, static sprites, text) in the
// middle and a background layer at the bottom. Each layer owns the layer below it, so deleting
// a layer deletes the whole stack beneath it; the link upwards is not owning.
//
// Most operations pass along the chain until a layer answers: drawing, stepping, damage and
// composing go down, the pane and the redraw go up. A kind code names what a layer is, so code
// can find a layer of the stack by kind.

#include "framework/core/XStreamable.h"

#include <cstdint>

class XDamage;
class XDrawer;
class XLayerPane;
class XPixelMap;
struct XEvent;

inline constexpr uint32_t kPaneLayerKind = MakeFourCharCode("Pane");
inline constexpr uint32_t kAnimationLayerKind = MakeFourCharCode("Anim");
inline constexpr uint32_t kStaticLayerKind = MakeFourCharCode("Stat");
inline constexpr uint32_t kBackgroundLayerKind = MakeFourCharCode("Bkgr");

class XLayer {
public:
    // Links the layer between the two (either may be null).
    XLayer(XLayer *below, XLayer *above);
    // Leaves the layer above and deletes the layer below.
    virtual ~XLayer();
    XLayer(const XLayer &) = delete;
    XLayer &operator=(const XLayer &) = delete;

    // Draws this layer's picture into the drawer over the damage.
    virtual void Draw(XDrawer &drawer, const XDamage &damage) = 0;
    // 1 when some layer took the press; the layer below answers, 0 at the bottom.
    virtual int HandleMouseDown(const XEvent &event);
    // The layer above answers; none at the top.
    virtual XLayerPane *GetPane();
    // The layer below answers; none at the bottom.
    virtual XPixelMap *GetPixelMap();
    virtual XLayer *GetBottomLayer();
    // Relinks this layer under (over) the given one, unlinking the old neighbour.
    virtual void SetAbove(XLayer *layer);
    virtual void SetBelow(XLayer *layer);
    // Steps the animations that are due; the layer below steps, nothing at the bottom.
    virtual void Step();
    // The animation clock's time after which Step next has work (the earliest next time of the
    // animations it would step); INT32_MAX when none is scheduled. The layer below answers.
    virtual int32_t GetNextStepTime();
    // Composes and invalidates the damage now; the layer above runs it.
    virtual void RedrawDamage();
    virtual int HasDamage();
    // Composes the stack up to this layer and adds the changed area to the damage; the bottom
    // makes it empty.
    virtual void Compose(XDamage &damage);
    virtual void ClearAboveLink() { above_ = nullptr; }
    virtual void ClearBelowLink() { below_ = nullptr; }
    virtual void SetAboveLink(XLayer *layer) { above_ = layer; }
    virtual void SetBelowLink(XLayer *layer) { below_ = layer; }

    // The first layer from this one down whose kind is the given one, or none.
    XLayer *FindLayer(uint32_t kind);
    uint32_t GetKind() const { return kind_; }
    XLayer *GetAbove() const { return above_; }
    XLayer *GetBelow() const { return below_; }

protected:
    uint32_t kind_ = 0;
    XLayer *above_ = nullptr;
    XLayer *below_ = nullptr;
};
