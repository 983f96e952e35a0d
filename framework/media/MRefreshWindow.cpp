/*
 * Walks a window tree depth first, parent before children, to invalidate or update it, starting
 * from the given window or from two stored roots.
 */
#include "framework/media/MRefreshWindow.h"

namespace {

MRefreshWindow *gMainWindow = nullptr;
MRefreshWindow *gActiveView = nullptr;

} // namespace

void SetRefreshRoots(MRefreshWindow *mainWindow, MRefreshWindow *activeView) {
    gMainWindow = mainWindow;
    gActiveView = activeView;
}

namespace {

void Refresh(MRefreshWindow *window, uint32_t flags, int32_t depth) {
    // The flag is cleared after the start window, so its children are handled normally.
    if (flags & kRefreshSkipStart) {
        flags &= ~kRefreshSkipStart;
    } else {
        if (flags & kRefreshInvalidate) {
            window->Invalidate(true);
        }
        if (flags & kRefreshUpdate) {
            window->Update();
        }
    }
    if (depth == -1 || depth > 1) {
        // Depth 3 gives children 2 and grandchildren 1, where the walk stops.
        const int32_t next = depth == -1 ? -1 : depth - 1;
        for (MRefreshWindow *child = window->GetFirstChild(); child != nullptr;
             child = child->GetNextSibling()) {
            Refresh(child, flags, next);
        }
    }
}

} // namespace

void RefreshWindows(MRefreshWindow *window, uint32_t flags, int32_t depth) {
    MRefreshWindow *start = nullptr;
    if (flags & kRefreshActiveView) {
        // The active view counts only while a main window is set; the window argument is ignored
        // here.
        start = gMainWindow != nullptr ? gActiveView : nullptr;
    } else {
        start = window != nullptr ? window : gMainWindow;
    }
    if (start != nullptr) {
        Refresh(start, flags & ~kRefreshActiveView, depth);
    }
}
