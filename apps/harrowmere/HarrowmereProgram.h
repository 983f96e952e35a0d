#pragma once
// harrowmere: the game.
//
//   harrowmere [--data DIR]
//
// The data folder holds "Harrowme.ORB": DIR when given, else $HARROWMERE_DATA, else the sample
// data built with the program. The program opens its window on the Qt host, covering the
// screen: it starts the framework on the archive, opens the first module, reports what it
// loaded and runs until the window closes (exit 0). A missing archive, no display, or a
// start-up that fails, is reported on stderr with exit status 1; bad options with status 2.

#include <functional>

class CWMainFrame;

// The whole program. `started`, when given, is called with the main frame once the framework
// runs and before the loop starts (a test closes the window from there).
int RunHarrowmere(int argc, char **argv, const std::function<void(CWMainFrame &)> &started = {});
