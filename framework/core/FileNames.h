#pragma once
// Turning a child's name into a file name. The same name must always give the same file, so
// the escaping is reversible and fixed: letters and a few safe punctuation marks stay, "#"
// becomes "##", and every other byte (digits included) becomes "#" and two lowercase hex digits
// ("Kid2" gives "Kid#32"). The 8.3 form was needed only on the oldest system the game ran on;
// MakeSafeFileName keeps it for reading names made there.

#include "framework/core/XString.h"

// Escapes `text` in place, as above.
void EscapeUserName(XString &text);

// The 8.3 form of `source` ("Mary Ann.ini" with n = 1 gives "MaryAn~1.ini"). Returns 1 and sets
// `destination` when the name had to change, 0 (leaving `destination` alone) when it already
// is a short name.
int MakeSafeFileName(const XString &source, XString &destination, int n);

// The file-name form of a user's name: EscapeUserName, then the short form on the systems that
// need one (none that this program runs on).
void MakeUserFileName(XString &text);
