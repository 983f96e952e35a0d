/*
 * Does saturating arithmetic, stream transfer and gamma correction on colours, one channel at a
 * time. The operators pass each channel through the clamped helpers, and scalar operands are first
 * cut to their low byte. Gamma correction of a colour applies the single-channel function to red,
 * green and blue in turn.
 */
#include "framework/core/XRGBColor.h"

#include "framework/core/XException.h"
#include "framework/core/XInStream.h"
#include "framework/core/XOutStream.h"

#include <algorithm>
#include <cmath>

namespace {

// Keeps bits 0 to 7 only: 256 becomes 0 and -1 becomes 255, so adding -1 to a colour gives white
// rather than darkening it.
uint8_t LowByte(int32_t value) {
    return static_cast<uint8_t>(value & 0xFF);
}

} // namespace

uint8_t XRGBColor::ClampedAdd(uint8_t a, uint8_t b) {
    // The sum is formed in a wider type so the overflow can be seen: 200 + 100 is 300 and gives
    // 255, where a byte would wrap to 44.
    const unsigned sum = unsigned{a} + b;
    return static_cast<uint8_t>(sum > 255 ? 255 : sum);
}

uint8_t XRGBColor::ClampedSubtract(uint8_t a, uint8_t b) {
    return static_cast<uint8_t>(a > b ? a - b : 0);
}

uint8_t XRGBColor::ClampedMultiply(uint8_t a, uint8_t b) {
    const unsigned product = unsigned{a} * b;
    return static_cast<uint8_t>(product > 255 ? 255 : product);
}

XRGBColor &XRGBColor::operator+=(const XRGBColor &other) {
    red_ = ClampedAdd(red_, other.red_);
    green_ = ClampedAdd(green_, other.green_);
    blue_ = ClampedAdd(blue_, other.blue_);
    return *this;
}

XRGBColor &XRGBColor::operator+=(int32_t value) {
    const uint8_t v = LowByte(value);
    return *this += XRGBColor(v, v, v);
}

XRGBColor &XRGBColor::operator-=(const XRGBColor &other) {
    red_ = ClampedSubtract(red_, other.red_);
    green_ = ClampedSubtract(green_, other.green_);
    blue_ = ClampedSubtract(blue_, other.blue_);
    return *this;
}

XRGBColor &XRGBColor::operator-=(int32_t value) {
    const uint8_t v = LowByte(value);
    return *this -= XRGBColor(v, v, v);
}

XRGBColor &XRGBColor::operator*=(int32_t value) {
    const uint8_t v = LowByte(value);
    red_ = ClampedMultiply(red_, v);
    green_ = ClampedMultiply(green_, v);
    blue_ = ClampedMultiply(blue_, v);
    return *this;
}

XRGBColor &XRGBColor::operator/=(int32_t value) {
    const uint8_t v = LowByte(value);
    // Tested before any channel changes, so the colour is intact when this throws. A divisor of
    // 256 is refused too, its low byte being 0.
    if (v == 0) {
        // A zero divisor would end the program; refuse it as a value outside the domain.
        throw XDomainException("A colour cannot be divided by zero.");
    }
    red_ = static_cast<uint8_t>(red_ / v);
    green_ = static_cast<uint8_t>(green_ / v);
    blue_ = static_cast<uint8_t>(blue_ / v);
    return *this;
}

XRGBColor ReadColor(XInStream &stream) {
    // Three separate statements fix the reading order; as constructor arguments the reads could
    // run in any order and swap channels.
    const uint16_t red = stream.ReadUShort();
    const uint16_t green = stream.ReadUShort();
    const uint16_t blue = stream.ReadUShort();
    return XRGBColor(static_cast<uint8_t>(red), static_cast<uint8_t>(green),
                     static_cast<uint8_t>(blue));
}

void WriteColor(XOutStream &stream, const XRGBColor &color) {
    stream.WriteUShort(color.GetRed());
    stream.WriteUShort(color.GetGreen());
    stream.WriteUShort(color.GetBlue());
}

XInStream &operator>>(XInStream &stream, XRGBColor &color) {
    color = ReadColor(stream);
    return stream;
}

XOutStream &operator<<(XOutStream &stream, const XRGBColor &color) {
    WriteColor(stream, color);
    return stream;
}

uint8_t GammaCorrectChannel(uint8_t value, double gamma) {
    if (gamma == 1.0) {
        return value;
    }
    // Since c is 255^(gamma - 1), (value x c)^(1 / gamma) equals 255 x (value / 255)^(1 / gamma).
    // For value 64 and gamma 2, c is 255, the product 16320, its root about 127.75, and the result
    // 128.
    const double c = std::pow(255.0, gamma - 1.0);
    const double e = 1.0 / gamma;
    const double corrected = std::floor(std::pow(value * c, e) + 0.5);
    // A gamma below 1 cannot leave 0-255 (nor can one above 1); the clamp only guards against
    // a gamma that is not a number.
    return static_cast<uint8_t>(std::clamp(std::isnan(corrected) ? 0.0 : corrected, 0.0, 255.0));
}

void XRGBColor::GammaCorrect(double gamma) {
    if (gamma == 1.0) {
        return;
    }
    red_ = GammaCorrectChannel(red_, gamma);
    green_ = GammaCorrectChannel(green_, gamma);
    blue_ = GammaCorrectChannel(blue_, gamma);
}
