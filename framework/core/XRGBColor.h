#pragma once
// The framework's true-colour value: pens, fills, text, colour-table entries, colour
// preferences and the colour field of streams.
//
// The four bytes are blue, green, red and a spare byte, from the lowest address, so the same
// bytes read as a little-endian word are 0x00RRGGBB, the form of a colour-table entry. The spare
// byte is carried but never set or compared by any colour operation.

#include <cstdint>

class XInStream;
class XOutStream;

class XRGBColor {
public:
    constexpr XRGBColor() = default;
    constexpr XRGBColor(uint8_t red, uint8_t green, uint8_t blue)
        : blue_(blue), green_(green), red_(red) {}

    // A Windows COLORREF: red in the low byte, blue in bits 16-23.
    static constexpr XRGBColor FromColorRef(uint32_t colorRef) {
        return XRGBColor(static_cast<uint8_t>(colorRef), static_cast<uint8_t>(colorRef >> 8),
                         static_cast<uint8_t>(colorRef >> 16));
    }
    // 0x00RRGGBB, the colour-table form.
    static constexpr XRGBColor FromPacked(uint32_t packed) {
        return XRGBColor(static_cast<uint8_t>(packed >> 16), static_cast<uint8_t>(packed >> 8),
                         static_cast<uint8_t>(packed));
    }

    constexpr uint8_t GetRed() const { return red_; }
    constexpr uint8_t GetGreen() const { return green_; }
    constexpr uint8_t GetBlue() const { return blue_; }
    constexpr uint8_t Red() const { return red_; }
    constexpr uint8_t Green() const { return green_; }
    constexpr uint8_t Blue() const { return blue_; }
    constexpr void SetRed(uint8_t v) { red_ = v; }
    constexpr void SetGreen(uint8_t v) { green_ = v; }
    constexpr void SetBlue(uint8_t v) { blue_ = v; }

    // (red << 16) | (green << 8) | blue.
    constexpr uint32_t Pack() const {
        return (uint32_t{red_} << 16) | (uint32_t{green_} << 8) | uint32_t{blue_};
    }
    // -1, 0 or 1: colours order by red, then green, then blue.
    static constexpr int ComparePacked(const XRGBColor &a, const XRGBColor &b) {
        const uint32_t pa = a.Pack();
        const uint32_t pb = b.Pack();
        return pa < pb ? -1 : (pa > pb ? 1 : 0);
    }

    friend constexpr bool operator==(const XRGBColor &a, const XRGBColor &b) {
        return a.Pack() == b.Pack();
    }

    // Per-channel arithmetic. A scalar operand is the low 8 bits of the argument; sums and
    // products saturate at 255, differences at 0, quotients truncate.
    XRGBColor &operator+=(const XRGBColor &other);
    XRGBColor &operator+=(int32_t value);
    XRGBColor &operator-=(const XRGBColor &other);
    XRGBColor &operator-=(int32_t value);
    XRGBColor &operator*=(int32_t value);
    // Throws XDomainException when the low byte of `value` is 0.
    XRGBColor &operator/=(int32_t value);

    friend XRGBColor operator+(XRGBColor a, const XRGBColor &b) { return a += b; }
    friend XRGBColor operator+(XRGBColor a, int32_t v) { return a += v; }
    friend XRGBColor operator-(XRGBColor a, const XRGBColor &b) { return a -= b; }
    friend XRGBColor operator-(XRGBColor a, int32_t v) { return a -= v; }
    friend XRGBColor operator*(XRGBColor a, int32_t v) { return a *= v; }
    friend XRGBColor operator/(XRGBColor a, int32_t v) { return a /= v; }

    // (30 red + 59 green + 11 blue) / 100, 0 to 255.
    constexpr uint8_t Brightness() const {
        return static_cast<uint8_t>((30u * red_ + 59u * green_ + 11u * blue_) / 100u);
    }

    // 255 x (v / 255)^(1 / gamma) for each channel, rounded; nothing at gamma 1.
    void GammaCorrect(double gamma);

    static uint8_t ClampedAdd(uint8_t a, uint8_t b);
    static uint8_t ClampedSubtract(uint8_t a, uint8_t b);
    static uint8_t ClampedMultiply(uint8_t a, uint8_t b);

private:
    uint8_t blue_ = 0;
    uint8_t green_ = 0;
    uint8_t red_ = 0;
    uint8_t spare_ = 0;
};

static_assert(sizeof(XRGBColor) == 4);

inline constexpr XRGBColor kBlack(0, 0, 0);
inline constexpr XRGBColor kWhite(255, 255, 255);
inline constexpr XRGBColor kRed(255, 0, 0);
inline constexpr XRGBColor kYellow(255, 255, 0);
inline constexpr XRGBColor kBlue(0, 0, 255);
inline constexpr XRGBColor kGreen(0, 255, 0);
inline constexpr XRGBColor kLightGray(197, 197, 197);
inline constexpr XRGBColor kGray(128, 128, 128);

// The stream form of a colour: red, green and blue, each a 16-bit value holding the colour byte
// in its low 8 bits (the reader keeps only those).
XRGBColor ReadColor(XInStream &stream);
void WriteColor(XOutStream &stream, const XRGBColor &color);
XInStream &operator>>(XInStream &stream, XRGBColor &color);
XOutStream &operator<<(XOutStream &stream, const XRGBColor &color);

// Gamma correction of one channel value: 255 x (v / 255)^(1 / gamma), rounded to nearest.
uint8_t GammaCorrectChannel(uint8_t value, double gamma);
