#pragma once
// MTabStrip: what a letter tab asks of the strip of tabs it stands in (the word list): which of
// the strip's tabs is selected. The strip keeps it, so at most one tab of a strip shows.

class CTabAnimation;

class MTabStrip {
public:
    virtual ~MTabStrip() = default;
    // The selected tab, or null.
    virtual CTabAnimation *GetSelectedTab() const = 0;
    virtual void SetSelectedTab(CTabAnimation *tab) = 0;
};
