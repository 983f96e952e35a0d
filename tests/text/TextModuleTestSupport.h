#pragma once
// The text module scene every later text test uses: the sample archive (its fonts and colours)
// in the fetcher chain, a headless host and window, and a CTextModule with one pane opened
// through the application as the game opens a module. The program-wide state the text engine
// keeps (the current pane, the palette copy, the current font list, the command target) is
// reset before and after each test.

#include "framework/core/XCmdTarget.h"
#include "framework/core/XFileSpec.h"
#include "framework/display/XDisplayServices.h"
#include "framework/display/XTopPane.h"
#include "framework/display/XWindow.h"
#include "framework/media/ResourceChain.h"
#include "framework/media/XColorTable.h"
#include "framework/media/XImageResource.h"
#include "framework/media/XOrbFetcher.h"
#include "platform/HeadlessHost.h"
#include "tests/framework/media/PixelMapTestSupport.h"
#include "tests/support/TestApplication.h"
#include "text/CTextAnimationLayer.h"
#include "text/CTextFontList.h"
#include "text/CTextLayerPane.h"
#include "text/CTextModule.h"
#include "text/ModulePalette.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace textmodtest {

constexpr int32_t kModuleNumber = 4242;
constexpr int32_t kDefaultFont = 900012;
const XRect kPaneBounds(0, 0, 320, 200);

// Resets what the text engine keeps for the whole program.
inline void ResetTextState() {
    SetCurrentPane(nullptr);
    ClearPaletteCopy();
    CTextFontList::SetCurrent(nullptr);
    XCmdTarget::SwitchTarget(nullptr);
}

// Entry i is grey i, except for a few named colours (entries 20 and 30 share one).
inline XColorTable *SampleColors() {
    auto *table = new XColorTable();
    for (int32_t i = 0; i < 256; ++i) {
        const auto v = static_cast<uint8_t>(i);
        table->SetEntry(i, XRGBColor(v, v, v));
    }
    table->SetEntry(20, XRGBColor(200, 0, 0));
    table->SetEntry(30, XRGBColor(200, 0, 0));
    table->SetEntry(40, XRGBColor(0, 0, 250));
    return table;
}

// A text pane that writes down when its layers are told and when it becomes the target.
class LoggingPane : public CTextLayerPane {
public:
    LoggingPane(XPane *parent, std::vector<std::string> *log, const XRect &bounds = kPaneBounds)
        : CTextLayerPane(parent, bounds, kDefaultFont), log_(log) {}
    void SetTextLayers(XBackgroundLayer *background, XStaticLayer *staticLayer,
                       CTextAnimationLayer *animation, CTextBoxGroup *group) override {
        Log(std::string("layers told") + (GetFontList() != nullptr ? ", fonts" : "") +
            (group != nullptr && group == GetActiveGroup() ? ", group active" : ""));
        CTextLayerPane::SetTextLayers(background, staticLayer, animation, group);
    }
    void BecomeTarget(XCmdTarget *previous) override {
        Log("pane target");
        CTextLayerPane::BecomeTarget(previous);
    }
    void Log(const std::string &line) {
        if (log_ != nullptr) {
            log_->push_back(line);
        }
    }

private:
    std::vector<std::string> *log_;
};

class TestTextModule : public CTextModule {
public:
    // The pane has the bounds given (scenes of whole screens ask for 640 x 480).
    TestTextModule(XWindow *window, std::vector<std::string> *log,
                   const XRect &bounds = kPaneBounds)
        : CTextModule(window, kModuleNumber), log_(log), bounds_(bounds) {
        SetFadeOnOpen(0);
    }
    XLayerPane *CreatePane(XTopPane *topPane) override {
        auto *pane = new LoggingPane(topPane, log_, bounds_);
        SetPane(pane);
        log_->push_back(GetCurrentPane() == pane ? "pane, current" : "pane");
        return pane;
    }
    XColorTable *CreatePalette() override { return SampleColors(); }
    XSize GetPreferredSize(const XSize &) override {
        return XSize(bounds_.Width(), bounds_.Height());
    }
    void BuildLayers() override {
        CTextModule::BuildLayers();
        log_->push_back(dynamic_cast<CTextAnimationLayer *>(GetAnimationLayer()) != nullptr
                            ? "layers"
                            : "layers without text layer");
    }
    void Initialize() override {
        log_->push_back(GetCurrentTarget() == this ? "module target" : "module not target");
        CTextModule::Initialize();
        log_->push_back(FindNearestPaletteIndex(0, 0, 250, 0, 256) == 40 ? "palette copied"
                                                                         : "no palette copy");
    }
    void Stop() override {
        log_->push_back("stop");
        CTextModule::Stop();
    }
    int HandleKeyDown(XEvent *) override {
        ++keysSeen;
        return 1;
    }

    int keysSeen = 0;

private:
    std::vector<std::string> *log_;
    XRect bounds_;
};

class TextModuleScene : public ::testing::Test {
protected:
    void SetUp() override {
        ResetTextState();
        previousServices_ = SetFrameworkServices(&services_);
        EnableColorTranslation(false);
        GetImageReaders().DeleteAll();
        RegisterStandardImageReaders();
        std::string archive(HARROW_SAMPLE_DATA_DIR);
        archive.append("/Harrowme.ORB");
        AddResourceFetcher(MakeOrbFetcher(XFileSpec(XString(archive.c_str()))));
    }
    void TearDown() override {
        app_.Finish();
        ResetTextState();
        GetImageReaders().DeleteAll();
        ReleaseAllResourceFetchers();
        SetFrameworkServices(previousServices_);
    }

    // Opens the module as the application installs one; answers it.
    TestTextModule *OpenModule(const XRect &bounds = kPaneBounds) {
        auto *module = new TestTextModule(&window_, &log_, bounds);
        app_.InstallModule(module);
        return module;
    }
    CTextLayerPane *Pane() { return GetCurrentPane(); }

    pixeltest::DisplayPalette palette_;
    platform::HeadlessHost host_;
    XDisplayServices services_;
    MFrameworkServices *previousServices_ = nullptr;
    XWindow window_;
    testsupport::TestApplication app_;
    std::vector<std::string> log_;
};

} // namespace textmodtest
