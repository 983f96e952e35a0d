#pragma once
// GrossClues: the grow slide of Clue Central, on which the child picks the mystery (one level
// per mystery, 14) on a map with a flag for each: a solved mystery's flag shows its solved
// picture, the chosen mystery's flag its chosen picture, the others none. The last mystery
// (13) can be chosen only when mysteries 0 to 12 are all solved (also once it is solved itself,
// so a child who solved everything can go back to it); any way of choosing it before (flag,
// bar, keys, a stored level above 13) gives 12.
//
// The chosen mystery is stored for the child ("ClueCentral Grow Slide Setting") only when the
// slide closes with OK on another mystery than the one it opened with.

#include "activities/services/slides/GrossSlide.h"
#include "activities/services/slides/GrossSlideLayout.h"

#include <array>
#include <cstdint>

class CFlagAnimation;

class GrossClues : public GrossSlide {
public:
    static constexpr int16_t kMysteries = 14;
    // The map is the face: the title stands on it without a block, OK and Cancel below it.
    static constexpr GrossSlideLayout kLayout{.dialogId = 700061,
                                              .barSprite = 700069,
                                              .barPosition = {298, 29},
                                              .topicListImage = 100268,
                                              .topicHighlightImage = 100269,
                                              .okPosition = {235, 442},
                                              .cancelPosition = {325, 442},
                                              .titlePosition = {234, 50},
                                              .titleBlock = false,
                                              .titleStrip = 700102};
    static constexpr uint32_t kAllButLastSolved = 8191;
    static constexpr int32_t kFirstFlag = 700070;
    static constexpr std::array<XPoint, kMysteries> kFlagPositions = {
        XPoint(76, 138),  XPoint(154, 97),  XPoint(172, 181), XPoint(250, 153), XPoint(293, 193),
        XPoint(125, 257), XPoint(171, 345), XPoint(217, 285), XPoint(249, 313), XPoint(442, 132),
        XPoint(546, 149), XPoint(427, 224), XPoint(437, 302), XPoint(533, 261)};

    // The pane passes its animation layer, kLayout and 14. Opened at once.
    GrossClues(XAnimationLayer *layer, const GrossSlideLayout &layout, int16_t levelCount,
               SlideHolder *holder);
    ~GrossClues() override;

    void SetLevel(int16_t level, int32_t moveBar, int32_t moveTopics) override;
    int HandleKeyDown(XEvent *event) override;

    uint32_t GetSolvedMask() const { return solvedMask_; }
    CFlagAnimation *GetFlag(int32_t mystery) const;
    // The chosen picture of mystery i; its solved picture is the next id.
    static int32_t FlagSprite(int32_t mystery) { return kFirstFlag + 2 * mystery; }

private:
    bool LastMysteryOpen() const;
    void UpdateFlags();

    uint32_t solvedMask_ = 0;
    // Owned by the panel, as its controls.
    std::array<CFlagAnimation *, kMysteries> flags_{};
};
