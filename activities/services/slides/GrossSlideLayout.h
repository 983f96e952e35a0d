#pragma once
// GrossSlideLayout: where a grow slide puts its parts, handed to GrossSlide by the activity
// that opens it, so the slide itself knows no activity. The slide's own sprites are numbered
// from the dialog id (the face is the id, Cancel id + 1 .. id + 3, OK id + 4 .. id + 6, the
// selector id + 7); the bar, the topic images and the title strip are the activity's.

#include "framework/core/XPoint.h"

#include <cstdint>

struct GrossSlideLayout {
    int32_t dialogId = 0;
    int32_t barSprite = 0;
    XPoint barPosition{};
    // The topic list: its images, the first row's top inside the list, the rows of the first
    // column (the others continue in the second, from GrossSlide::kSecondColumn) and where the
    // highlight is drawn against its row.
    int32_t topicListImage = 0;
    int32_t topicHighlightImage = 0;
    int32_t topicsTop = 11;
    int32_t firstColumnRows = 10;
    XPoint highlightOffset{};
    XPoint okPosition{375, 400};
    XPoint cancelPosition{473, 400};
    // The title band, in front of a block of the band's colour unless the face shows through,
    // and the strip of its pictures (one per level), which every layout names.
    XPoint titlePosition{164, 172};
    bool titleBlock = true;
    int32_t titleStrip = 0;
};
