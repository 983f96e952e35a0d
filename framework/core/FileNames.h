#pragma once
// Turning a child's name into a file name. The same name must always give the same file, so
// the escaping is reversible and fixed: letters and a few safe punctuation marks stay, "#"
// becomes "##", and every other byte (digits included) becomes "#" and two lowercase hex digits
// ("Kid2" gives "Kid#32"). The 8.3 form was needed only on the oldest system the game ran on;
// MakeSafeFileName keeps it for reading names made there.
//
// Saved works are named by the child's free text instead. MakeLegalFileName turns such a title
// into a name every system the game ran on accepts: the characters no file name may hold
// (\ < > : " | * / ?, and on the 8.3 system the blank) and every dot but an extension's become
// "-", and a name past the length limit loses characters around the middle of its base, marked
// by one "_", so that its beginning, its end and its extension survive. MakeUniqueFileName
// numbers a legal name until no file or folder in the save folder bears it.

#include "framework/core/XDirSpec.h"
#include "framework/core/XFileSpec.h"
#include "framework/core/XString.h"

#include <cstdint>

// Escapes `text` in place, as above.
void EscapeUserName(XString &text);
// The name whose escaped form `escaped` is; false when `escaped` is no such form (a name, say,
// that EscapeUserName would have written otherwise). A child's folder whose kid INI file was
// damaged gets the child's name back from the child's own preference file this way.
bool UnescapeUserName(const XString &escaped, XString &name);

// The 8.3 form of `source` ("Mary Ann.ini" with n = 1 gives "MaryAn~1.ini"). Returns 1 and sets
// `destination` when the name had to change, 0 (leaving `destination` alone) when it already
// is a short name.
int MakeSafeFileName(const XString &source, XString &destination, int n);

// The file-name form of a user's name: EscapeUserName, then the short form on the systems that
// need one (none that this program runs on).
void MakeUserFileName(XString &text);

// The characters MakeLegalFileName replaces (without the blank, which only the 8.3 system
// refuses).
inline constexpr char kFileNameForbidden[] = "\\<>:\"|*/?";

// The longest file name: `maxLength`, but at most 8 on the 8.3 system and 255 elsewhere (the
// comparison is unsigned, so a negative maximum means no limit of the caller's).
uint32_t FileNameLengthLimit(int32_t maxLength);

// `name` as a legal file name of at most the limit's length (see above); an empty name stays
// empty. A dot among the last four characters is the extension's and stays a dot.
XString MakeLegalFileName(const XString &name, int32_t maxLength);

// A legal form of `name` that no file and no folder in `folder` bears: the legal name itself
// when it is free, else that name with 2, 3, ... inserted `extension`'s length of characters
// before its end (the extension is used only for its length). Throws CFileException (generic)
// only if a million numbers are all taken.
XString MakeUniqueFileName(const XDirSpec &folder, const XString &name, int32_t maxLength,
                           const XString &extension);

// 1 when `folder` holds a file or a folder named `name`, else 0.
int FileOrFolderExists(const XDirSpec &folder, const XString &name);

// 1 when the file's name ends in "." and `extension`, whatever the letter case, else 0. The
// creator and file-type codes name the kind of work and are not consulted.
int HasExtension(const XFileSpec &file, uint32_t creator, uint32_t fileType,
                 const XString &extension);

// 1 when some file of `folder` has the extension (HasExtension); 0 when none has, when the
// folder does not exist or when it cannot be listed.
int FolderHasFileWithExtension(const XDirSpec &folder, uint32_t creator, uint32_t fileType,
                               const XString &extension);
