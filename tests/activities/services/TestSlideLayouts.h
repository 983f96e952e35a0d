#pragma once
// Grow-slide layouts as the activities hand them in, for the slide's own tests: one with a topic
// list whose rows start higher (as the Rebus's), one plain (as the Air Show's) and one whose
// title stands on the face without a block and whose buttons stand lower (as Clue Central's).

#include "activities/services/slides/GrossSlideLayout.h"

namespace slidetest {

inline constexpr GrossSlideLayout kHighRows{.dialogId = 500271,
                                            .barSprite = 500346,
                                            .barPosition = {242, 147},
                                            .topicListImage = 500349,
                                            .topicHighlightImage = 500348,
                                            .topicsTop = 7,
                                            .firstColumnRows = 11,
                                            .titleStrip = 500347};
inline constexpr GrossSlideLayout kPlain{.dialogId = 600313,
                                         .barSprite = 600321,
                                         .barPosition = {190, 147},
                                         .topicListImage = 600356,
                                         .topicHighlightImage = 600355,
                                         .titleStrip = 600354};
inline constexpr GrossSlideLayout kOnTheFace{.dialogId = 700061,
                                             .barSprite = 700069,
                                             .barPosition = {298, 29},
                                             .topicListImage = 100268,
                                             .topicHighlightImage = 100269,
                                             .okPosition = {235, 442},
                                             .cancelPosition = {325, 442},
                                             .titlePosition = {234, 50},
                                             .titleBlock = false,
                                             .titleStrip = 700102};

} // namespace slidetest
