#pragma once
// The order of the registration wizard's eleven pages, without any window.
//
// Pages 2, 4 and 7 belong to the home path, 3, 8 and 9 to the school path; 1, 5, 6, 10 and 11
// to both. Next and Back move one page unless the table says otherwise. A step that skips pages
// first makes the page next to its target current ("via"): that page gets its one-time
// initialisation and its activation, but its Next and Back handlers don't run and it collects
// nothing. So the home path is 1, 2, 4, 5, 6, 7, 10, 11 and the school path
// 1, 3, 5, 6, 8, 9, 10, 11, both ways.
//
// A page's initialisation (prefill, reset of its answers) runs once per run, the first time the
// page becomes current, whether the purchaser sees it or passes it on the way.

#include <array>
#include <cstddef>
#include <vector>

class WizardFlow {
public:
    static constexpr int kPageCount = 11;

    struct Step {
        int via = 0;    // the page passed on the way; 0 for none
        int target = 0; // the page shown; 0 for none (Back on page 1, Next on page 11)
    };

    // What the flow asks of the pages.
    class Pages {
    public:
        virtual ~Pages() = default;
        // The page's Next (Finish on page 11) handler: -1 keeps the wizard on the page.
        virtual int OnWizardNext(int page) = 0;
        // The page's Back handler.
        virtual void OnWizardBack(int page) = 0;
        // The page's one-time initialisation.
        virtual void OnInitDialog(int page) = 0;
        // The page has become current (it sets its buttons).
        virtual void OnSetActive(int page) = 0;
    };

    static Step NextStep(int page, int schoolUse);
    static Step BackStep(int page, int schoolUse);

    explicit WizardFlow(Pages &pages);

    // Forgets the run: no page is current and none initialised.
    void Reset();

    int Current() const { return current_; }

    // Makes page n (1 to 11) current: its initialisation the first time, then its activation.
    // 1; any other n does nothing and answers 0.
    int GoToPage(int n);

    // Asks the current page's Next handler; when it agrees, passes the step's via page and makes
    // the target current. The page now current; 0 when the page refused; -1 when page 11
    // finished (it stays current).
    int Next(int schoolUse);
    // Runs the current page's Back handler, passes the via page and makes the target current.
    // The page now current; 0 on page 1 (nothing happens).
    int Back(int schoolUse);

    bool IsInitialised(int page) const;
    // The pages passed on the way in this run, in order.
    const std::vector<int> &Passed() const { return passed_; }

private:
    void Pass(int page);

    Pages &pages_;
    int current_ = 0;
    std::array<bool, kPageCount + 1> initialised_{};
    std::vector<int> passed_;
};
