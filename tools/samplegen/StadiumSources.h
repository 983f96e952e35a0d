#pragma once
// The Stadium's own sample sources:
//   <id>.TEX.txt  a text resource whose first line names a Stadium form (any other is a plain
//                 text of rows, see SampleText.h):
//                 "rules": the machines' rules, one per line, "MACHINE FROM C0 ... C7 NEXT
//                 ACTION TRANSITION SPAWN" (a condition is "CODE" or "CODE:STATE"), written
//                 as a little-endian stream of records of 22 16-bit values;
//                 "problems": a problem list, each problem a "values" line of its columns 1
//                 to 25 separated by "|", then "grid G" (1 to 11) lines each followed by seven
//                 rows of seven cells ("." an empty cell), written as the seven tab-separated
//                 lines per problem, each ended by a carriage return and a line feed.
//   <id>.SAV.txt  a saved set-up: an optional "tag N" (100010 when left out), then seven rows
//                 of seven seats, "." for an empty seat or a machine number, written as a
//                 little-endian stream of the tag and 49 16-bit values.

#include <filesystem>

namespace samplegen {

// Writes the resource of a Stadium source into `outDir`; false for a source of another kind
// (a '.TEX.txt' whose first line is neither "rules" nor "problems" is the plain text form).
bool MakeStadiumSource(const std::filesystem::path &outDir, const std::filesystem::path &source);

} // namespace samplegen
