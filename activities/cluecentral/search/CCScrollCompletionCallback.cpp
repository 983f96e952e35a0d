/*
 * Ends a press: the neighbours are built while the population is still locked, then the lock goes
 * and the pane resumes.
 */
#include "activities/cluecentral/search/CCScrollCompletionCallback.h"

CCScrollCompletionCallback::CCScrollCompletionCallback(MResultsBrowser *display, MCluePane *pane)
    : display_(display), pane_(pane) {}

void CCScrollCompletionCallback::Execute() {
    if (display_) {
        display_->PrefetchNext();
        display_->PrefetchPrevious();
        display_->UnlockForScroll();
    }
    if (pane_) {
        pane_->ResumeAfterGrowSlide();
    }
}
