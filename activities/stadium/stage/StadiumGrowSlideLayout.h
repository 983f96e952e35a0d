#pragma once
// The Stadium's grow slide: its dialog id, bar, topic images and title strip; the topic
// highlight is drawn one pixel to the left of its row.

#include "activities/services/slides/GrossSlideLayout.h"

inline constexpr GrossSlideLayout kStadiumGrowSlide{.dialogId = 100258,
                                                    .barSprite = 100270,
                                                    .barPosition = {203, 147},
                                                    .topicListImage = 100273,
                                                    .topicHighlightImage = 100272,
                                                    .highlightOffset = {-1, 0},
                                                    .titleStrip = 100271};
