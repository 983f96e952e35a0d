#pragma once
// MGrowSlidePane: what the Air Show's grow slide asks of the pane: the challenge's problem
// manager whose level the slide changes, and what to do when the child picked another level.

class CProblemManager;

class MGrowSlidePane {
public:
    virtual ~MGrowSlidePane() = default;

    // Null outside challenge mode.
    virtual CProblemManager *GetProblemManager() const = 0;
    // The child left the slide on another level: the scene clears and the next problem comes.
    virtual void OnLevelChanged() = 0;
};
