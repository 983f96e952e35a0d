#pragma once
// What an activity's pane tests open it in: an application whose start-up only takes the data
// folder as its program folder, and a plain stand-in for the island to come back to.

#include "framework/display/XTopPane.h"
#include "game/FFarwindApp.h"
#include "game/FWSharedIds.h"
#include "game/FarwindPane.h"
#include "text/CTextLayerPane.h"
#include "text/CTextModule.h"

namespace gametest {

class FolderApp : public FFarwindApp {
public:
    explicit FolderApp(const XDirSpec &folder) : FFarwindApp(folder) {}
    void Startup() override { SetAppFolder(); }
    void Shutdown() override {}
};

// The island stand-in: a text module of id 20000 with a plain pane.
class IslandModule : public CTextModule {
public:
    explicit IslandModule(XWindow *window) : CTextModule(window, FFarwindApp::kIslandModule) {
        SetFadeOnOpen(0);
    }
    XLayerPane *CreatePane(XTopPane *topPane) override {
        auto *pane = new CTextLayerPane(topPane, fw::kDefaultFont);
        SetPane(pane);
        return pane;
    }
    XColorTable *CreatePalette() override { return new XColorTable(); }
};

} // namespace gametest
