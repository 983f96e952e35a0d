#pragma once
// The Air Show's grow slide: its dialog id, bar, topic images and title strip.

#include "activities/services/slides/GrossSlideLayout.h"

inline constexpr GrossSlideLayout kAirShowGrowSlide{.dialogId = 600313,
                                                    .barSprite = 600321,
                                                    .barPosition = {190, 147},
                                                    .topicListImage = 600356,
                                                    .topicHighlightImage = 600355,
                                                    .titleStrip = 600354};
