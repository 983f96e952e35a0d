/*
 * Exercises CDllWrapper against a real shared library and against a name that does not exist. The
 * flag given to the constructor picks between loading at once and waiting for Load, and entry
 * points can be found only between Load and Free.
 */
#include "framework/core/CDllWrapper.h"
#include "platform/Exceptions.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The C maths library is on every system the program runs on.
constexpr const char *kPresent = "libm.so.6";
constexpr const char *kMissing = "libharrowmere-no-such-library.so";

TEST(CDllWrapperTest, LoadsFindsEntryPointsAndFrees) {
    CDllWrapper library(kPresent, false);
    EXPECT_EQ(library.GetProc("cos"), nullptr) << "nothing before a load";
    ASSERT_TRUE(library.Load());
    EXPECT_NE(library.GetProc("cos"), nullptr);
    EXPECT_EQ(library.GetProc("no_such_entry_point"), nullptr);
    library.Free();
    EXPECT_FALSE(library.IsLoaded());
    EXPECT_EQ(library.GetProc("cos"), nullptr);
}

TEST(CDllWrapperTest, AvailabilityProbeLeavesNothingLoaded) {
    CDllWrapper library(kPresent, false);
    EXPECT_TRUE(library.IsAvailable());
    EXPECT_FALSE(library.IsLoaded());
    // Probing a second time shows that the first probe did not spoil the wrapper for later use.
    EXPECT_TRUE(library.IsAvailable());
    EXPECT_FALSE(library.IsLoaded());
}

TEST(CDllWrapperTest, MissingLibraryFailsQuietlyUnlessLoadedAtOnce) {
    CDllWrapper quiet(kMissing, false);
    EXPECT_FALSE(quiet.Load());
    EXPECT_FALSE(quiet.IsAvailable());
    EXPECT_EQ(quiet.GetProc("anything"), nullptr);
    // A constructor has no result to return, so a failed load at once is reported by throwing.
    EXPECT_THROW(CDllWrapper(kMissing, true), CNotSupportedException);
    CDllWrapper eager(kPresent, true);
    EXPECT_TRUE(eager.IsLoaded());
}

TEST(CDllWrapperTest, NameIsCutToTheBufferSize) {
    const std::string longName(400, 'x');
    CDllWrapper library(longName.c_str(), false);
    EXPECT_EQ(std::string(library.GetName()).size(), 259u);
}

} // namespace
