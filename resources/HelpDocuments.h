#pragma once
// The help files the program ships. Where the system opened a WinHelp file beside the program,
// this platform has no WinHelp: each help file is a simple HTML document kept with the program's
// other resources, found by the help file's name, so that help opens whatever the data folder.

#include <string_view>

namespace resources {

// The document of the help file `fileName` ("harrow4.hlp"; the name is compared without regard
// to case, and any folder before it is ignored), or null when the program has no such help.
const char *FindHelpDocument(std::string_view fileName);

} // namespace resources
