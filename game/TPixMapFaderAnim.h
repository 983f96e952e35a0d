#pragma once
// TPixMapFaderAnim: dissolves a picture into a plain fill colour and back, pixel by pixel in a
// pseudo-random order, to any level between 0 (the picture) and 1 (only the fill colour), at
// once (SetLevel) or over a time (FadeTo).
//
// The order comes from a maximal-length linear feedback shift register of n = bx + by bits,
// where bx and by are the bit lengths of the picture's width and height: its values walk every
// position of a 2^bx x 2^by box once per period (2^n - 1 steps), the low bx bits giving the
// column and the rest the row, and positions outside the picture are skipped. Successive levels
// replace more pixels of the same order, and a fade back restores them in that same order, so
// a level change costs only the pixels it changes and needs no list of pixels. Two positions
// never come up (the register's 0 and its seed); only FillColour and ShowPicture set them.

#include "framework/core/XFixed.h"
#include "framework/display/XPixMapAnimation.h"

#include <cstdint>
#include <memory>

class XPixelMap;

class TPixMapFaderAnim : public XPixMapAnimation {
public:
    // The feedback mask for an n-bit register, 0 outside 2..30.
    static uint32_t TapMask(int32_t n);
    // The number of right shifts that bring d to 0.
    static int32_t BitLength(uint32_t d);

    // Shows a duplicate of the picture; the picture is the source of level 0, owned as the flag
    // says.
    TPixMapFaderAnim(XPixelMap *picture, bool ownsPicture, XAnimationLayer *layer);
    // Shows the image resource; a duplicate of it is the source. A missing image throws.
    TPixMapFaderAnim(int32_t imageId, XAnimationLayer *layer);
    ~TPixMapFaderAnim() override;

    void Step() override;

    virtual void SetUpFade();
    virtual void SetLevel(XFixed level);
    // Starts a timed fade; 0 (and nothing started) when the level is the current one.
    virtual int32_t FadeTo(XFixed level, int32_t ms);
    virtual void ResetFade();
    virtual void ShowPicture();
    virtual void FillColour();

    // A new picture for level 0, owned as the flag says (an owned old one is deleted), and the
    // fade set up for it. The shown map keeps its pixels until the next level change.
    void SetSource(XPixelMap *picture, bool ownsPicture);
    // Takes the start value when it is at most mask - 1, else 1.
    void SetSeed(uint32_t seed);
    void SetFillIndex(uint8_t index) { fillIndex_ = index; }
    XFixed GetLevel() const { return level_; }
    uint32_t GetTapMask() const { return mask_; }
    uint32_t GetPeriod() const { return period_; }
    int32_t GetColumnBits() const { return columnBits_; }
    uint32_t GetColumnMask() const { return columnMask_; }
    uint32_t GetSeed() const { return seed_; }
    XPixelMap *GetSource() const { return source_; }

private:
    // Replaces or restores pixels along the order until more than `n` steps are done or the
    // register comes back to the seed.
    void Walk(uint32_t n);

    // Set only while the animation owns its source; source_ is the source either way.
    std::unique_ptr<XPixelMap> ownedSource_;
    XPixelMap *source_ = nullptr;
    uint8_t fillIndex_ = 0;
    XFixed target_{0};
    XFixed level_{0};
    uint32_t seedLimit_ = 0;
    uint32_t seed_ = 1;
    int32_t duration_ = 0;
    uint32_t mask_ = 0;
    uint32_t steps_ = 0;
    uint32_t period_ = 0;
    uint32_t register_ = 1;
    uint32_t columnMask_ = 0;
    int16_t columnBits_ = 0;
    int32_t rowBytes_ = 0;
    int32_t filling_ = 1;
    int32_t walkRestarted_ = 0;
    int32_t rising_ = 0;
    int32_t resetDone_ = 0;
    uint32_t fadeStartTime_ = 0;
    // Where the current restoring walk began (its steps count from there).
    XFixed walkStartLevel_{0};
    // Where the current timed fade began; kept apart from the walk's, which a level change in
    // the middle of a fade may move.
    XFixed fadeStartLevel_{0};
};
