#pragma once
// CCSuspectPortrait: the portrait of the match the results panel shows, composed from the
// record's features over a transparent ground. The portraits of the two neighbours of the
// match are built ahead on request, so a step shows a picture already composed; showing a
// record uses one of them when there is one and then drops both.

#include "framework/core/XPoint.h"

#include <array>
#include <cstdint>
#include <memory>

class MCluePane;
class XAnimationLayer;
class XPixelMap;
class XPixMapAnimation;

class CCSuspectPortrait {
public:
    static constexpr XPoint kSize{81, 97};

    // Hidden until shown. `pane` (may be null) names the current mystery, which one portrait
    // depends on.
    CCSuspectPortrait(XAnimationLayer *layer, const MCluePane *pane);
    ~CCSuspectPortrait();
    CCSuspectPortrait(const CCSuspectPortrait &) = delete;
    CCSuspectPortrait &operator=(const CCSuspectPortrait &) = delete;

    // Shows the record's portrait (an empty one for none).
    void Show(const uint8_t *record);
    void SetVisible(bool visible);

    // The neighbours built ahead.
    bool HasPrevious() const { return previous_ != nullptr; }
    bool HasNext() const { return next_ != nullptr; }
    bool HasNeighbours() const { return HasPrevious() || HasNext(); }
    void BuildPrevious(const uint8_t *record);
    void BuildNext(const uint8_t *record);
    void DropPrevious();
    void DropNext();

    // The five sprites of a record's portrait (0 where a feature is outside its table).
    static std::array<int32_t, 5> Sprites(const uint8_t *record, int32_t mystery);

    XPixMapAnimation *GetAnimation() const { return animation_.get(); }

private:
    std::unique_ptr<XPixelMap> MakeSuspectPortrait(const uint8_t *record) const;

    std::unique_ptr<XPixMapAnimation> animation_;
    const MCluePane *pane_;
    std::unique_ptr<XPixelMap> previous_;
    std::unique_ptr<XPixelMap> next_;
};
