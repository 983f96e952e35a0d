#pragma once
// NavModule: module 20000, the island hub. Its layers are the text engine's background and
// static layers under a plain animation layer; neither a module switch nor quitting happens
// before the introduction is over and a child has signed in.

#include "text/CTextModule.h"

#include <cstdint>

class NavPane;

class NavModule : public CTextModule {
public:
    static constexpr int32_t kModuleId = 20000;
    static constexpr int32_t kIslandColours = 200000;
    static constexpr int32_t kTitlePicture = 200105;

    explicit NavModule(XWindow *window);
    ~NavModule() override;

    int CanLeave() override;
    void Initialize() override;
    void Start() override;
    XLayerPane *CreatePane(XTopPane *topPane) override;
    XColorTable *CreatePalette() override;
    XString GetName() override { return XString("Nav"); }
    void BuildLayers() override;

private:
    NavPane *pane_ = nullptr; // the top pane owns it
};
