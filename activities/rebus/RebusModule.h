#pragma once
// RebusModule: the Rebus activity (module 50000, colour set 500000). It makes the one RebusPane,
// builds it on the text module's layers and, once started, has the pane play the introduction
// of its mode. From Stop until the next Initialize the global RebusModuleStopping is 1, so that
// word boxes closing with the pane leave the focus alone.

#include "text/CTextModule.h"

#include <cstdint>

class RebusPane;

class RebusModule : public CTextModule {
public:
    static constexpr int32_t kModuleId = 50000;
    static constexpr int32_t kPalette = 500000;

    explicit RebusModule(XWindow *window);
    ~RebusModule() override;
    RebusModule(const RebusModule &) = delete;
    RebusModule &operator=(const RebusModule &) = delete;

    void Initialize() override;
    void Stop() override;
    void Start() override;
    XLayerPane *CreatePane(XTopPane *topPane) override;
    XColorTable *CreatePalette() override;
    XString GetName() override { return XString("Rebus"); }

    RebusPane *GetRebusPane() const { return pane_; }

protected:
    // The pane on the top pane (tests make a pane of their own).
    virtual RebusPane *NewPane(XTopPane *topPane);

private:
    RebusPane *pane_ = nullptr; // the top pane owns it
};
