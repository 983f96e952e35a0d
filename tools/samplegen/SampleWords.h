#pragma once
// SampleWords: labels in a real face on sample pictures, DejaVu Sans Bold, one bit a pixel.
//
//   words X1 Y1 X2 Y2 INDEX TEXT...   TEXT in colour INDEX, centred in the box X1,Y1-X2,Y2 (X2
//                                     and Y2 exclusive) at the largest whole pixel size, at most
//                                     40, whose ink fits the box; "|" breaks the line. Where
//                                     even 8 pixels do not fit, the face's regular weight at 8;
//                                     fails when that does not fit either.
//   wordsl X Y SIZE INDEX TEXT...     the face at SIZE pixels, left-aligned, the top of the first
//                                     line's box at Y; fails when the ink leaves the picture.
// Lines lie the face's own line height apart. Each letter is cut to its ink and set a tenth of
// the size (at least one column) after the one before, closer where the face kerns the pair while
// their strokes stay a column apart; a space keeps the face's advance. A text with a blank run
// inside a word as wide as its spaces (or as a space, in a text of one word) is refused. Both
// pass the contrast check of SamplePicture.h.

#include "tools/samplegen/SamplePicture.h"

#include <cstddef>
#include <filesystem>
#include <vector>

namespace samplegen {

// Draws a "words" or "wordsl" line; GenError naming the line on a mistake. Answers the pixels
// the text set (offsets into the picture).
std::vector<size_t> DrawWords(Picture &picture, const std::filesystem::path &file,
                              const Line &line);

} // namespace samplegen
