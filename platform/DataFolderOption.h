#pragma once
// The programs' `--data DIR` option (also `--data=DIR`), which names the folder their data is
// read from, and the $HARROWMERE_DATA fallback: one reading for the game and its companions.
//
// The last --data given counts. A "--data" with nothing after it is no option and stays among
// the other arguments, in their order, for the program to pass on or refuse.

#include <string>
#include <vector>

namespace platform {

struct DataFolderOption {
    bool given = false; // --data was on the command line
    std::string named;  // what the last --data named (perhaps empty)
    std::vector<std::string> rest;

    // The folder named when not empty, else $HARROWMERE_DATA when set and not empty, else
    // `fallback`.
    std::string Folder(const std::string &fallback) const;
};

// Reads the arguments after the program's name.
DataFolderOption ParseDataFolderOption(int argc, const char *const *argv);

} // namespace platform
