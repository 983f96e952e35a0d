#pragma once
// SampleSeries: a picture (or sound) series, many resources from one source
// <firstid>.SERIES.txt, so that no frame of a turning plane, a row of digits or a grid of cells
// needs a file of its own.
//
//   axis NAME FIRST LAST IDSTEP   a counter running FIRST..LAST (by one); the series makes one
//                                 member for every combination of its axes' values, with the
//                                 id FIRSTID + sum of (value - FIRST) x IDSTEP
//   type PCX|WAVE|IMA|IMG         what the members are (PCX when not said): pictures drawn with
//                                 picture lines (see SamplePicture.h; IMG for GCD pictures, see
//                                 SampleImage.h), or sounds made from tone
//                                 lines ("rate", "tone", "sweep", "noise", "rest")
//   set NAME VALUE                a name for a value, for the lines after it
//   keep VALUE                    0 leaves this combination out (for ids with gaps)
//   any other line                a picture or tone line of every member
//
// In any line but "axis" and "type", {EXPRESSION} is replaced by its whole-number value before
// the line is read: numbers, names (axes, "set" values, and "id", the member's own id),
// + - * / % (the remainder is never negative), comparisons < <= == != >= > (1 when they hold,
// else 0), parentheses, and the functions cos(DEG) and sin(DEG) (x 100, rounded), abs(N),
// min(A, B), max(A, B) and pick(I, V0, V1, ...) (the value at index I).
// {EXPRESSION|W0|W1|...} is replaced by the word (or words) at the expression's index instead,
// for labels.
//
// The members are written as <id>.<TYPE> (8-bit PCX or GCD pictures, PCM or IMA ADPCM sounds) into
// the folder <source name>.d beside the list, and the list <firstid>.SERIES names them, one a
// line, relative to its folder: `orbtool pack` reads it when named as @LIST, so the build needs
// to know only the list.

#include "tools/samplegen/SourceReader.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace samplegen {

// The bytes of one member of the type, from its lines with their values put in.
using SeriesMaker = std::function<std::string(
    const std::filesystem::path &file, const std::string &type, const std::vector<Line> &lines)>;

// The members of a series, in id order of their making, with their type.
struct SeriesMembers {
    std::string type;
    std::vector<std::pair<int64_t, std::string>> members; // id, bytes
};

// Makes every member of the series of `source`; GenError on a mistake in it.
SeriesMembers MakeSeries(const std::filesystem::path &source, const SeriesMaker &make);

// Writes the series of `source` into `outDir`; GenError on a mistake in it.
void WriteSeries(const std::filesystem::path &outDir, const std::filesystem::path &source,
                 const SeriesMaker &make);

} // namespace samplegen
