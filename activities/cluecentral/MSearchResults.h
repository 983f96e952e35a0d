#pragma once
// MSearchResults: what the pane and the mystery ask of the search-results display (stage 3).

#include <cstdint>

class MSearchResults {
public:
    virtual ~MSearchResults() = default;
    virtual void Show(bool show) = 0;
    virtual void RemovePanelPicture() = 0;
    virtual void ClearResults() = 0;
    virtual void ShowSolvedStamp() = 0;
    virtual void StopMapWalk() = 0;
    virtual int32_t GetMatchCount() const = 0;
};
