#pragma once
// A 5 x 7 pixel font for the labels on sample pictures: capital letters, digits and a little
// punctuation. Lower-case letters are drawn as capitals; anything else as a blank.

#include <array>
#include <cstdint>

namespace samplegen {

constexpr int kGlyphWidth = 5;
constexpr int kGlyphHeight = 7;

// Seven rows of five bits, the leftmost pixel in bit 4.
const std::array<uint8_t, kGlyphHeight> &Glyph(char c);

} // namespace samplegen
