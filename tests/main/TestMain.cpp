// The entry point of every test program. It makes a run headless and keeps it off the user's
// own settings whether it is started by CTest or by hand: no display, no sound card, and the
// settings and children's folders of any test that does not redirect them itself land under the
// build folder, as does the runtime folder (so a game the user runs is never the "first copy"
// a test's game finds).

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <string>

int main(int argc, char **argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    const std::string home = HARROW_TEST_HOME;
    setenv("XDG_CONFIG_HOME", (home + "/config").c_str(), 1);
    setenv("XDG_DATA_HOME", (home + "/data").c_str(), 1);
    const std::string runtime = home + "/runtime";
    ::mkdir(home.c_str(), 0700);
    ::mkdir(runtime.c_str(), 0700);
    ::chmod(runtime.c_str(), 0700);
    setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    // The build's movie decoder, unless the run names another.
    setenv("HARROWMERE_MOVIE_DECODER", HARROW_TEST_MOVIE_DECODER, 0);

    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
