/*
 * Checks a stream over a memory block: reads are bounds checked, while seeks are not. A stream can
 * share the block it is given or take a copy of a resource from a static copier function, which
 * one test installs and puts back.
 */
#include "framework/core/XInHandleStream.h"
#include "framework/core/FourCharCode.h"
#include "framework/core/XException.h"
#include "tests/framework/core/StreamTestSupport.h"

#include <gtest/gtest.h>

TEST(XInHandleStreamTest, ReadingPastTheEndFailsWithoutMoving) {
    XInHandleStream in(HandleOf({1, 2, 3}), 0, true);
    char buf[4] = {};
    in.Read(buf, 2);
    // One byte is left and two are asked for, so nothing is taken and the last byte can still be
    // read below.
    EXPECT_THROW(in.Read(buf, 2), XRangeException);
    EXPECT_EQ(in.GetPosition(), 2);
    in.Read(buf, 1);
    EXPECT_EQ(buf[0], 3);
    EXPECT_TRUE(in.AtEnd());
    in.Read(buf, 0); // a read of nothing at the end succeeds
    EXPECT_THROW(in.Read(buf, 1), XRangeException);
    EXPECT_EQ(in.GetPosition(), 3);
}

TEST(XInHandleStreamTest, StartsAtTheGivenPositionAndSeeksWithoutChecking) {
    XInHandleStream in(HandleOf({10, 11, 12, 13}), 2, true);
    EXPECT_EQ(in.ReadChar(), 12);
    // The seek accepts -4, and 99 further down; the read that follows is what fails.
    in.SetPosition(-4);
    EXPECT_EQ(in.GetPosition(), -4);
    EXPECT_THROW(in.ReadChar(), XRangeException);
    in.SetPosition(99);
    EXPECT_TRUE(in.AtEnd());
    EXPECT_THROW(in.ReadChar(), XRangeException);
    EXPECT_THROW(in.Read(nullptr, -1), XRangeException);
}

TEST(XInHandleStreamTest, SharesTheHandleItReads) {
    XMemHandle bytes = HandleOf({0, 1, 2, 0, 42});
    XInHandleStream in(bytes);
    EXPECT_TRUE(in.GetHandle().SharesBlockWith(bytes));
    EXPECT_EQ(in.ReadChar(), 42);
}

namespace {

XMemHandle CopyTestResource(uint32_t type, int32_t id) {
    if (type != MakeFourCharCode("TEST") || id != 7) {
        throw CResourceException("no such resource");
    }
    return HandleOf({9, 8, 7, 6});
}

} // namespace

TEST(XInHandleStreamTest, ResourceFormReadsACopyThroughTheInstalledCopier) {
    // No copier has been installed yet, so the resource form has to throw.
    EXPECT_THROW(XInHandleStream(0x54455354, 7, 0, true), CResourceException);
    const auto previous = XInHandleStream::SetResourceCopier(&CopyTestResource);
    XInHandleStream in(0x54455354, 7, 1, true);
    EXPECT_EQ(in.ReadChar(), 8);
    EXPECT_THROW(XInHandleStream(0x54455354, 8, 0, true), CResourceException);
    // The copier is static, so without this it would stay in place for later tests.
    XInHandleStream::SetResourceCopier(previous);
}
