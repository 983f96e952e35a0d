#pragma once
// The stand-in for the island until the island is built: a module without panes that opens
// behind the fade like any module, reports what it has on screen, and then asks to quit, so
// that the program shows the framework starting, switching and stopping end to end.

#include "framework/core/XModule.h"

class SampleModule : public XModule {
public:
    SampleModule(XWindow *window, int32_t moduleId) : XModule(window, moduleId) {}

    XLayerPane *CreatePane(XTopPane *) override { return nullptr; }
    XString GetName() override { return XString("Nav"); }
    void Start() override;
};
