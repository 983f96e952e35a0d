/*
 * Carries out display requests made through a services interface: wait cursors, windows, top
 * panes, layer stacks and flushing. Constructing the object installs the pane class creators. Wait
 * cursors are kept as a stack of savers, while the other calls pass straight on to the window,
 * pane or layer they are given.
 */
#include "framework/display/XDisplayServices.h"
#include "framework/core/FourCharCode.h"

#include "framework/display/XAnimationLayer.h"
#include "framework/display/XCursorSaver.h"
#include "framework/display/XLayerPane.h"
#include "framework/display/XLayerStack.h"
#include "framework/display/XPictDialog.h"
#include "framework/display/XTopPane.h"
#include "framework/display/XWindow.h"

XDisplayServices::XDisplayServices() {
    PaneClassCreatorFunctor::Install();
    LayerPaneClassCreatorFunctor::Install();
    PictDlogClassCreatorFunctor::Install();
}

XDisplayServices::~XDisplayServices() = default;

void XDisplayServices::BeginWaitCursor() {
    // Each saver remembers the cursor current at its own start, so nested waits unwind one at a
    // time and the last one out restores the cursor from before the first.
    waitCursors_.push_back(std::make_unique<XCursorSaver>(XCursorID(kWaitCursor)));
}

void XDisplayServices::EndWaitCursor() {
    // An end without a matching begin is ignored.
    if (!waitCursors_.empty()) {
        waitCursors_.pop_back();
    }
}

void XDisplayServices::AttachWindow(XWindow *window, XCmdTarget *target) {
    if (window != nullptr) {
        window->SetNextHandler(target);
    }
}

bool XDisplayServices::GetClientSize(XWindow *window, XSize *size) {
    if (window == nullptr || !window->IsValid()) {
        // The size is left untouched when the answer is false.
        return false;
    }
    *size = window->GetClientSize();
    return true;
}

XTopPane *XDisplayServices::NewTopPane(XWindow *window, const XRect &bounds) {
    return new XTopPane(MakeFourCharCode("TopP"), window, bounds);
}

void XDisplayServices::DestroyTopPane(XWindow *, XTopPane *pane) {
    if (pane == nullptr) {
        return;
    }
    // Hidden while still whole; the pane is then deleted when owned goes out of scope.
    pane->Hide();
    std::unique_ptr<XTopPane> owned(pane);
}

XModuleLayers XDisplayServices::BuildStandardLayers(XLayerPane *pane) {
    return BuildLayerStack(pane, NewScreenAnimationLayer);
}

void XDisplayServices::FlushDamage(XAnimationLayer *layer) {
    if (layer == nullptr) {
        return;
    }
    // A layer that is in no pane has nothing to flush.
    if (XLayerPane *pane = layer->GetPane()) {
        pane->FlushDamage();
    }
}
