#pragma once
// SFileInfo: the description of one saved work, as the file dialogs list it: the thumbnail
// (shared between copies), the title the child typed, the author, the file's name in its
// folder and the cell of its thumbnail in the dialogs' table (x = column, y = row).
//
// Entries differ (!=) when any field differs, the thumbnail by identity, so a table cell is
// redrawn for any change of what it describes. The file dialogs ask two narrower questions:
// whether two entries stand for the same work (they share one thumbnail) and whether they look
// alike (equal title and author).

#include "framework/core/XPoint.h"
#include "framework/core/XString.h"

#include <memory>

class XPixelMap;

struct SFileInfo {
    std::shared_ptr<XPixelMap> thumbnail;
    XString title;
    XString author;
    XString fileName;
    XPoint position;

    bool operator==(const SFileInfo &other) const;
    // False when either has no thumbnail: an empty cell is no work.
    bool IsSameWork(const SFileInfo &other) const;
    bool LooksAlike(const SFileInfo &other) const;
};
