#pragma once
// JStadiumModule: the Stadium activity (module 10000, palette 100003). Opening it puts a local
// copy of the Stadium archive, when one lies in "FastData" beside the game's archive, into the
// resource chain (at its tail, so the game's own archives win over a stale copy), builds the pane
// on the text module's stack with a remap background layer at the bottom, sets the pane up, loads
// the rule machines' tables and finally posts the pane its first command. Stop takes the local
// archive out again, also when the opening failed half way.

#include "activities/services/CActivityModule.h"
#include "activities/stadium/JStadiumPane.h"

#include <cstdint>

class XOrbFetcher;

class JStadiumModule : public CActivityModule<JStadiumPane> {
public:
    static constexpr int32_t kModuleId = 10000;
    static constexpr int32_t kPalette = 100003;
    // What the pane hears once the module has started.
    static constexpr int32_t kStartCommand = 18101;
    static constexpr const char *kFastDataFolder = "FastData";
    static constexpr const char *kFastDataArchive = "Stadium.ORB";

    explicit JStadiumModule(XWindow *window);

    // Writes a line to the debug log when the opening fails, then passes the failure on.
    void Open() override;
    void Initialize() override;
    void Stop() override;
    void OpenResources() override;
    void BuildLayers() override;

    XOrbFetcher *GetFastDataFetcher() const { return fastDataFetcher_; }

protected:
    void StartPane(JStadiumPane &pane) override;

private:
    XOrbFetcher *fastDataFetcher_ = nullptr; // the resource chain holds its reference
};
