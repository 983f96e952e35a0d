#pragma once
// ClueModule: the Clue Central activity (module 70000, palette 700000). It makes the one
// CluePane, sets it up once the module's layers exist and starts it last.

#include "text/CTextModule.h"

#include <cstdint>

class CluePane;

class ClueModule : public CTextModule {
public:
    static constexpr int32_t kModuleId = 70000;
    static constexpr int32_t kPalette = 700000;

    explicit ClueModule(XWindow *window);
    ~ClueModule() override;

    void Initialize() override;
    void Start() override;
    XLayerPane *CreatePane(XTopPane *topPane) override;
    XColorTable *CreatePalette() override;
    XString GetName() override { return XString("Clue"); }

    CluePane *GetCluePane() const { return pane_; }

protected:
    // The pane on the top pane (tests make a pane of their own).
    virtual CluePane *NewPane(XTopPane *topPane);

private:
    CluePane *pane_ = nullptr; // the top pane owns it
};
