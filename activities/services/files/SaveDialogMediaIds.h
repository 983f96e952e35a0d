#pragma once
// SaveDialogMediaIds: the seven sounds an activity gives its save and open dialogs; a zero id
// plays nothing. Every activity gives the same seven (Standard).

#include <array>
#include <cstddef>
#include <cstdint>

struct SaveDialogMediaIds {
    enum Sound : int32_t {
        kButtonDown = 0, // the mouse goes down on an active OK or Cancel button
        kButtonDone = 1, // the dialog handles OK or Cancel
        kArrowDown = 2,  // the mouse goes down on an active scroll arrow
        kArrowStep = 3,  // a scroll arrow scrolls the table one row
        kGrab = 4,       // a thumbnail is grabbed
        kDropTable = 5,  // thumbnails are dropped on the table
        kDropTrash = 6,  // works are dropped into the trash can
    };

    static SaveDialogMediaIds Standard() {
        return SaveDialogMediaIds{{870009, 870010, 870011, 870012, 870006, 870007, 870008}};
    }
    int32_t Get(Sound sound) const { return ids[static_cast<size_t>(sound)]; }

    std::array<int32_t, 7> ids{};
};
