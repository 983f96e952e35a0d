#pragma once
// SampleEmoji: colour pictures of things from Noto Color Emoji (fonts-noto-color-emoji, OFL).
//
//   emoji X1 Y1 X2 Y2 CODEPOINTS   the glyph of CODEPOINTS (hex, "1F431", or a sequence joined by
//                                  "-", "1F469-200D-1F692") scaled to fit the box X1,Y1-X2,Y2 (X2
//                                  and Y2 exclusive) and centred in it. Each pixel of half alpha
//                                  or more takes the nearest colour of the picture's palette
//                                  among indices 10-245 (never the transparent 0 nor the system's
//                                  colours); the others leave the picture as it was.
// The font is a colour bitmap font at one fixed size; its sequences (a person and a job, a flag)
// are ligatures of its substitution table, which is read here. Fails naming the line when the
// font is missing or has no single glyph for the sequence.

#include "tools/samplegen/SamplePicture.h"

#include <filesystem>

namespace samplegen {

void DrawEmoji(Picture &picture, const std::filesystem::path &file, const Line &line);

} // namespace samplegen
