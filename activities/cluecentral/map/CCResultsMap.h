#pragma once
// CCResultsMap: the distribution map of the results panel: the map picture on which a search
// marks its finds (CCDistributionGrid, which a press walks to the nearest match) and the marker
// on the match the panel shows.

#include "framework/core/XPoint.h"

#include <cstdint>
#include <memory>

class CCDistributionGrid;
class MResultsBrowser;
class XAnimationLayer;
class XSpriteAnimation;

class CCResultsMap {
public:
    static constexpr int32_t kPicture = 735000;
    static constexpr int32_t kMarker = 735002;
    static constexpr XPoint kOrigin{327, 250};

    // Hidden, with the bare picture. `browser` (not owned, may be null) hears the finds of a
    // walk.
    CCResultsMap(XAnimationLayer *layer, MResultsBrowser *browser);
    ~CCResultsMap();
    CCResultsMap(const CCResultsMap &) = delete;
    CCResultsMap &operator=(const CCResultsMap &) = delete;

    void SetVisible(bool visible);
    // The bare picture again, without finds.
    void ClearMap();
    // Above everything while a search draws its finds; back under the panel after.
    void RaiseForSearch();
    void Lower();
    // The marker on the record's cell; HideMarker takes it away.
    void PlaceMarker(int32_t recordId);
    void HideMarker();

    CCDistributionGrid *GetGrid() const { return grid_.get(); }
    XSpriteAnimation *GetMarker() const { return marker_.get(); }

private:
    std::unique_ptr<CCDistributionGrid> grid_;
    std::unique_ptr<XSpriteAnimation> marker_;
};
