#pragma once
// What the person hears when a preference store can't be written (a full disk, a read-only
// folder, a damaged file that is not rewritten): the running application shows one message per
// store and session, and the game goes on; the store's old file stays as it was.
//
// A child's store (an INI store in the child's folder) is named by the child:
//     "Harrowmere could not save Anna's progress: <reason>"
// and the application's own settings by the program:
//     "Harrowmere could not save its settings: <reason>"
// where the reason names the file and the system's answer. The first failure of each store in a
// session also goes to the debug log; without a running application (a tool, a test without
// one) nothing is shown.

#include "framework/core/XString.h"

#include <string>

class XPrefs;

// Reports that a write of `store` failed for `why`.
void ReportPrefsWriteFailure(const XPrefs &store, const std::string &why);

// The message shown for that failure.
XString PrefsWriteFailureMessage(const XPrefs &store, const std::string &why);
