#pragma once
// CCScrollCompletionCallback: posted when a scroll press ends. It builds the portraits on both
// sides of the match now shown, gives back the population lock the press took, and lets the
// pane's idle hints and ambient animations go on. Whatever of the display and the pane is gone
// by then is skipped (the display gave its locks back when it went).

#include "activities/cluecentral/MCluePane.h"
#include "activities/cluecentral/search/MResultsBrowser.h"
#include "framework/core/MSafePtrTarget.h"
#include "framework/core/XPostedCallback.h"

class CCScrollCompletionCallback : public XPostedCallback {
public:
    CCScrollCompletionCallback(MResultsBrowser *display, MCluePane *pane);

    void Execute() override;

private:
    XSafePtr<MResultsBrowser> display_;
    XSafePtr<MCluePane> pane_;
};
