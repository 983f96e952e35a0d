#pragma once
// AirShowModule: the Air Show activity (module 60000, palette 600000). It makes the one
// AirShowPane, builds it on the text module's layers and, once started, has the pane begin
// with the introduction. Stop quiets the pane's sentences.

#include "text/CTextModule.h"

#include <cstdint>

class AirShowPane;

class AirShowModule : public CTextModule {
public:
    static constexpr int32_t kModuleId = 60000;
    static constexpr int32_t kPalette = 600000;

    explicit AirShowModule(XWindow *window);
    ~AirShowModule() override;
    AirShowModule(const AirShowModule &) = delete;
    AirShowModule &operator=(const AirShowModule &) = delete;

    void Initialize() override;
    void Stop() override;
    void Start() override;
    XLayerPane *CreatePane(XTopPane *topPane) override;
    XColorTable *CreatePalette() override;
    XString GetName() override { return XString("AirShow"); }

    AirShowPane *GetAirShowPane() const { return pane_; }

protected:
    // The pane on the top pane (tests make a pane of their own).
    virtual AirShowPane *NewPane(XTopPane *topPane);

private:
    AirShowPane *pane_ = nullptr; // the top pane owns it
};
