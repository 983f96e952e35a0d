#pragma once
// FOdometer: a whole number shown as a row of digit sprites, like the wheels of a counter. The
// digits sit in the cells of a one-row CellGrid, the units digit rightmost; with blanking,
// zeros in front of the first significant digit show the blank sprite. A number with more
// digits than the odometer shows only its lowest ones (1234 on three digits shows 234).
//
// The digit animations live on the caller's layer and outlive the odometer: the owner deletes
// them with DeleteWithDigits, or leaves them to the layer.

#include "activities/services/pieces/CellGrid.h"
#include "framework/media/XSprite.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class XAnimationLayer;
class XSpriteAnimation;

class FOdometer {
public:
    static constexpr int32_t kMaxDigits = 9;
    static constexpr int32_t kBlank = 10;
    // Entries 0 to 9 the digits, entry 10 the blank.
    using SpriteIds = std::array<int32_t, 11>;

    // The table of sprite ids is the caller's and must outlive the odometer. Nothing is drawn
    // until the first Update. More than nine digits are cut to nine.
    FOdometer(int32_t digits, int32_t x, int32_t y, int32_t cellWidth, const SpriteIds *spriteIds,
              XAnimationLayer *layer, int32_t order, bool blankLeadingZeros);
    virtual ~FOdometer();
    FOdometer(const FOdometer &) = delete;
    FOdometer &operator=(const FOdometer &) = delete;

    void SetValue(int32_t value);
    void Reset();
    void Increment();
    int32_t GetValue() const { return value_; }
    void MoveTo(const XPoint &point);
    void MoveBy(int32_t dx, int32_t dy);
    // Redraws every digit, changed or not.
    void Update();
    const XSprite &DigitSprite(int32_t digit, bool blank) const;

    // Deletes the odometer's digit animations, then the odometer.
    static void DeleteWithDigits(std::unique_ptr<FOdometer> odometer);

    int32_t GetDigitCount() const { return digits_; }
    XSpriteAnimation *GetDigit(int32_t index) const { return digitAnimations_.at(index); }
    const CellGrid &GetGrid() const { return grid_; }

private:
    int32_t value_ = 0;
    std::vector<XSpriteAnimation *> digitAnimations_; // not owned
    const SpriteIds *spriteIds_;
    CellGrid grid_;
    bool blankLeadingZeros_;
    int32_t digits_;
    XAnimationLayer *layer_;
    std::vector<XSprite> sprites_;
};
