/*
 * Fading overwrites single bytes of the shown map, either with the fill index or with the matching
 * byte of an intact source map. SetLevel turns a level into a number of register steps, and Walk
 * carries on from register_ and steps_, so both must survive between calls. filling_,
 * walkStartLevel_ and walkRestarted_ tell which way the current walk goes and where it began.
 * FadeTo only records a start, a target and a time; Step then calls SetLevel until the time is up.
 */
#include "game/TPixMapFaderAnim.h"

#include "framework/core/XLockable.h"
#include "framework/media/XPixelMap.h"
#include "platform/Clock.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace {

// Maximal-length feedback masks of the right-shifting register, by register width. Widths 22 to
// 30 carry the tap set on from the table's pattern so that any picture up to 2^15 on a side
// has a full walk.
constexpr uint32_t kTapMasks[31] = {
    0,        0,         0x3,       0x6,       0xC,       0x14,       0x30,       0x60,
    0xB8,     0x110,     0x240,     0x500,     0xCA0,     0x1B00,     0x3500,     0x6000,
    0xB400,   0x12000,   0x20400,   0x72000,   0x90000,   0x140000,   0x300000,   0x420000,
    0xE10000, 0x1200000, 0x2000023, 0x4000013, 0x9000000, 0x14000000, 0x20000029,
};

const XFixed kZero{0};
const XFixed kOne{1};

double ToDouble(XFixed value) {
    return static_cast<double>(value.Raw()) / 65536.0;
}

} // namespace

uint32_t TPixMapFaderAnim::TapMask(int32_t n) {
    return n >= 0 && n <= 30 ? kTapMasks[n] : 0;
}

int32_t TPixMapFaderAnim::BitLength(uint32_t d) {
    // The value 5 is 101 in binary and gives 3. A power of two takes one bit more than its largest
    // coordinate needs: a width of 4 gives 3 bits.
    int32_t bits = 0;
    while (d != 0) {
        d >>= 1;
        ++bits;
    }
    return bits;
}

// The base class gets the duplicate and owns it, so painting leaves picture intact as the source.
// picture is dereferenced at once and must not be null.
TPixMapFaderAnim::TPixMapFaderAnim(XPixelMap *picture, bool ownsPicture, XAnimationLayer *layer)
    : XPixMapAnimation(picture->Clone().release(), true, layer),
      ownedSource_(ownsPicture ? picture : nullptr), source_(picture) {
    SetUpFade();
}

TPixMapFaderAnim::TPixMapFaderAnim(int32_t imageId, XAnimationLayer *layer)
    : XPixMapAnimation(imageId, layer), ownedSource_(GetPixelMap()->Clone()),
      source_(ownedSource_.get()) {
    SetUpFade();
}

TPixMapFaderAnim::~TPixMapFaderAnim() = default;

void TPixMapFaderAnim::SetUpFade() {
    rowBytes_ = GetPixelMap()->GetRowBytes();
    const int32_t width = source_->GetWidth();
    const int32_t height = source_->GetHeight();
    // A 640 x 480 picture gives bx 10 and by 9, so n is 19, the mask 0x72000, the column mask 1023
    // and the period 524287.
    const int32_t bx = BitLength(static_cast<uint32_t>(width > 0 ? width : 0));
    const int32_t by = BitLength(static_cast<uint32_t>(height > 0 ? height : 0));
    const int32_t n = bx + by;
    // A picture without pixels, or one too large for the table, has nothing to walk.
    const bool walkable = width > 0 && height > 0 && TapMask(n) != 0;
    mask_ = walkable ? TapMask(n) : 0;
    columnBits_ = static_cast<int16_t>(bx);
    columnMask_ = (1u << bx) - 1u;
    period_ = walkable ? (1u << n) - 1u : 0;
    seedLimit_ = mask_ > 0 ? mask_ - 1 : 0;
}

void TPixMapFaderAnim::SetSource(XPixelMap *picture, bool ownsPicture) {
    if (ownedSource_.get() == picture) {
        // The same map again: never deleted here, whatever the flag now says.
        (void)ownedSource_.release();
    }
    ownedSource_.reset(ownsPicture ? picture : nullptr);
    source_ = picture;
    // The register still belongs to the old picture's walk, so the next SetLevel must reset it
    // first.
    resetDone_ = 0;
    SetUpFade();
}

void TPixMapFaderAnim::SetSeed(uint32_t seed) {
    // Zero is refused because a register at 0 shifts to 0 forever. With mask 0xC the values 1 to
    // 11 are taken.
    seed_ = seed <= seedLimit_ && seed != 0 ? seed : 1;
}

void TPixMapFaderAnim::ResetFade() {
    register_ = seed_;
    // The walk begins one step past the seed, since Walk stops on meeting the seed and would
    // otherwise end before its first pixel. Seed 1 starts the register at the mask itself.
    register_ = (register_ >> 1) ^ mask_;
    steps_ = 0;
    walkRestarted_ = 0;
    resetDone_ = 1;
}

void TPixMapFaderAnim::Walk(uint32_t n) {
    if (period_ == 0) {
        return;
    }
    XPixelMap *shown = GetPixelMap();
    XLocker shownLock(*shown);
    XLocker sourceLock(*source_);
    const XPixelRows rows = shown->GetPixelRows();
    const XPixelRows sourceRows = source_->GetPixelRows();
    if (rows.bits == nullptr || sourceRows.bits == nullptr) {
        return;
    }
    // The source is a duplicate of the shown map, so a pixel lies at the same place in both.
    const uint32_t width = static_cast<uint32_t>(std::min(rows.width, sourceRows.width));
    const uint32_t height = static_cast<uint32_t>(std::min(rows.height, sourceRows.height));
    const uint32_t bx = static_cast<uint32_t>(columnBits_);
    uint32_t reg = register_;
    uint32_t steps = steps_;
    // Steps outside the picture count too, so n is a share of the whole box. For a 3 x 2 picture
    // (mask 0xC, seed 1) the register goes 12, 6, 3, 13, 10, 5 and so on: 12 is row 3, column 0
    // and is skipped, 6 is row 1, column 2 and is painted.
    while (steps <= n && reg != seed_) {
        const uint32_t row = reg >> bx;
        const uint32_t column = reg & columnMask_;
        if (row < height && column < width) {
            uint8_t *pixel = rows.bits + static_cast<ptrdiff_t>(row) * rows.rowStep + column;
            *pixel =
                filling_ != 0
                    ? fillIndex_
                    : sourceRows.bits[static_cast<ptrdiff_t>(row) * sourceRows.rowStep + column];
        }
        reg = (reg & 1u) != 0 ? (reg >> 1) ^ mask_ : reg >> 1;
        ++steps;
    }
    register_ = reg;
    steps_ = steps;
}

void TPixMapFaderAnim::SetLevel(XFixed level) {
    // Kept as a copy because ShowPicture and FillColour overwrite level_ below.
    const XFixed current = level_;
    if (current == kZero || current == kOne || resetDone_ == 0) {
        ResetFade();
        filling_ = current == kZero ? 1 : 0;
    }
    if (level == current) {
        return;
    }
    if (level == kZero || level == kOne) {
        if (level == kOne) {
            FillColour();
        } else {
            ShowPicture();
        }
        walkStartLevel_ = level;
    } else {
        if (level > current) {
            // Towards the fill colour after a restoring walk: the filled pixels are not the
            // first ones of the order when that walk was restarted or began at full fill, so
            // they are rebuilt as such before the walk goes on.
            if (filling_ == 0) {
                if (walkRestarted_ != 0 || walkStartLevel_ == kOne) {
                    // ShowPicture sets level_ to 0, so the nested call fills from the start of the
                    // order up to current and leaves steps_ ready for the outer Walk.
                    ShowPicture();
                    SetLevel(current);
                } else {
                    ResetFade();
                    walkStartLevel_ = current;
                    walkRestarted_ = 1;
                }
            }
            filling_ = 1;
        } else {
            if (filling_ != 0) {
                if (walkRestarted_ != 0) {
                    // The mirror case: FillColour sets level_ and walkStartLevel_ to 1, so the
                    // nested call restores from full fill down to current and the outer Walk goes
                    // on from there.
                    FillColour();
                    ResetFade();
                    SetLevel(current);
                } else {
                    ResetFade();
                    walkStartLevel_ = current;
                    walkRestarted_ = 1;
                }
            }
            filling_ = 0;
        }
        // A filling walk counts from level 0, a restoring one from walkStartLevel_. With period
        // 15, going from 1 to 0.75 gives 3.75, cut to 3, and a fresh walk then makes 4 steps
        // because Walk runs while steps is at most n.
        const double fraction =
            filling_ != 0 ? ToDouble(level) : ToDouble(walkStartLevel_) - ToDouble(level);
        const double steps = fraction * static_cast<double>(period_);
        Walk(steps > 0 ? static_cast<uint32_t>(steps) : 0u);
    }
    level_ = level;
    Invalidate(false);
}

int32_t TPixMapFaderAnim::FadeTo(XFixed level, int32_t ms) {
    if (level == level_) {
        return 0;
    }
    target_ = level;
    duration_ = ms;
    fadeStartLevel_ = level_;
    rising_ = level > level_ ? 1 : 0;
    fadeStartTime_ = platform::TickCount();
    XAnimation::Start();
    return 1;
}

void TPixMapFaderAnim::Step() {
    const int32_t elapsed = static_cast<int32_t>(platform::TickCount() - fadeStartTime_);
    // A duration of 0 or less yields the largest value, cut to 1 below, so such a fade ends on its
    // first step. 250 elapsed of 1000 gives raw 16384, a quarter.
    XFixed fraction =
        duration_ > 0 ? XFixed::FromRaw(FixedMulDiv(elapsed > 0 ? elapsed : 0, 65536, duration_))
                      : XFixed::FromRaw(INT32_MAX);
    if (fraction > kOne) {
        fraction = kOne;
    }
    const XFixed level = rising_ != 0 ? fadeStartLevel_ + fraction * (target_ - fadeStartLevel_)
                                      : fadeStartLevel_ - fraction * (fadeStartLevel_ - target_);
    SetLevel(level);
    if (fraction == kOne) {
        XAnimation::Stop();
    }
}

void TPixMapFaderAnim::ShowPicture() {
    XPixelMap *shown = GetPixelMap();
    XLocker shownLock(*shown);
    XLocker sourceLock(*source_);
    const XPixelRows rows = shown->GetPixelRows();
    const XPixelRows sourceRows = source_->GetPixelRows();
    if (rows.bits != nullptr && sourceRows.bits != nullptr) {
        const size_t width = static_cast<size_t>(std::min(rows.width, sourceRows.width));
        for (int32_t row = 0; row < std::min(rows.height, sourceRows.height); ++row) {
            std::memcpy(rows.bits + row * rows.rowStep, sourceRows.bits + row * sourceRows.rowStep,
                        width);
        }
    }
    level_ = kZero;
}

void TPixMapFaderAnim::FillColour() {
    XPixelMap *shown = GetPixelMap();
    XLocker shownLock(*shown);
    const XPixelRows rows = shown->GetPixelRows();
    if (rows.bits != nullptr) {
        for (int32_t row = 0; row < rows.height; ++row) {
            std::memset(rows.bits + row * rows.rowStep, fillIndex_,
                        static_cast<size_t>(rows.width));
        }
    }
    level_ = kOne;
    // The next restoring walk measures its steps from full fill.
    walkStartLevel_ = kOne;
}
