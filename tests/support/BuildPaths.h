#pragma once
// Where this build keeps what a test program reads or runs: the sample archives, the test movies,
// the folders its frames go to, the programs it starts. The paths are absolute and differ in every
// checkout, so they live in one small source generated per program (harrow_build_paths in
// cmake/Harrowmere.cmake) and the program's other sources name them through this call: those
// sources then compile the same in every checkout, and the compiler cache serves a fresh clone.

namespace testsupport {

// The path this build gave `name` (the name of the definition that asks for it, such as
// "HARROW_SAMPLE_DATA_DIR"); a name the program was not given stops it with a message.
const char *BuildPath(const char *name);

} // namespace testsupport
