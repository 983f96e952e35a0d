/*
 * Connects a stack of layers to the ordinary pane tree. Damage to a pane with a buffered stack is
 * recorded in the top layer and then redrawn through paneLayer_, while InvalidateDamage passes
 * changed areas out to the parent or the window. The pane owns paneLayer_, which owns the stack
 * linked beneath it; stackTop_ is only a shortcut to that stack's top.
 */
#include "framework/display/XLayerPane.h"

#include "framework/display/XBufferedLayer.h"
#include "framework/display/XPaneLayer.h"
#include "framework/display/XWindow.h"
#include "framework/media/XDamage.h"
#include "framework/media/XPixelMap.h"
#include "framework/media/XPixelMapDrawer.h"
#include "framework/media/XRectDamage.h"

namespace {

// Reaches 16384 from the origin in both directions; used to mark a newly set stack as wholly
// damaged.
constexpr XRect kEverywhere(0, 0, 0x4000, 0x4000);

} // namespace

XLayerPane::XLayerPane(XPane *parent, const XRect &bounds)
    : XPane(kLayerPaneID, parent, bounds), paneLayer_(std::make_unique<XPaneLayer>(this)) {}

XLayerPane::XLayerPane(XInStream *stream) : XPane(stream) {
    if (stream != nullptr) {
        XLayerPane::ReadLayerPaneData(*stream);
    }
    paneLayer_ = std::make_unique<XPaneLayer>(this);
}

XLayerPane::~XLayerPane() {
    // The stack goes before the children; nothing may reach it while it dies.
    std::unique_ptr<XPaneLayer> paneLayer = std::move(paneLayer_);
    // Both members are null while the stack is deleted, so calls that come back to the pane meet
    // the null checks in its methods.
    stackTop_ = nullptr;
    paneLayer.reset();
}

void XLayerPane::ReadFrom(XInStream &stream) {
    XPane::ReadFrom(stream);
    ReadLayerPaneData(stream);
}

void XLayerPane::ReadLayerPaneData(XInStream &) {}

void XLayerPane::Draw(XDrawer &drawer, const XRect *rect) {
    XBasicPane::Draw(drawer, rect);
}

void XLayerPane::Update() {
    // Flushed before painting, so damage still waiting in the pane layer is dealt with first.
    FlushDamage();
    XBasicPane::Update();
}

void XLayerPane::DrawContent(XDrawer &drawer, const XRect *rect) {
    if (!paneLayer_) {
        return;
    }
    // With a screen buffer, the panes are drawn into it before paneLayer_ draws the area; without
    // one they go straight to the given drawer.
    XPixelMap *top = stackTop_ != nullptr ? GetScreenBuffer() : nullptr;
    if (top != nullptr) {
        XPixelMapDrawer bufferDrawer(*top);
        paneLayer_->DrawPanes(bufferDrawer);
    } else {
        paneLayer_->DrawPanes(drawer);
    }
    // A null rectangle stands for the whole pane.
    const XRectDamage area(rect != nullptr ? *rect : GetLocalBounds());
    paneLayer_->Draw(drawer, area);
}

int XLayerPane::InvalidateRect(const XRect &rect, int erase) {
    if (!IsShown()) {
        return 0;
    }
    // The cast also gives null when there is no stack, so one test covers both a missing and an
    // unbuffered top.
    auto *top = dynamic_cast<XBufferedLayer *>(stackTop_);
    if (top == nullptr || !paneLayer_) {
        // Without buffers the pane is painted like any other.
        return XPane::InvalidateRect(rect, erase);
    }
    if (erase != 0) {
        top->AddEraseDamage(rect);
    } else {
        top->AddDamage(rect);
    }
    // Must follow the recording above, as this is what works the damage off.
    paneLayer_->RedrawDamage();
    return 1;
}

int XLayerPane::HandleMouseDown(const XEvent &event) {
    Update();
    return paneLayer_ ? paneLayer_->HandleMouseDown(event) : 0;
}

// Moves each rectangle into the parent's coordinates: a top left of (5, 5) in a pane at (10, 20)
// becomes (15, 25). It goes to the parent, or to the window for a pane without one; this pane's
// own InvalidateRect would record the damage in the stack again.
void XLayerPane::InvalidateDamage(const XDamage &damage) {
    if (!IsShown()) {
        return;
    }
    const XPoint position = GetPosition();
    XPane *parent = GetParent();
    XWindow *window = parent == nullptr ? GetWindow() : nullptr;
    damage.ForEachRectDo([&](const XRect &rect) {
        if (rect.IsEmpty()) {
            return;
        }
        const XRect inParent = rect + position;
        if (parent != nullptr) {
            parent->InvalidateRect(inParent, 1);
        } else if (window != nullptr) {
            window->Invalidate(inParent);
        }
    });
}

// The old stack is unlinked but not deleted, so it is no longer freed with this pane. The new one
// hangs below paneLayer_ and dies with it.
void XLayerPane::SetLayerStack(XLayer *top) {
    if (stackTop_ != nullptr) {
        stackTop_->SetAbove(nullptr);
    }
    stackTop_ = top;
    if (top == nullptr) {
        return;
    }
    top->SetAbove(paneLayer_.get());
    if (auto *buffered = dynamic_cast<XBufferedLayer *>(top)) {
        buffered->AddEraseDamage(kEverywhere);
    }
}

XPixelMap *XLayerPane::GetScreenBuffer() {
    return paneLayer_ ? paneLayer_->GetPixelMap() : nullptr;
}

void XLayerPane::FlushDamage() {
    if (paneLayer_) {
        paneLayer_->Fire();
    }
}

void XLayerPane::SetUpdateAtOnce(int32_t flag) {
    if (paneLayer_) {
        paneLayer_->SetUpdateAtOnce(flag);
    }
}

int32_t XLayerPane::GetUpdateAtOnce() const {
    return paneLayer_ ? paneLayer_->GetUpdateAtOnce() : 0;
}

std::unique_ptr<XStreamable> LayerPaneClassCreatorFunctor::Create(XInStream *stream) {
    return std::make_unique<XLayerPane>(stream);
}

void LayerPaneClassCreatorFunctor::Install() {
    // The registered function makes a new functor at each call, and its Create builds the pane
    // from the stream.
    XReanimator::SetStandardCreator(kLayerPaneClass, [] {
        return std::unique_ptr<ClassCreatorFunctor>(new LayerPaneClassCreatorFunctor);
    });
}
