#pragma once
// AirShowSources: the Air Show's own resource sources, each written as a little-endian
// framework stream (the header 00 01 02 00, then the records).
//
//   <id>.ASS.txt  a show ('ASS '): one command a line, "altitude PLANES LEVEL",
//                 "refuel PLANES", "trick PLANES TRICK" or "blank"; PLANES is a comma list of
//                 plane numbers 0-5. Written as the magic 600010 and an 18-byte record a
//                 command: six plane flags, the kind (2, 4, 9 or 0), the argument, 0.
//   <id>.ASP.txt  a flight path ('ASP '): one "segment" line a 52-byte record, with the fields
//                 that change as NAME=VALUE words (any field left out keeps its "no change"
//                 value): pos=X,Y,Z and target=X,Y,Z (whole numbers, "-" for an axis left
//                 alone; a target is 0 or more, a position not -1, as the game reads those as
//                 none), vel=X,Y,Z and acc=X,Y,Z (pixels a step, up to three decimals, "-" for
//                 an axis left alone), heading=DEG, rate=N (tens of degrees a step),
//                 until=DEG (the target heading), bank=N (0-8), pitch=0|10|20 (image bank 1-3),
//                 animate, start=CODE, end=CODE (the motion codes 1-16 reported as the segment
//                 starts and ends).

#include <filesystem>
#include <string>

namespace samplegen {

std::string ReadShow(const std::filesystem::path &file);
std::string ReadFlightPath(const std::filesystem::path &file);

} // namespace samplegen
