/*
 * Checks the cursor functions against a headless host, which reports the cursor shown and its
 * display count. The id remembered by the program and the cursor on the host are compared
 * separately, because they can differ.
 */
#include "framework/display/XCursorSaver.h"

#include "platform/HeadlessHost.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

class XCursorSaverTest : public ::testing::Test {
protected:
    platform::HeadlessHost host_;
};

TEST_F(XCursorSaverTest, SetsSystemAndProgramCursorsAndRemembersTheId) {
    host_.AddProgramCursor(32000);
    EXPECT_EQ(SetCursorById(XCursorID(kArrowCursor)), kArrowCursor);
    EXPECT_EQ(GetCurrentCursor(), kArrowCursor);
    EXPECT_EQ(host_.GetCursor(), kArrowCursor);

    XCursorID(32000).Apply();
    EXPECT_EQ(host_.GetCursor(), 32000u);
    EXPECT_EQ(GetCurrentCursor(), 32000u);
    EXPECT_EQ(GetDefaultCursor(), kArrowCursor);
}

TEST_F(XCursorSaverTest, AnIdThatCannotBeShownShowsTheArrowAndIsStillCurrent) {
    SetCursorById(XCursorID(kCrossCursor));
    // This id was never added to the host, so the arrow stands in for it while the requested id is
    // remembered.
    SetCursorById(XCursorID(31999));
    EXPECT_EQ(host_.GetCursor(), kArrowCursor);
    EXPECT_EQ(GetCurrentCursor(), 31999u);
}

TEST_F(XCursorSaverTest, PutsTheEarlierCursorBackWhenAnExceptionLeavesItsScope) {
    SetCursorById(XCursorID(kIBeamCursor));
    try {
        XCursorSaver wait{XCursorID(kWaitCursor)};
        EXPECT_EQ(host_.GetCursor(), kWaitCursor);
        EXPECT_EQ(wait.GetSavedCursor(), kIBeamCursor);
        {
            XCursorSaver cross{XCursorID(kCrossCursor)};
            // Unwinding destroys the inner saver first and the outer one second, so the cursor
            // goes from cross to wait and then to I-beam.
            throw std::runtime_error("open failed");
        }
    } catch (const std::runtime_error &) {
    }
    EXPECT_EQ(host_.GetCursor(), kIBeamCursor);
    EXPECT_EQ(GetCurrentCursor(), kIBeamCursor);
}

TEST_F(XCursorSaverTest, ShowAndHideForceTheDisplayCount) {
    // Raises the count first, so that one XHideCursor call has to go through several steps to
    // reach -1.
    host_.ShowCursor(true);
    host_.ShowCursor(true);
    EXPECT_EQ(XHideCursor(), -1);
    EXPECT_EQ(host_.GetCursorCount(), -1);
    XHideCursor();
    XHideCursor();
    host_.ShowCursor(false);
    EXPECT_EQ(XShowCursor(), 0);
    EXPECT_EQ(host_.GetCursorCount(), 0);
}

} // namespace
