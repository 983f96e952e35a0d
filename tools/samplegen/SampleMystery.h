#pragma once
// SampleMystery: a Clue Central mystery, <id>.MYS.txt, written as the 'MYS ' resource the
// activity reads (a big-endian stream: the title, the answer's conditions with the values each
// offers, the clues, the attributes shown besides the answer's):
//
//   title TEXT...                         the mystery's title
//   condition ATTRIBUTE ANSWER V1 V2...   an attribute (1-15) of the answer, its value and the
//                                         values the picker offers for it (at most 5)
//   clue picture|text|sound ID            a clue (at most 8), by kind and resource id
//   shown ATTRIBUTE...                    attributes shown in the results besides the answer's
//
// The limits the reader keeps (5 conditions, 8 clues, 7 result rows) are checked here, so a
// source the activity would refuse never makes a resource.

#include <cstdint>
#include <filesystem>
#include <vector>

namespace samplegen {

// The resource of `source`; GenError on a mistake in it.
std::vector<uint8_t> ReadMystery(const std::filesystem::path &source);

} // namespace samplegen
