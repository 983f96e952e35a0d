// Feeds damaged clips to the movie reader (the test clips of each codec as seeds). Whatever the
// file holds, opening and reading must neither crash nor hang, and what comes out must hold
// together: every frame within the reader's size limit with exactly its pixels, frames numbered
// in order, the sound track whole samples, and a rewound clip giving a first frame of the same
// size and kind. The reader is the movie decoder's own, run in this process (the game runs it
// in the decoder process), so that the sanitizers watch it.

#include "fuzz/ScratchFolder.h"
#include "platform/Movie.h"
#include "platform/moviedecoder/FfmpegLibrary.h"
#include "platform/moviedecoder/FfmpegMovie.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace {

using fuzzsupport::Check;

// A damaged clip may announce any length: a bound keeps each input quick.
constexpr int kMaxFrames = 48;

size_t PixelBytes(const platform::MovieFrame &frame) {
    return static_cast<size_t>(frame.width) * static_cast<size_t>(frame.height) *
           (frame.palettised ? 1u : 3u);
}

} // namespace

namespace {

// Loaded once for the run and never unloaded, as in the decoder process.
const platform::FfmpegLibrary &Library() {
    static const auto *library = new platform::FfmpegLibrary("");
    return *library;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    Check(Library().IsLoaded());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const auto path = fuzzsupport::ScratchFolder("harrow-movie-fuzz") / "clip.avi";
    fuzzsupport::WriteFile(path, data, size);

    std::string error;
    std::unique_ptr<platform::MovieFile> movie =
        platform::OpenFfmpegMovie(Library().Calls(), path.string(), &error);
    if (!movie) {
        Check(!error.empty());
        return 0;
    }
    Check(movie->GetWidth() > 0 && movie->GetHeight() > 0);
    Check(movie->GetFrameMs() >= 1 && movie->GetFrameCount() >= 0);

    platform::MovieFrame first;
    platform::MovieFrame frame;
    int read = 0;
    int32_t lastIndex = -1;
    while (read < kMaxFrames && movie->ReadFrame(frame)) {
        Check(frame.width > 0 && frame.height > 0 && frame.width <= 4096 && frame.height <= 4096);
        Check(frame.pixels.size() == PixelBytes(frame));
        Check(frame.index > lastIndex);
        lastIndex = frame.index;
        if (read == 0) {
            first = frame;
        }
        ++read;
    }
    if (read > 0 && movie->Rewind()) {
        platform::MovieFrame again;
        if (movie->ReadFrame(again)) {
            Check(again.width == first.width && again.height == first.height);
            Check(again.palettised == first.palettised);
        }
    }
    const std::vector<uint8_t> sound = movie->ReadAudio(11025, 2, 16);
    Check(sound.size() % 4 == 0);
    Check(movie->HasAudio() || sound.empty());
    return 0;
}
