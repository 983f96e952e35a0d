#pragma once
// The video clips the build makes for the movie tests (scripts/make-test-movies.sh). A test
// program that includes this defines HARROW_TEST_MOVIES, the folder they are made in.

#include <string>

namespace testsupport {

// The path of the test clip `name`.
inline std::string TestMovie(const char *name) {
    return std::string(HARROW_TEST_MOVIES).append("/").append(name);
}

} // namespace testsupport
