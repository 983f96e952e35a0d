/*
 * Lets module tests run without real windows, palettes or panes, and check the order of events by
 * comparing one list of strings. RecordingServices puts itself in place as the framework's
 * services for as long as it lives, and the fades it hands out write to its log. A TestModule
 * given that same log adds its own steps, so calls from both sides appear in the order they
 * happened. The services must therefore outlive the fades and modules that use their log.
 */
#pragma once
// Stand-ins for the module tests: services that write down what a module asked of the layers
// above the core, and a module whose hooks write down when they ran and can refuse or fail.
//
// The pane, layer, window and colour-table types live in layers above the core; the stand-ins
// hand out distinct addresses of their own for them, which the core passes back and never
// looks into.

#include "framework/core/MFrameworkServices.h"
#include "framework/core/XFileSpec.h"
#include "framework/core/XModule.h"
#include "platform/Exceptions.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace moduletest {

using Log = std::vector<std::string>;

// A stand-in object of a type the core only declares.
template <class T> T *Token(int n) {
    // Each type T has its own array, so n must be from 0 to 15, and the same n gives the same
    // address every time. The result may be compared and passed on but never read through, as
    // there is no T behind it.
    static char tokens[16];
    return reinterpret_cast<T *>(&tokens[n]);
}

// The object's lifetime is the fade: making it logs "fade out" and destroying it logs "fade in".
// The log thus shows how long the module held on to it.
class RecordingFade : public MScreenFade {
public:
    RecordingFade(Log &log, bool paletteDevice) : log_(log), paletteDevice_(paletteDevice) {
        log_.push_back("fade out");
    }
    ~RecordingFade() override { log_.push_back("fade in"); }
    bool HasPaletteFader() const override { return paletteDevice_; }
    void SetRestoreColors(const XColorTable &) override { log_.push_back("restore colours"); }

private:
    Log &log_;
    bool paletteDevice_;
};

class RecordingServices : public MFrameworkServices {
public:
    // Keeps the services that were in place and puts them back at the end, so nested instances
    // must be destroyed in reverse order.
    RecordingServices() { previous_ = SetFrameworkServices(this); }
    ~RecordingServices() override { SetFrameworkServices(previous_); }

    void OpenArchive(const XFileSpec &path) override {
        log.push_back("open archive " + std::string(path.GetPath().CStr()));
    }
    void ReleaseAllFetchers() override { log.push_back("release fetchers"); }
    void BeginWaitCursor() override { log.push_back("wait cursor"); }
    void EndWaitCursor() override { log.push_back("cursor back"); }
    void SetImageColorTranslation(bool) override { log.push_back("colour translation"); }
    std::unique_ptr<MScreenFade> BeginScreenFade(XWindow *, int32_t ms) override {
        fadeMs = ms;
        return std::make_unique<RecordingFade>(log, paletteDevice);
    }
    XColorTable *NewSystemColorTable() override {
        log.push_back("new colours");
        ++liveTables;
        // Uses indexes 0 to 7 in turn, so the ninth table gets the address of the first, and
        // SameColors would call the two equal.
        return Token<XColorTable>(nextTable_++ % 8);
    }
    void DeleteColorTable(XColorTable *) override {
        log.push_back("delete colours");
        --liveTables;
    }
    bool SameColors(const XColorTable &a, const XColorTable &b) override { return &a == &b; }
    void InstallDisplayPalette(const XColorTable &) override { log.push_back("install colours"); }
    void InstallBlackPalette() override { log.push_back("install black"); }
    void UseAppPaletteForDisplay() override { log.push_back("display palette"); }
    bool GetClientSize(XWindow *, XSize *size) override {
        *size = {640, 480};
        return true;
    }
    void SetClientSize(XWindow *, const XSize &) override { log.push_back("size window"); }
    XTopPane *NewTopPane(XWindow *, const XRect &) override {
        log.push_back("top pane");
        ++livePanes;
        return Token<XTopPane>(8);
    }
    void DestroyTopPane(XWindow *, XTopPane *) override {
        log.push_back("delete top pane");
        --livePanes;
    }
    XModuleLayers BuildStandardLayers(XLayerPane *) override {
        log.push_back("layers");
        return {Token<XBackgroundLayer>(9), Token<XStaticLayer>(10), Token<XAnimationLayer>(11)};
    }
    void FlushDamage(XAnimationLayer *) override { log.push_back("flush damage"); }
    // Nothing is logged here. Each call replaces the last target, so a test sees only where the
    // window ended up.
    void AttachWindow(XWindow *, XCmdTarget *target) override { windowTarget = target; }
    void ReleaseModuleCaches() override { log.push_back("release caches"); }

    Log log;
    bool paletteDevice = true;
    int32_t fadeMs = 0;
    // Goes up with each table made and down with each one deleted, so a value other than 0 after a
    // module is gone means that tables were leaked or deleted twice. livePanes works the same way
    // for top panes.
    int liveTables = 0;
    int livePanes = 0;
    // The module the window's command chain leads to last.
    XCmdTarget *windowTarget = nullptr;

private:
    MFrameworkServices *previous_ = nullptr;
    int nextTable_ = 0;
};

// Where a TestModule fails on purpose.
enum class Fail { kNowhere, kOpenResources, kInitialize, kStart };

class TestModule : public XModule {
public:
    // Keeps a reference to the log, which must outlive the module because the destructor still
    // writes to it.
    TestModule(Log &log, int32_t id, XWindow *window = nullptr)
        : XModule(window, id), log_(log), name_("module " + std::to_string(id)) {}
    ~TestModule() override { log_.push_back(name_ + " deleted"); }

    int CanOpen() override { return mayOpen ? 1 : 0; }
    int CanLeave() override { return mayLeave ? 1 : 0; }
    void OpenResources() override { Step("resources", Fail::kOpenResources); }
    XLayerPane *CreatePane(XTopPane *) override {
        log_.push_back("pane");
        return Token<XLayerPane>(12);
    }
    void Initialize() override { Step("initialize", Fail::kInitialize); }
    void ShowUnfaded() override { log_.push_back("unfaded"); }
    void Start() override { Step("start", Fail::kStart); }
    void Open() override {
        log_.push_back(name_ + " open");
        // The count goes up only while failReopen is set. With it set from the start, the first
        // Open passes and the second throws. With it set after one Open, the next still passes and
        // the one after that throws.
        if (failReopen && ++opens_ > 1) {
            throw CResourceException("cannot reopen " + name_);
        }
        // The module's own line is logged first, so the steps that the base class runs come after
        // it in the log.
        XModule::Open();
    }
    void Close() override {
        log_.push_back(name_ + " close");
        XModule::Close();
    }

    bool mayOpen = true;
    bool mayLeave = true;
    bool failReopen = false;
    Fail failAt = Fail::kNowhere;

private:
    // Logs the step before it may throw, so the log of a failed opening ends its forward steps
    // with the one that failed, and any cleanup follows. With failAt at kNowhere no step throws.
    void Step(const char *what, Fail where) {
        log_.push_back(what);
        if (failAt == where) {
            throw CResourceException(name_ + " fails at " + what);
        }
    }

    Log &log_;
    std::string name_;
    int opens_ = 0;
};

} // namespace moduletest
