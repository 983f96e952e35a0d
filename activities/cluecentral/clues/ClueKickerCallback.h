#pragma once
// ClueKickerCallback: after a mystery's short introduction, nudges the child towards the clues.
// Posted, it may run after the pane died; then it does nothing.

#include "framework/core/MSafePtrTarget.h"
#include "framework/core/XPostedCallback.h"
#include "game/FarwindPane.h"

class ClueKickerCallback : public XPostedCallback {
public:
    explicit ClueKickerCallback(FarwindPane *pane) : pane_(pane) {}
    void Execute() override { Run(); }
    void Run();

private:
    XSafePtr<FarwindPane> pane_;
};
