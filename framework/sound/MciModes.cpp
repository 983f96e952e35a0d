/*
 * Turns an MCI mode number into its constant's name by indexing a table from the lowest mode, so
 * the table must keep the constants' order.
 */
#include "framework/sound/MciModes.h"

std::string MciModeName(int32_t mode) {
    static const char *const kNames[] = {"MCI_MODE_NOT_READY", "MCI_MODE_STOP", "MCI_MODE_PLAY",
                                         "MCI_MODE_RECORD",    "MCI_MODE_SEEK", "MCI_MODE_PAUSE",
                                         "MCI_MODE_OPEN"};
    if (mode < kMciModeNotReady || mode > kMciModeOpen) {
        return {};
    }
    return kNames[mode - kMciModeNotReady];
}
