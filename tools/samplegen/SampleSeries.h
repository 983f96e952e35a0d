#pragma once
// SampleSeries: a picture series, many pictures from one source <firstid>.SERIES.txt, so that
// no frame of a turning plane, a row of digits or a grid of cells needs a file of its own.
//
//   axis NAME FIRST LAST IDSTEP   a counter running FIRST..LAST (by one); the series draws one
//                                 picture for every combination of its axes' values, with the
//                                 id FIRSTID + sum of (value - FIRST) x IDSTEP
//   set NAME VALUE                a name for a value, for the lines after it
//   any picture line              drawn on every picture (see SamplePicture.h)
//
// In any line but "axis", {EXPRESSION} is replaced by its whole-number value before the line is
// read: numbers, names (axes and "set" values), + - * / % (the remainder is never negative),
// parentheses, and the functions cos(DEG) and sin(DEG) (x 100, rounded), abs(N), min(A, B),
// max(A, B) and pick(I, V0, V1, ...) (the value at index I).
//
// The pictures are written as 8-bit PCX files <id>.PCX into the folder <source name>.d beside
// the list, and the list <firstid>.SERIES names them, one a line, relative to its folder:
// `orbtool pack` reads it when named as @LIST, so the build needs to know only the list.

#include <filesystem>

namespace samplegen {

// Writes the series of `source` into `outDir`; GenError on a mistake in it.
void WriteSeries(const std::filesystem::path &outDir, const std::filesystem::path &source);

} // namespace samplegen
