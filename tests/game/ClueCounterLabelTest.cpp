// The sample archive's clue counters as the Rebus and Clue Central draw them: the "Clues" label
// stands clear of the line above it and of the marks below it.

#include "game/FWClueCounter.h"

#include "framework/media/XPixelMap.h"
#include "tests/framework/media/PixelMapTestSupport.h"
#include "tests/framework/media/SampleArchiveTest.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

class ClueCounterLabelTest : public SampleArchiveTest {
protected:
    pixeltest::DisplayPalette palette_;
};

TEST_F(ClueCounterLabelTest, TheLabelStandsClearOfTheLineAboveAndTheMarksBelow) {
    const struct {
        const char *module;
        FWClueCounterLook look;
    } counters[] = {
        {"Rebus", {500205, 500199, 500200, {9, 373}, 588888, {9, 373}, 530000}},
        {"Clue Central", {700007, 700018, 700017, {1, 368}, 888888, {-200, -200}, 0}},
    };
    for (const auto &c : counters) {
        SCOPED_TRACE(c.module);
        const auto map = DrawClueCounter(c.look, 8, 3);
        const int32_t width = map->GetWidth();
        // The face's own colour, right of the marks; the line is the whole top row.
        const uint8_t face = pixeltest::PixelAt(*map, width - 4, 12);
        const uint8_t line = pixeltest::PixelAt(*map, 0, 0);
        ASSERT_NE(line, face);
        for (int32_t x = 0; x < width; ++x) {
            ASSERT_EQ(pixeltest::PixelAt(*map, x, 0), line) << "the line runs whole, at " << x;
        }
        // Below the line: the runs of rows holding anything but the face are the label's, then
        // the first row of marks'.
        std::vector<std::pair<int32_t, int32_t>> runs;
        for (int32_t y = 1; y < 20; ++y) {
            bool inked = false;
            for (int32_t x = 0; x < width; ++x) {
                inked = inked || pixeltest::PixelAt(*map, x, y) != face;
            }
            if (inked && (runs.empty() || runs.back().second != y)) {
                runs.emplace_back(y, y + 1);
            } else if (inked) {
                runs.back().second = y + 1;
            }
        }
        ASSERT_GE(runs.size(), 2u) << "a label and a row of marks";
        EXPECT_GE(runs[0].first, 3) << "two clear rows under the line";
        EXPECT_GE(runs[1].first - runs[0].second, 1) << "a clear row above the marks";
    }
}

} // namespace
