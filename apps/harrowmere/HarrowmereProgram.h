#pragma once
// harrowmere: the game.
//
//   harrowmere [--data DIR]
//
// The data folder is the install folder: DIR when given, else $HARROWMERE_DATA, else the
// sample data built with the program. The game's application object and the host application
// (CWApp) are made, the start-up runs its checks, finds "Harrowme.ORB" (the data folder, else
// "ResourceDirectory" on a mounted volume), opens its window on the Qt host covering the
// screen, plays "Logo.avi" when the data folder has one, starts the framework on the archive,
// opens the first module and runs until the window closes (exit 0). SIGTERM, SIGHUP and SIGINT
// end it as the close does, dialogs cancelled, with exit 0 (platform/QuitSignals.h: a second
// signal, or a quit not done within 5 s, ends the process by the signal). A second start while one
// runs brings the first window forward and exits 0. No display, or a start-up that fails, is
// reported on stderr with exit status 1; bad options with status 2.

#include <cstdint>
#include <functional>
#include <string>

class CWMainFrame;

struct HarrowmereOptions {
    // Answers the start-up's message boxes instead of the person (tests).
    std::function<int(const std::string &, uint32_t)> messageBox;
    // Where the one-copy lock lives; empty: the user's runtime folder.
    std::string instanceFolder;
};

// The whole program. `started`, when given, is called with the main frame once the framework
// runs and before the loop starts (a test closes the window from there).
int RunHarrowmere(int argc, char **argv, const std::function<void(CWMainFrame &)> &started = {},
                  const HarrowmereOptions &options = {});
