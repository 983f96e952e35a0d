/*
 * Gives the default behaviour of a layer in the chain: pass the request to a neighbour, or answer
 * for the end of the chain when there is none. Linking always writes both sides, this layer's
 * pointer and the neighbour's.
 */
#include "framework/display/XLayer.h"

#include "framework/media/XDamage.h"

XLayer::XLayer(XLayer *below, XLayer *above) {
    XLayer::SetBelow(below);
    XLayer::SetAbove(above);
}

// The layer above forgets this one first, or it would delete it again later. The layer below loses
// its upward link before it is deleted, so its own destructor does not call back into this
// half-destroyed layer.
XLayer::~XLayer() {
    if (above_ != nullptr) {
        above_->ClearBelowLink();
        above_ = nullptr;
    }
    if (below_ != nullptr) {
        XLayer *below = below_;
        below_ = nullptr;
        below->ClearAboveLink();
        delete below;
    }
}

int XLayer::HandleMouseDown(const XEvent &event) {
    return below_ != nullptr ? below_->HandleMouseDown(event) : 0;
}

XLayerPane *XLayer::GetPane() {
    return above_ != nullptr ? above_->GetPane() : nullptr;
}

XPixelMap *XLayer::GetPixelMap() {
    return below_ != nullptr ? below_->GetPixelMap() : nullptr;
}

XLayer *XLayer::GetBottomLayer() {
    return below_ != nullptr ? below_->GetBottomLayer() : this;
}

void XLayer::SetAbove(XLayer *layer) {
    if (above_ != nullptr) {
        above_->ClearBelowLink();
    }
    if (layer != nullptr) {
        layer->SetBelowLink(this);
    }
    above_ = layer;
}

// The old lower layer is only unlinked, not deleted, so it no longer dies with this one. Unlinking
// comes before linking, so passing the present neighbour again leaves both links set.
void XLayer::SetBelow(XLayer *layer) {
    if (below_ != nullptr) {
        below_->ClearAboveLink();
    }
    if (layer != nullptr) {
        layer->SetAboveLink(this);
    }
    below_ = layer;
}

void XLayer::Step() {
    if (below_ != nullptr) {
        below_->Step();
    }
}

void XLayer::RedrawDamage() {
    if (above_ != nullptr) {
        above_->RedrawDamage();
    }
}

int32_t XLayer::GetNextStepTime() {
    return below_ != nullptr ? below_->GetNextStepTime() : INT32_MAX;
}

int XLayer::HasDamage() {
    return below_ != nullptr ? below_->HasDamage() : 0;
}

void XLayer::Compose(XDamage &damage) {
    if (below_ != nullptr) {
        below_->Compose(damage);
    } else {
        damage.MakeEmpty();
    }
}

XLayer *XLayer::FindLayer(uint32_t kind) {
    for (XLayer *layer = this; layer != nullptr; layer = layer->below_) {
        if (layer->kind_ == kind) {
            return layer;
        }
    }
    return nullptr;
}
