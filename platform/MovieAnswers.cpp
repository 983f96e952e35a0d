/*
 * Unpacks the decoder's hello, open, frame and sound answers from a MovieMessage into structs and
 * buffers, checking them against their bounds. Fields carry no tags, so the order of the reads is
 * the format and must match the order in which the sender put them. The first bad read marks the
 * message and makes later reads yield zero or nothing, so a reader can take several fields and ask
 * IsGood once before it reports success.
 */
#include "platform/MovieAnswers.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace platform {

bool ReadMovieHello(MovieMessage &message, MovieHello &hello) {
    hello.loaded = message.GetInt(0, 1) == 1;
    hello.error = message.GetString();
    hello.formatVersion = static_cast<unsigned>(message.GetInt(0, UINT_MAX));
    hello.codecVersion = static_cast<unsigned>(message.GetInt(0, UINT_MAX));
    // A decoder that could not load must say why: "not loaded" with an empty reason counts as
    // malformed too.
    if (!message.IsGood() || (!hello.loaded && hello.error.empty())) {
        hello.loaded = false;
        hello.error = "the movie decoder said nothing sensible";
        return false;
    }
    return true;
}

bool ReadMovieFigures(MovieMessage &message, MovieFigures &figures) {
    figures.opened = message.GetInt(0, 1) == 1;
    // A clip that did not open sends only its reason after the flag. True here means a well-formed
    // answer, not an open clip, so the caller must look at `opened` as well.
    if (!figures.opened) {
        figures.error = message.GetString();
        return message.IsGood() && !figures.error.empty();
    }
    figures.id = message.GetInt();
    figures.width = static_cast<int32_t>(message.GetInt(1, kMaxMovieFrameSide));
    figures.height = static_cast<int32_t>(message.GetInt(1, kMaxMovieFrameSide));
    figures.durationMs = static_cast<int32_t>(message.GetInt(0, INT32_MAX));
    figures.frameCount = static_cast<int32_t>(message.GetInt(0, INT32_MAX));
    figures.frameMs = static_cast<int32_t>(message.GetInt(1, INT32_MAX));
    figures.hasAudio = message.GetInt(0, 1) == 1;
    figures.codecName = message.GetString();
    return message.IsGood();
}

MovieAnswer ReadMovieFrame(MovieMessage &message, int32_t width, int32_t height,
                           MovieFrame &frame) {
    const int64_t ok = message.GetInt(0, 1);
    // A failed read also yields 0, so this test comes first; otherwise a cut-off message would
    // pass for a normal end.
    if (!message.IsGood()) {
        return MovieAnswer::kRefused;
    }
    if (ok == 0) {
        return MovieAnswer::kEnd;
    }
    frame.width = static_cast<int32_t>(message.GetInt(1, std::min(width, kMaxMovieFrameSide)));
    frame.height = static_cast<int32_t>(message.GetInt(1, std::min(height, kMaxMovieFrameSide)));
    frame.palettised = message.GetInt(0, 1) == 1;
    frame.index = static_cast<int32_t>(message.GetInt(0, INT32_MAX));
    frame.timeMs = message.GetInt(0, kMaxMovieTimeMs);
    std::vector<uint8_t> palette;
    message.GetBytes(palette);
    message.TakeLastBytes(frame.pixels);
    // A 320 x 240 frame must bring 76800 bytes when palettised and 230400 as RGB. The 768 palette
    // bytes are demanded of RGB frames too.
    const size_t pixelBytes = static_cast<size_t>(frame.width) * static_cast<size_t>(frame.height) *
                              (frame.palettised ? 1 : 3);
    if (!message.IsGood() || frame.pixels.size() != pixelBytes ||
        palette.size() != frame.palette.size()) {
        frame.pixels.clear();
        return MovieAnswer::kRefused;
    }
    std::memcpy(frame.palette.data(), palette.data(), palette.size());
    return MovieAnswer::kGot;
}

MovieAnswer ReadMovieAudioPiece(MovieMessage &message, size_t sampleBytes,
                                std::vector<uint8_t> &pcm, std::string *why) {
    pcm.clear();
    const auto refuse = [&](const std::string &what) {
        pcm.clear();
        if (why != nullptr) {
            *why = "sent a piece of sound " + what;
        }
        return MovieAnswer::kRefused;
    };
    const int64_t ok = message.GetInt(0, 1);
    if (!message.IsGood()) {
        return refuse("with no answer word");
    }
    if (ok == 0) {
        return MovieAnswer::kEnd;
    }
    message.TakeLastBytes(pcm);
    // Whole samples only, and no more than a piece.
    if (!message.IsGood()) {
        return refuse("whose length word is not the count of its bytes");
    }
    // The zero test comes first because it guards the remainder.
    if (sampleBytes == 0 || pcm.empty() || pcm.size() % sampleBytes != 0) {
        return refuse("of " + std::to_string(pcm.size()) + " bytes, not whole samples of " +
                      std::to_string(sampleBytes));
    }
    // With 16-bit stereo (4 bytes per sample frame) the longest piece is 65536 bytes.
    if (pcm.size() / sampleBytes > static_cast<size_t>(kMaxMovieAudioPieceFrames)) {
        return refuse("of " + std::to_string(pcm.size() / sampleBytes) +
                      " sample frames, over a piece's " +
                      std::to_string(kMaxMovieAudioPieceFrames));
    }
    return MovieAnswer::kGot;
}

} // namespace platform
