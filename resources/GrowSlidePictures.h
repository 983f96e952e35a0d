#pragma once
// The pictures of the adult options' Grow Slides page and topic chooser, drawn for this program
// when first asked for: the grow bar's thumbs (1022 focused, 1023 normal, 1024 pressed, 15 x 24)
// and tracks (1119 Rebus 183 x 18, 1120 Air Show 287 x 18, 1121 Clue Central 209 x 18, 1122
// Stadium 274 x 18), the topic lists (1123, 1125, 1127, 1129) with their highlighted copies
// (1124, 1126, 1128, 1130), and the page's activity icons (1097 Air Show, 1098 Rebus, 1099
// Stadium, 1100 Clue Central), each named on its tile. Each is stored as the bitmap resources
// are (BitmapTable.h): 8 bits a pixel with a full 256-colour table.
//
// A topic list holds the activity's topics as rows named "<ACTIVITY> <n>", in two columns at the
// places the topic chooser computes (a 3-pixel margin left, top and right; the columns split at
// half the usable width; rows the usable height over the first column's count); the highlighted
// copy is the same rows inverted.

#include "resources/BitmapTable.h"

#include <cstdint>

namespace resources {

struct TopicLayout {
    int32_t listId;
    int32_t highlightId;
    int32_t width;
    int32_t height;
    int32_t firstColumnRows;
    int32_t secondColumnRows;
};

// The topic layouts by kind: 0 Rebus, 1 Air Show, 2 Clue Central, 3 Stadium.
const TopicLayout &GetTopicLayout(int32_t kind);

// The bitmap `name` ("#1022") among these pictures; an empty resource when it is none of them.
BitmapResource FindGrowSlideBitmap(const char *name);
// The icon `name` ("#1097") among these pictures; an empty resource when it is none of them.
BitmapResource FindGrowSlideIcon(const char *name);

} // namespace resources
