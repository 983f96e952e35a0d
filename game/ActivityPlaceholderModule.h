#pragma once
// ActivityPlaceholderModule: what an activity's module is until the activity itself is built: a
// text module with the activity's id whose screen shows the activity's name; a click or a key
// goes back to the island. FFarwindApp makes one for an activity id that has no maker yet.

#include "game/FarwindPane.h"
#include "text/CTextModule.h"

#include <cstdint>
#include <memory>

class XPixelMap;

// A black screen-size map with the caption centred in white; none when the size is empty.
std::unique_ptr<XPixelMap> MakeCaptionMap(const XSize &size, const XString &caption, const XRect &where);

class ActivityPlaceholderPane : public FarwindPane {
public:
    ActivityPlaceholderPane(XPane *parent, const XRect &bounds, const XString &caption);

    // The caption on the animation layer.
    void ShowCaption(XAnimationLayer *layer);
    // Both go back to the island.
    int HandleMouseDown(const XEvent &event) override;
    int HandleKeyDown(XEvent *event) override;

private:
    // Answers the event as taken.
    int GoToIsland();

    XString caption_;
};

class ActivityPlaceholderModule : public CTextModule {
public:
    ActivityPlaceholderModule(XWindow *window, int32_t moduleId, const char *name);

    XLayerPane *CreatePane(XTopPane *topPane) override;
    void Initialize() override;
    XString GetName() override { return name_; }

    ActivityPlaceholderPane *GetPlaceholderPane() const { return pane_; }

private:
    XString name_;
    ActivityPlaceholderPane *pane_ = nullptr; // the top pane owns it
};
