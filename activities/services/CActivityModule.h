#pragma once
// CActivityModule: what every activity's module shares. It makes the activity's one pane on the
// top pane (through NewPane, which tests override to make a pane of their own), gives the module
// its colour set, builds the pane on the text module's layers once they exist (the pane's
// BuildPane) and, once the module has started, lets the activity start its pane (StartPane).
// Each activity's module is a thin subclass that names its module id, colour set, name and the
// look of its clue counter (handed to the pane) and adds what is its own through the virtuals of
// CTextModule.

#include "framework/core/XString.h"
#include "framework/display/XTopPane.h"
#include "framework/media/XColorTable.h"
#include "game/FWClueCounter.h"
#include "text/CTextModule.h"

#include <cstdint>

template <class Pane> class CActivityModule : public CTextModule {
public:
    // The look must outlive the module (a constant of the activity's).
    CActivityModule(XWindow *window, int32_t moduleId, int32_t palette, const char *name,
                    const FWClueCounterLook &clueCounterLook)
        : CTextModule(window, moduleId), palette_(palette), name_(name),
          clueCounterLook_(&clueCounterLook) {}
    ~CActivityModule() override { pane_ = nullptr; }
    CActivityModule(const CActivityModule &) = delete;
    CActivityModule &operator=(const CActivityModule &) = delete;

    void Initialize() override {
        CTextModule::Initialize();
        if (pane_ != nullptr) {
            pane_->BuildPane(GetLayers());
        }
    }

    void Start() override {
        XModule::Start();
        if (pane_ != nullptr) {
            StartPane(*pane_);
        }
    }

    XLayerPane *CreatePane(XTopPane *topPane) override {
        pane_ = NewPane(topPane);
        pane_->SetClueCounterLook(clueCounterLook_);
        SetPane(pane_);
        return pane_;
    }

    XColorTable *CreatePalette() override { return new XColorTable(palette_); }
    XString GetName() override { return XString(name_); }

    // The activity's pane; null before CreatePane. The top pane owns it.
    Pane *GetPane() const { return pane_; }
    const FWClueCounterLook &GetClueCounterLook() const { return *clueCounterLook_; }

protected:
    // The pane on the top pane (tests make a pane of their own).
    virtual Pane *NewPane(XTopPane *topPane) { return new Pane(topPane); }
    // What the pane is told once the module has started.
    virtual void StartPane(Pane &pane) = 0;

private:
    Pane *pane_ = nullptr;
    int32_t palette_;
    const char *name_;
    const FWClueCounterLook *clueCounterLook_;
};
