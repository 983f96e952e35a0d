#pragma once
// The children's folders. Every child who plays has a folder of its own, and everything the
// program keeps for that child lies in it: the kid INI file that names the child
// ("TOVNKID.INI", CIniFile.h), the child's preference file, the preference blobs and the saved
// works. The folders lie in the application's data folder (XPrefs::GetAppDataPath) and new
// ones are named "Kid" and five digits, the lowest free number first.
//
// A folder is a child's because it holds a kid INI file, wherever it lies below the data folder:
// the scan visits every folder at any depth, except folders whose names begin with a dot and
// symbolic links (a link could lead the scan round in a circle or out of the data folder).
// Nothing here changes the process's working folder.

#include "framework/core/XKidTracker.h"

// The folder that holds the children's folders.
XDirSpec GetKidsDirectory();

// Gives the user a new numbered folder and writes its kid INI file with the user's name (cut to
// the name limit). A number counts as taken when any entry of that name exists, in any letter
// case; a folder is only ever made new, never taken over. False, with the user's folder empty,
// when no folder could be made or its kid INI file not written (all 99,999 numbers taken, or
// the data folder not writable): a folder without its kid INI file would not be found again.
// The cause then goes to `why` when one is given.
bool CreateKidFolder(SUser &user, int32_t nameLimit, XString *why = nullptr);

// Adds the children found in `folder` and below it to the list. The guest pass adds the first
// folder whose kid INI file names the guest (in any letter case) and then stops (answers 0); the
// children's pass adds every other child, its name cut to the name limit. Answers 1 when the
// listing ran to its end.
//
// A damaged kid INI file (random bytes, an empty file, a blank name, or a name too long for the
// program to have written it that no preference file agrees with) does not cost the child: the
// name comes back from the child's own preference file in the folder ("<escaped name>.ini"),
// else the folder's name stands in, so a child is never listed without a name. The damaged file
// is kept as "<kid INI name>.bad", the file is written again with that name, and the running
// application tells the adult once.
int32_t ScanForKids(XUserList &list, const XDirSpec &folder, int32_t nameLimit, int32_t guestPass);
