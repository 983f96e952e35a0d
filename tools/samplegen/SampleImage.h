#pragma once
// SampleImage: a stand-alone GCD picture ('IMG '), the kind the game's picture sets hold and
// the Rebus names in its element and sticker tables.
//
//   <id>.IMG.txt  the picture language (see SamplePicture.h); its "palette FILE" line names
//                 the palette source, and the picture names that palette's 'PAL ' id, the
//                 number the source's name starts with ("500000.PAL.txt" gives 500000).
//                 Written as the GCD picture <id>.IMG.
// A picture series of type IMG writes its members the same way.

#include "tools/samplegen/SourceReader.h"

#include <filesystem>
#include <string>
#include <vector>

namespace samplegen {

// The GCD bytes of the picture drawn by `lines` of `file`; GenError when the lines are not a
// picture or name no palette source of an id.
std::string MakeImage(const std::filesystem::path &file, const std::vector<Line> &lines);

// A whole <id>.IMG.txt source.
std::string ReadImage(const std::filesystem::path &file);

} // namespace samplegen
