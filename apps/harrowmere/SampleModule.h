#pragma once
// The stand-in for the island until the island is built: a module whose one pane shows the
// island's title (200105) on the island's colours ('PAL ' 200000), opening behind the fade
// like any module. It reports what it has on the terminal and stays until the window closes.

#include "framework/core/XModule.h"

class SampleModule : public XModule {
public:
    static constexpr int32_t kIslandColours = 200000;
    static constexpr int32_t kIslandPicture = 200105;

    SampleModule(XWindow *window, int32_t moduleId) : XModule(window, moduleId) {}

    XLayerPane *CreatePane(XTopPane *topPane) override;
    void Initialize() override;
    XColorTable *CreatePalette() override;
    XString GetName() override { return XString("Nav"); }
    void Start() override;
};
