#pragma once
// SampleBoard: a Rebus board resource ('REB '), the fixed boards the game shows from 500000 on
// in its non-American edition.
//
//   <id>.REB.txt  "answer TEXT..." (the answer line; may be empty), then one "box WORD" line
//                 a word box (WORD may be left out for an empty box), each followed by its
//                 picture strip's cells, at most six:
//                 "cell SIGN ITEM... [sound ID] [rest INDEX] [period MS]", SIGN 0, + or -,
//                 ITEM the 'IMG ' ids of the cell's frames, ID an 'IMA ' sound (0 or left out
//                 for none), INDEX the frame shown at rest (0), MS the time between frames
//                 (250). At most eight boxes.
//
// Written as a little-endian framework stream without the file-info header: the stream
// header, the magic 500030, the answer as a string (int32 length + 1, the characters, a zero
// byte), the box count, and each box's record: its word as a string, the cell count, and for
// each cell its sign byte and player record (rest index, period, item count, the items, 0 held
// pictures, the sound id, a 16-bit 0 for no recorded sound).

#include <filesystem>
#include <string>

namespace samplegen {

std::string ReadBoard(const std::filesystem::path &file);

} // namespace samplegen
