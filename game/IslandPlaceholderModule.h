#pragma once
// IslandPlaceholderModule: what module 20000, the island, is until the island hub is built: the
// island's title picture (200105) on the island's colours ('PAL ' 200000), split into four
// strips named after the activities in the island's order (Clue Central, Air Show, Stadium,
// Rebus); a click in a strip goes to that activity.

#include "game/FarwindPane.h"
#include "text/CTextModule.h"

#include <cstdint>

class IslandPlaceholderPane : public FarwindPane {
public:
    static constexpr int32_t kStripCount = 4;

    IslandPlaceholderPane(XPane *parent, const XRect &bounds);

    // The strips' names along the bottom, on the animation layer.
    void ShowLabels(XAnimationLayer *layer);
    int HandleMouseDown(const XEvent &event) override;

    // The module the strip under the point leads to; 0 outside the pane.
    int32_t ModuleAt(const XPoint &point) const;
};

class IslandPlaceholderModule : public CTextModule {
public:
    static constexpr int32_t kModuleId = 20000;
    static constexpr int32_t kIslandColours = 200000;
    static constexpr int32_t kIslandPicture = 200105;

    explicit IslandPlaceholderModule(XWindow *window);

    XLayerPane *CreatePane(XTopPane *topPane) override;
    XColorTable *CreatePalette() override;
    void Initialize() override;
    XString GetName() override { return XString("Nav"); }

private:
    IslandPlaceholderPane *pane_ = nullptr; // the top pane owns it
};
