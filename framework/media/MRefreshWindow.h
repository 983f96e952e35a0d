#pragma once
// Invalidating or updating a tree of the shell's windows (the splash window), through the small
// interface each window offers.

#include <cstdint>

// A window of the shell as RefreshWindows walks it.
class MRefreshWindow {
public:
    virtual ~MRefreshWindow() = default;
    virtual MRefreshWindow *GetFirstChild() = 0;
    virtual MRefreshWindow *GetNextSibling() = 0;
    // Marks the whole window for repainting, erasing it first when asked.
    virtual void Invalidate(bool erase) = 0;
    // Handles the window's pending paint at once.
    virtual void Update() = 0;
};

inline constexpr uint32_t kRefreshInvalidate = 0x1;
inline constexpr uint32_t kRefreshUpdate = 0x2;
inline constexpr uint32_t kRefreshActiveView = 0x100; // start at the main frame's active view
inline constexpr uint32_t kRefreshSkipStart = 0x200;  // leave the start window itself alone

// The shell's windows that RefreshWindows starts from when it is given none; null when absent.
void SetRefreshRoots(MRefreshWindow *mainWindow, MRefreshWindow *activeView);

// Invalidates (flag 1) and/or updates (flag 2) the window and, while depth is -1 or above 1, its
// descendants with depth - 1 (-1 stays -1). The start is the given window or the main window,
// or with flag 0x100 the active view; flag 0x200 skips the start window but not its children.
void RefreshWindows(MRefreshWindow *window, uint32_t flags, int32_t depth);
