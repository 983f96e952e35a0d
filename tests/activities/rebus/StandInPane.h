#pragma once
// A test's stand-in Rebus pane as a layer pane, a text module that makes it and a scene that
// opens that module: the module owns the pane as the Rebus module owns the real one, so the
// cells, blocks, boxes and boards find the stand-in as the current module's pane.

#include "tests/text/TextModuleTestSupport.h"

#include <string>
#include <vector>

namespace rebustest {

template <class Layer, class StandIn> class StandInPane : public Layer, public StandIn {
public:
    using Layer::Layer;
};

// A stand-in on a text pane is its own text pane, as the Rebus pane is.
template <class StandIn>
class TextStandInPane : public StandInPane<textmodtest::LoggingPane, StandIn> {
public:
    using StandInPane<textmodtest::LoggingPane, StandIn>::StandInPane;
    CTextLayerPane *GetTextPane() override { return this; }
};

// The text module scene's module (a logging pane of the bounds given) with the stand-in as its
// pane.
template <class StandIn> class StandInModule : public textmodtest::TestTextModule {
public:
    StandInModule(XWindow *window, std::vector<std::string> *log, const XRect &bounds)
        : TestTextModule(window, log, bounds), log_(log), bounds_(bounds) {}
    XLayerPane *CreatePane(XTopPane *topPane) override {
        auto *pane = new TextStandInPane<StandIn>(topPane, log_, bounds_);
        standIn_ = pane;
        SetPane(pane);
        return pane;
    }
    // The stand-in; null before the module opens. The top pane owns it.
    StandIn *GetStandIn() const { return standIn_; }

private:
    std::vector<std::string> *log_;
    XRect bounds_;
    StandIn *standIn_ = nullptr;
};

// The text module scene on a whole 640 x 480 pane that is the stand-in.
class StandInScene : public textmodtest::TextModuleScene {
protected:
    // Opens the module; answers its stand-in and sets `layer` to its animation layer.
    template <class StandIn> StandIn *OpenStandIn(XAnimationLayer **layer) {
        auto *module = new StandInModule<StandIn>(&window_, &log_, XRect(0, 0, 640, 480));
        app_.InstallModule(module);
        *layer = module->GetAnimationLayer();
        return module->GetStandIn();
    }
};

} // namespace rebustest
