#pragma once
// The stand-in for the island until the island is built: a module without panes that opens
// behind the fade on the island's colours ('PAL ' 200000) like any module, decodes the island
// picture to show that it reads, reports what it has, and then asks to quit, so that the
// program shows the framework starting, switching modules and stopping end to end.

#include "framework/core/XModule.h"

class SampleModule : public XModule {
public:
    static constexpr int32_t kIslandColours = 200000;
    static constexpr int32_t kIslandPicture = 200001;

    SampleModule(XWindow *window, int32_t moduleId) : XModule(window, moduleId) {}

    XLayerPane *CreatePane(XTopPane *) override { return nullptr; }
    XColorTable *CreatePalette() override;
    XString GetName() override { return XString("Nav"); }
    void Start() override;
};
