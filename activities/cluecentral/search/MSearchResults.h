#pragma once
// MSearchResults: what the pane and the mystery ask of the search-results display (stage 3).

#include <cstdint>
#include <vector>

class MSearchResults {
public:
    virtual ~MSearchResults() = default;
    virtual void Show(bool show) = 0;
    virtual void RemovePanelPicture() = 0;
    virtual void ClearResults() = 0;
    virtual void ShowSolvedStamp() = 0;
    virtual void StopMapWalk() = 0;
    virtual int32_t GetMatchCount() const = 0;
    // Searches with the picker's (attribute, value) pairs and shows the first match.
    virtual void RunSearch(std::vector<int32_t> criteria, bool animate) = 0;
    // Shows the match the child last looked at.
    virtual void RestoreLastSuspect() = 0;
};
