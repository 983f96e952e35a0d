#pragma once
// How answers typed by the purchaser are made safe for the two places they are stored.
//
// Both stores are line-based and TAB-separated: a TAB in an answer would shift every field of
// the record after it, and a line break can't be kept in an INI value at all (the profile writer
// refuses it, so the key would silently go unsaved). So every control character becomes a blank
// before an answer is stored. The record is 8-bit text for the receiving service: answers arrive
// as UTF-8 and go out as Latin-1, with '?' for what Latin-1 can't hold.

#include <string>
#include <string_view>

namespace reg {

// The text with every ASCII control character (below 0x20, and DEL) replaced by a blank.
std::string BlankControls(std::string_view utf8);

// The UTF-8 text as Latin-1: characters up to U+00FF become their byte, control characters
// (C0, DEL and C1) a blank, every other character and every malformed byte '?'.
std::string ToLatin1(std::string_view utf8);

} // namespace reg
