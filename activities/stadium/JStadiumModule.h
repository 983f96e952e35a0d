#pragma once
// JStadiumModule: the Stadium activity (module 10000, palette 100003). Opening it puts a local
// copy of the Stadium archive, when one lies in "FastData" beside the game's archive, into the
// resource chain (at its tail, so the game's own archives win over a stale copy), builds the pane
// on the text module's stack with a remap background layer at the bottom, sets the pane up, loads
// the rule machines' tables and finally posts the pane its first command. Stop takes the local
// archive out again, also when the opening failed half way.

#include "text/CTextModule.h"

#include <cstdint>

class JStadiumPane;
class XOrbFetcher;

class JStadiumModule : public CTextModule {
public:
    static constexpr int32_t kModuleId = 10000;
    static constexpr int32_t kPalette = 100003;
    // What the pane hears once the module has started.
    static constexpr int32_t kStartCommand = 18101;
    static constexpr const char *kFastDataFolder = "FastData";
    static constexpr const char *kFastDataArchive = "Stadium.ORB";

    explicit JStadiumModule(XWindow *window);
    ~JStadiumModule() override;
    JStadiumModule(const JStadiumModule &) = delete;
    JStadiumModule &operator=(const JStadiumModule &) = delete;

    // Writes a line to the debug log when the opening fails, then passes the failure on.
    void Open() override;
    void Initialize() override;
    void Stop() override;
    void Start() override;
    XLayerPane *CreatePane(XTopPane *topPane) override;
    XColorTable *CreatePalette() override;
    void OpenResources() override;
    XString GetName() override { return XString("Stadium"); }
    void BuildLayers() override;

    JStadiumPane *GetStadiumPane() const { return pane_; }
    XOrbFetcher *GetFastDataFetcher() const { return fastDataFetcher_; }

protected:
    // The pane on the top pane (tests make a pane of their own).
    virtual JStadiumPane *NewPane(XTopPane *topPane);

private:
    JStadiumPane *pane_ = nullptr;           // the top pane owns it
    XOrbFetcher *fastDataFetcher_ = nullptr; // the resource chain holds its reference
};
