#include "platform/UpdateArea.h"

#include <gtest/gtest.h>

#include <vector>

using namespace platform;

namespace {

bool Same(const IntRect &a, const IntRect &b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

} // namespace

// Both hosts keep their waiting area through this: a wrong join or an over-eager clear loses or
// repaints damage in the game window.
TEST(UpdateAreaTest, AddsAsBoundsAndClearsOnlyWhenCovered) {
    struct Step {
        bool add; // else remove
        IntRect rect;
        bool added;
        IntRect bounds;
    };
    const std::vector<Step> steps = {
        {true, {10, 10, 10, 20}, false, {}}, // no width: nothing joins
        {true, {10, 10, 20, 20}, true, {10, 10, 20, 20}},
        {true, {30, 5, 40, 15}, true, {10, 5, 40, 20}},    // bounds, not a union of pieces
        {true, {0, 0, 5, 0}, false, {10, 5, 40, 20}},      // empty adds do not widen
        {false, {10, 5, 39, 20}, false, {10, 5, 40, 20}},  // short by a column: stays
        {false, {10, 10, 20, 20}, false, {10, 5, 40, 20}}, // one piece validated: stays
        {false, {0, 0, 40, 20}, false, {}},                // covered: cleared
        {true, {-5, -5, 1, 1}, true, {-5, -5, 1, 1}},      // a fresh start, not joined to zero
    };
    UpdateArea area;
    EXPECT_TRUE(area.IsEmpty());
    for (size_t i = 0; i < steps.size(); ++i) {
        const Step &step = steps[i];
        bool added = false;
        if (step.add) {
            added = area.Add(step.rect);
        } else {
            area.Remove(step.rect);
        }
        EXPECT_EQ(added, step.added) << "step " << i;
        EXPECT_TRUE(Same(area.GetBounds(), step.bounds)) << "step " << i;
        EXPECT_EQ(area.IsEmpty(), IsEmptyRect(step.bounds)) << "step " << i;
    }
}
