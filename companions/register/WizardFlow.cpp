/*
 * Moves the wizard between pages by two fixed tables, one for each direction, and tells the pages
 * about it through the Pages interface. Next lets the current page's handler refuse before
 * anything changes; Back can't be refused. Both then pass the via page, if there is one, and go to
 * the target. Until GoToPage has made a first page current, Next and Back do nothing.
 */
#include "companions/register/WizardFlow.h"

WizardFlow::Step WizardFlow::NextStep(int page, int schoolUse) {
    const bool school = schoolUse != 0;
    switch (page) {
    case 1:
        return school ? Step{2, 3} : Step{0, 2};
    case 2:
        return {3, 4};
    case 3:
        return {4, 5};
    case 4:
        return {0, 5};
    case 5:
        return {0, 6};
    case 6:
        return school ? Step{7, 8} : Step{0, 7};
    case 7:
        // Only the home path reaches page 7, so schoolUse isn't needed: page 9 is passed and page
        // 10 shown.
        return {9, 10};
    case 8:
        return {0, 9};
    case 9:
        return {0, 10};
    case 10:
        return {0, 11};
    default:
        return {};
    }
}

WizardFlow::Step WizardFlow::BackStep(int page, int schoolUse) {
    const bool school = schoolUse != 0;
    switch (page) {
    case 2:
        return {0, 1};
    case 3:
        return {2, 1};
    case 4:
        return {3, 2};
    case 5:
        return school ? Step{4, 3} : Step{0, 4};
    case 6:
        return {0, 5};
    case 7:
        return {0, 6};
    case 8:
        return {7, 6};
    case 9:
        return {0, 8};
    case 10:
        return school ? Step{0, 9} : Step{8, 7};
    case 11:
        return {0, 10};
    default:
        return {};
    }
}

WizardFlow::WizardFlow(Pages &pages) : pages_(pages) {}

void WizardFlow::Reset() {
    current_ = 0;
    initialised_.fill(false);
    passed_.clear();
}

int WizardFlow::GoToPage(int n) {
    if (n < 1 || n > kPageCount) {
        return 0;
    }
    current_ = n;
    if (!initialised_[static_cast<std::size_t>(n)]) {
        // Set before the call, so a handler that came back to this page wouldn't initialise it
        // twice.
        initialised_[static_cast<std::size_t>(n)] = true;
        pages_.OnInitDialog(n);
    }
    pages_.OnSetActive(n);
    return 1;
}

void WizardFlow::Pass(int page) {
    if (page != 0) {
        GoToPage(page);
        passed_.push_back(page);
    }
}

int WizardFlow::Next(int schoolUse) {
    if (current_ == 0) {
        return 0;
    }
    if (pages_.OnWizardNext(current_) == -1) {
        return 0;
    }
    // Tested after the handler, so the last page can still refuse to finish.
    if (current_ == kPageCount) {
        return -1;
    }
    const Step step = NextStep(current_, schoolUse);
    Pass(step.via);
    GoToPage(step.target);
    return current_;
}

int WizardFlow::Back(int schoolUse) {
    // With no page current the table gives an empty step, so this returns 0 as on page 1.
    const Step step = BackStep(current_, schoolUse);
    if (step.target == 0) {
        return 0;
    }
    pages_.OnWizardBack(current_);
    Pass(step.via);
    GoToPage(step.target);
    return current_;
}

bool WizardFlow::IsInitialised(int page) const {
    return page >= 1 && page <= kPageCount && initialised_[static_cast<std::size_t>(page)];
}
