#pragma once
// Assigns an object to itself, for the tests that check a copy assignment survives it; spelled
// through a reference, as clang refuses `x = x` as a likely mistake (-Wself-assign-overloaded).

namespace testsupport {

template <typename T> void AssignToItself(T &object) {
    const T &same = object;
    object = same;
}

} // namespace testsupport
