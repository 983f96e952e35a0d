#pragma once
// The show file: the stream form of a command list, inside a saved Air Show work and in the
// game's own shows (resources of type 'ASS '). After the stream header comes the magic 600010
// and then one 18-byte record per command up to the end of the stream: six 16-bit plane flags,
// the kind, the argument and the second argument, each 16-bit. There is no count and no status.

#include <cstdint>

class AGameCommandList;
class XApplication;
class XInStream;
class XOutStream;

namespace showfile {

inline constexpr int32_t kMagic = 600010;
// Kinds from here on are none the file can hold; they read as a blank row.
inline constexpr uint32_t kFirstBadKind = 12;
inline constexpr char kNotAShowMessage[] = "This is not a valid Airshow game file!";

} // namespace showfile

// Rewinds the list and writes the magic and every command; the cursor ends after the last.
void WriteGameFile(AGameCommandList &list, XOutStream &out);
// Clears the list and reads the show into it. A wrong magic leaves the list empty and answers
// false: the caller tells the child (TellNotAShow). A stream that ends inside a record throws the
// stream's own end-of-data error with the whole records read so far kept.
bool ReadGameFile(AGameCommandList &list, XInStream &in);
// ReadGameFile over the 'ASS ' resource with the id; a missing resource fails as the resource
// layer does.
bool ReadGameResource(AGameCommandList &list, int32_t id);
// Shows kNotAShowMessage through the application; nothing without one.
void TellNotAShow(XApplication *app);
