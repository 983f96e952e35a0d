/*
 * Sets, counts up, resets and moves a counter made of digit sprites, and compares the value it
 * keeps with the digits it shows. The scene supplies a picture for each digit and for the blank,
 * Make builds a counter on them, and Shown turns the wheels' sprite ids back into text. The two
 * results differ once the value has more digits than there are wheels.
 */
#include "activities/services/pieces/FOdometer.h"

#include "framework/display/XSpriteAnimation.h"
#include "tests/framework/display/LayerTestSupport.h"

#include <memory>
#include <string>

namespace {

using namespace layertest;

constexpr int32_t kDigitBase = 691000;
// The index is the digit itself; the eleventh entry, index 10, is the blank.
const FOdometer::SpriteIds kDigits = {
    kDigitBase,     kDigitBase + 1, kDigitBase + 2, kDigitBase + 3, kDigitBase + 4, kDigitBase + 5,
    kDigitBase + 6, kDigitBase + 7, kDigitBase + 8, kDigitBase + 9, kDigitBase + 10};

class FOdometerTest : public LayerScene {
protected:
    void SetUp() override {
        LayerScene::SetUp();
        for (int32_t i = 0; i <= 10; ++i) {
            PutImage(kDigitBase + i, 11, 16, [i](int32_t, int32_t) { return 60 + i; });
        }
    }
    std::unique_ptr<FOdometer> Make(bool blank, int32_t digits = 3) {
        return std::make_unique<FOdometer>(digits, 641, 481, 11, &kDigits, layers_.animation, 5001,
                                           blank);
    }
    // The shown digits, highest first; '_' for the blank.
    static std::string Shown(const FOdometer &odometer) {
        std::string shown;
        // Wheel 0 holds the units, so the loop runs downwards to read as a person does.
        for (int32_t i = odometer.GetDigitCount() - 1; i >= 0; --i) {
            const int32_t id = odometer.GetDigit(i)->GetSpriteID();
            shown += id == kDigitBase + 10 ? '_' : static_cast<char>('0' + id - kDigitBase);
        }
        return shown;
    }
};

TEST_F(FOdometerTest, ShowsTheLowestDigitsWithOrWithoutBlanking) {
    struct Case {
        int32_t value;
        bool blank;
        const char *shown;
    };
    std::unique_ptr<FOdometer> plain = Make(false);
    std::unique_ptr<FOdometer> blanked = Make(true);
    // Blanking goes by the whole value, not by the wheels: 7 shows as "__7", but 1005 keeps its
    // zeros as "005", since they do not lead the number. The units are shown even for 0.
    for (const Case &c : {Case{0, false, "000"}, Case{7, false, "007"}, Case{42, false, "042"},
                          Case{1234, false, "234"}, Case{0, true, "__0"}, Case{7, true, "__7"},
                          Case{105, true, "105"}, Case{1005, true, "005"}}) {
        SCOPED_TRACE(c.value);
        FOdometer &odometer = c.blank ? *blanked : *plain;
        odometer.SetValue(c.value);
        EXPECT_EQ(Shown(odometer), c.shown);
        EXPECT_EQ(odometer.GetValue(), c.value);
    }
}

TEST_F(FOdometerTest, NothingShowsBeforeTheFirstUpdateAndDigitsSitInTheCells) {
    std::unique_ptr<FOdometer> odometer = Make(false);
    EXPECT_EQ(odometer->GetDigit(0)->GetSpriteID(), 0);
    EXPECT_EQ(odometer->GetDigit(0)->GetOrder(), 5001);
    odometer->MoveTo({576, 278});
    // The highest wheel stands at the counter's position and each lower one 11 pixels further
    // right: 576, 587, 598.
    EXPECT_EQ(odometer->GetDigit(2)->GetPosition(), XPoint(576, 278));
    EXPECT_EQ(odometer->GetDigit(1)->GetPosition(), XPoint(587, 278));
    EXPECT_EQ(odometer->GetDigit(0)->GetPosition(), XPoint(598, 278));
    odometer->MoveBy(-10, 2);
    EXPECT_EQ(odometer->GetDigit(2)->GetPosition(), XPoint(566, 280));
}

TEST_F(FOdometerTest, IncrementWrapsTheWheelsAndResetGoesBackToZero) {
    std::unique_ptr<FOdometer> odometer = Make(false);
    odometer->SetValue(999);
    odometer->Increment();
    EXPECT_EQ(odometer->GetValue(), 1000);
    // The value goes on to 1000 while three wheels can show only its last three zeros.
    EXPECT_EQ(Shown(*odometer), "000");
    odometer->Reset();
    EXPECT_EQ(odometer->GetValue(), 0);
    // A negative count never indexes outside the table.
    odometer->SetValue(-42);
    EXPECT_EQ(Shown(*odometer), "042");
}

TEST_F(FOdometerTest, HoldsAtMostNineDigitsAndDeleteWithDigitsEmptiesTheLayer) {
    const int32_t before = layers_.animation->GetAnimationCount();
    std::unique_ptr<FOdometer> odometer = Make(false, 12);
    EXPECT_EQ(odometer->GetDigitCount(), 9);
    odometer->SetValue(123456789);
    EXPECT_EQ(Shown(*odometer), "123456789");
    EXPECT_EQ(layers_.animation->GetAnimationCount(), before + 9);
    // The counter is handed over by the move, and its nine sprites leave the layer with it.
    FOdometer::DeleteWithDigits(std::move(odometer));
    EXPECT_EQ(layers_.animation->GetAnimationCount(), before);
}

} // namespace
