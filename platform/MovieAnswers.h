#pragma once
// The checks the program makes on its movie decoder's answers (platform/Movie.cpp), in one place
// so that the fuzzer runs the same ones: every figure in its range, every frame of the clip's
// size with exactly its pixels and colours and a time within reason, every piece of sound whole
// samples. What fails a check is never used.

#include "platform/Movie.h"
#include "platform/MovieMessage.h"

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// The largest side of a frame, and the latest time of one (tens of thousands of years: below
// it, sums of frame times never wrap).
constexpr int32_t kMaxMovieFrameSide = 4096;
constexpr int64_t kMaxMovieTimeMs = int64_t{1} << 50;

// The decoder's first message.
struct MovieHello {
    bool loaded = false;
    std::string error;
    unsigned formatVersion = 0;
    unsigned codecVersion = 0;
};
bool ReadMovieHello(MovieMessage &message, MovieHello &hello);

// The answer to an open: the clip's id and figures, or why it did not open.
struct MovieFigures {
    bool opened = false;
    std::string error;
    int64_t id = 0;
    int32_t width = 0;
    int32_t height = 0;
    int32_t durationMs = 0;
    int32_t frameCount = 0;
    int32_t frameMs = 1;
    bool hasAudio = false;
    std::string codecName;
};
bool ReadMovieFigures(MovieMessage &message, MovieFigures &figures);

// What a frame or sound answer held.
enum class MovieAnswer {
    kGot,    // a frame or a piece that passed every check
    kEnd,    // the clip or track has ended
    kRefused // something that cannot be
};
// A frame of a clip of `width` x `height` at most; its pixels are taken from the message.
MovieAnswer ReadMovieFrame(MovieMessage &message, int32_t width, int32_t height, MovieFrame &frame);
// A piece of sound of `sampleBytes` per sample frame, at most kMaxMovieAudioPieceFrames. A
// refused one says in `why` what the decoder sent ("sent a piece of sound of ...").
MovieAnswer ReadMovieAudioPiece(MovieMessage &message, size_t sampleBytes,
                                std::vector<uint8_t> &pcm, std::string *why = nullptr);

} // namespace platform
