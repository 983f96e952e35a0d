/*
 * Shows a number as a row of digit sprites, one animation for each place. SetValue, MoveTo and the
 * calls built on them end in Update, which gives every animation a new sprite and place from the
 * value and the grid. The destructor leaves the animations alive; DeleteWithDigits removes them
 * together with the odometer.
 */
#include "activities/services/pieces/FOdometer.h"

#include "framework/display/XSpriteAnimation.h"

#include <algorithm>
#include <cstdlib>

FOdometer::FOdometer(int32_t digits, int32_t x, int32_t y, int32_t cellWidth,
                     const SpriteIds *spriteIds, XAnimationLayer *layer, int32_t order,
                     bool blankLeadingZeros)
    : spriteIds_(spriteIds), grid_(cellWidth, std::clamp(digits, 0, kMaxDigits), 1, x, y),
      blankLeadingZeros_(blankLeadingZeros), digits_(std::clamp(digits, 0, kMaxDigits)),
      layer_(layer) {
    for (int32_t i = 0; i < digits_; ++i) {
        auto *digit = new XSpriteAnimation(layer_);
        digit->SetOrder(order);
        digitAnimations_.push_back(digit);
    }
    sprites_.reserve(spriteIds_->size());
    // Kept in table order, so a digit serves as the index of its own sprite.
    for (int32_t id : *spriteIds_) {
        sprites_.push_back(*XSpriteAnimation::MakeSpriteHandle(id));
    }
}

// The digit animations stay: they belong to the layer or to DeleteWithDigits.
FOdometer::~FOdometer() = default;

void FOdometer::SetValue(int32_t value) {
    value_ = value;
    Update();
}

void FOdometer::Reset() {
    SetValue(0);
}

void FOdometer::Increment() {
    SetValue(value_ + 1);
}

void FOdometer::MoveTo(const XPoint &point) {
    grid_.MoveTo(point);
    Update();
}

void FOdometer::MoveBy(int32_t dx, int32_t dy) {
    MoveTo(grid_.GetOrigin() + XPoint(dx, dy));
}

const XSprite &FOdometer::DigitSprite(int32_t digit, bool blank) const {
    return sprites_[static_cast<size_t>(blank ? kBlank : digit)];
}

void FOdometer::Update() {
    int32_t v = value_;
    // Animation 0 is the units digit and stands in the rightmost cell. With 4 digits and blanking
    // on, 305 puts 5 in cell 3, 0 in cell 2, 3 in cell 1 and a blank in cell 0; 12345 shows as
    // 2345.
    for (int32_t i = 0; i < digits_; ++i) {
        if (i > 0) {
            v /= 10;
        }
        // A negative count would give a negative remainder; its magnitude keeps to the table.
        const int32_t digit = std::abs(v % 10);
        // A v of 0 means no digits remain from here leftwards, so inner zeros still show. The
        // units place is exempt, so the value 0 shows one digit.
        const bool blank = i > 0 && blankLeadingZeros_ && v == 0;
        const XPoint place = grid_.CellOrigin(digits_ - 1 - i);
        digitAnimations_[static_cast<size_t>(i)]->SetSprite(
            std::make_unique<XSprite>(DigitSprite(digit, blank)), place.x, place.y);
    }
}

void FOdometer::DeleteWithDigits(std::unique_ptr<FOdometer> odometer) {
    if (!odometer) {
        return;
    }
    for (XSpriteAnimation *digit : odometer->digitAnimations_) {
        // Deletes the animation at the end of each pass.
        std::unique_ptr<XSpriteAnimation> owned(digit);
    }
    odometer->digitAnimations_.clear();
}
