#pragma once
// SampleText: a text resource written row by row, for the tables and problem texts the game
// reads with its text scanner.
//
//   <id>.TEX.txt  one row a line; each row ends with a carriage return and a line feed, and
//                 each "|" becomes a tab (the column separator), so "a||b" has an empty middle
//                 column. Blank lines and lines starting with '#' are left out. Written as the
//                 text resource <id>.TEX.
//                 A first line "notes" (not written) makes it a table whose last column is each
//                 row's note, which its reader never shows: every row must have as many columns
//                 as the widest and a note in the last; GenError naming the row otherwise.

#include <filesystem>
#include <string>

namespace samplegen {

std::string ReadTextRows(const std::filesystem::path &file);

} // namespace samplegen
