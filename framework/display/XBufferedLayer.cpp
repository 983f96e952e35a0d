/*
 * Keeps one layer's picture in a pixel map and brings it up to date in two passes. Changes reach
 * it as rectangles through AddDamage and AddEraseDamage, which collect them until the next
 * Compose. Compose refreshes the stale area from the layer below, has the derived class draw over
 * it, and leaves in its argument the area that the layer above must treat as changed. Draw then
 * copies finished pixels out of the buffer and draws no content itself.
 */
#include "framework/display/XBufferedLayer.h"

#include "framework/display/XLayerPane.h"
#include "framework/display/XScreenBuffer.h"
#include "framework/media/XDrawPixelsFunctor.h"
#include "framework/media/XPixelMapDrawer.h"

XBufferedLayer::XBufferedLayer(XLayerPane &pane, bool isScreen, XLayer *below, XLayer *above)
    : XLayer(below, above),
      buffer_(new XScreenBuffer(XSize(pane.BoundsWidth(), pane.BoundsHeight()), isScreen)),
      ownsBuffer_(1) {
    InitDamage();
}

XBufferedLayer::XBufferedLayer(const XSize &size, XLayer *below, XLayer *above)
    : XLayer(below, above), buffer_(new XScreenBuffer(size, false)), ownsBuffer_(1) {
    InitDamage();
}

XBufferedLayer::XBufferedLayer(XPixelMap *buffer, bool ownsBuffer, XLayer *below, XLayer *above)
    : XLayer(below, above), buffer_(buffer), ownsBuffer_(ownsBuffer ? 1 : 0) {
    InitDamage();
}

XBufferedLayer::~XBufferedLayer() {
    if (ownsBuffer_ != 0) {
        delete buffer_;
    }
    buffer_ = nullptr;
}

void XBufferedLayer::InitDamage() {
    // Without a buffer the bounds are empty, so both damages start empty and added rectangles are
    // cut against an empty area.
    bounds_ = buffer_ != nullptr ? buffer_->GetBounds() : kEmptyRect;
    // Named with its class because this runs inside the constructors, where an override in a
    // derived class cannot be reached yet.
    eraseDamage_ = XBufferedLayer::NewDamage();
    redrawDamage_ = XBufferedLayer::NewDamage();
    eraseDamage_->SetRect(bounds_);
    redrawDamage_->SetRect(bounds_);
}

std::unique_ptr<XDamage> XBufferedLayer::NewDamage() {
    return std::make_unique<XRectListDamage>();
}

void XBufferedLayer::Draw(XDrawer &drawer, const XDamage &damage) {
    if (buffer_ == nullptr) {
        return;
    }
    XDrawPixelsFunctor copy(drawer, *buffer_);
    damage.ForEachRect(copy);
}

XLayer *XBufferedLayer::GetBottomLayer() {
    // Goes through AddEraseDamage, so the whole buffer becomes stale in both damages before the
    // base class answers.
    AddEraseDamage(bounds_);
    return XLayer::GetBottomLayer();
}

void XBufferedLayer::SetBelow(XLayer *layer) {
    XLayer::SetBelow(layer);
    // Only a new layer below makes the buffer stale; detaching with null leaves both damages as
    // they were.
    if (layer != nullptr) {
        eraseDamage_->SetRect(bounds_);
        redrawDamage_->SetRect(bounds_);
    }
}

int XBufferedLayer::HasDamage() {
    if (XLayer::HasDamage() != 0) {
        return 1;
    }
    return !eraseDamage_->IsEmpty() || !redrawDamage_->IsEmpty() ? 1 : 0;
}

void XBufferedLayer::Compose(XDamage &damage) {
    XLayer::Compose(damage);
    // What changed below counts only where this buffer reaches (a background without a
    // picture reports everything).
    if (!damage.IsEmpty()) {
        damage.Intersect(bounds_);
    }
    if (!damage.IsEmpty() || !eraseDamage_->IsEmpty()) {
        // Widens the caller's damage before the copy, so one Draw of the layer below covers both
        // what changed there and what this layer gave up.
        damage.AddDamage(*eraseDamage_);
        if (below_ != nullptr && buffer_ != nullptr) {
            XPixelMapDrawer drawer(*buffer_);
            below_->Draw(drawer, damage);
        }
        // Copying the picture up overwrote this layer's content there, so the same area must be
        // drawn again in the next step.
        redrawDamage_->AddDamage(damage);
        eraseDamage_->MakeEmpty();
    }
    if (!redrawDamage_->IsEmpty()) {
        // The damage passed on is the union: with A changed below, B in the erase damage and C
        // only in the redraw damage, A, B and C are all drawn and reported.
        damage.AddDamage(*redrawDamage_);
        // The stale area is forgotten before drawing, so damage added while drawing waits for
        // the next pass.
        redrawDamage_->MakeEmpty();
        DrawContent(damage);
    }
}

void XBufferedLayer::AddDamage(const XRect &rect) {
    redrawDamage_->AddRect(rect.Intersect(bounds_));
}

void XBufferedLayer::AddEraseDamage(const XRect &rect) {
    eraseDamage_->AddRect(rect.Intersect(bounds_));
    // Hands on the uncut rectangle, since AddDamage cuts it to the bounds itself.
    AddDamage(rect);
}
