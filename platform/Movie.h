#pragma once
// A video file opened for playing: AVI and QuickTime clips decoded by FFmpeg (libavformat,
// libavcodec, libswscale, libswresample) in a decoder process of its own, started when a clip
// opens and ended when the last open clip is destroyed, so that FFmpeg's libraries never enter
// the program's memory. It hands out the clip's frames one after another and its whole sound
// track as PCM for the program's own audio output; the player above it decides when each frame
// is due.
//
// Frames come as 8-bit pixels with their own 256 colours when the codec is palettised (raw
// 8-bit, RLE, Video 1 in 8 bits, QuickTime Graphics), else as 24-bit RGB, which the framework
// maps to the screen's palette through its own colour search. Rows are top-down, `width`
// pixels (or pixel triples) each, without padding.
//
// Nothing here throws: Open answers null with a message, and a damaged clip simply ends early
// (as does every clip of a decoder that died, or that did not answer within its deadline and was
// stopped; the next Open starts another), GetError saying why.
// Not thread-safe; one user at a time.

#include "platform/MoviePixels.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace platform {

struct MovieFrame {
    int32_t width = 0;
    int32_t height = 0;
    // 8 bits per pixel with `palette` (red, green, blue), else red, green, blue per pixel.
    bool palettised = false;
    MoviePixels pixels;
    std::array<uint8_t, 256 * 3> palette{};
    // The frame's place in the clip: its number (0 first) and its start in milliseconds.
    int32_t index = 0;
    int64_t timeMs = 0;
};

// What a read that does not wait found.
enum class MovieRead {
    kDone,    // the frame or piece is there
    kWaiting, // not yet decoded: ask again later
    kEnd,     // the clip or track has ended (or failed: GetError says why)
};

class MovieFile {
public:
    virtual ~MovieFile() = default;

    // Opens the clip; null with `error` filled when it is no video the library can decode.
    static std::unique_ptr<MovieFile> Open(const std::string &path, std::string *error);

    virtual int32_t GetWidth() const = 0;
    virtual int32_t GetHeight() const = 0;
    virtual int32_t GetDurationMs() const = 0;
    // The number of frames the container announces (0 when it does not say).
    virtual int32_t GetFrameCount() const = 0;
    // Milliseconds per frame, at least 1.
    virtual int32_t GetFrameMs() const = 0;
    virtual bool HasAudio() const = 0;
    // The name of the video codec ("cinepak", "msvideo1", ...).
    virtual std::string GetCodecName() const = 0;

    // The next frame; false at the end of the clip (or where a damaged clip stops decoding).
    // Waits for it, within the decoder's deadline.
    virtual bool ReadFrame(MovieFrame &frame) = 0;
    // The next frame if it has been decoded already; never waits.
    virtual MovieRead TryReadFrame(MovieFrame &frame) {
        return ReadFrame(frame) ? MovieRead::kDone : MovieRead::kEnd;
    }
    // Back to the first frame; false when the clip cannot go back (its decoder has gone). Need
    // not wait: a rewind the decoder refuses ends the clip at the next read.
    virtual bool Rewind() = 0;

    // Starts the sound track over from its beginning, converted to the rate, channel count (1
    // or 2) and bits (8 unsigned or 16 signed native); false without one. Need not wait: a start
    // the decoder refuses ends the track at its first read. About a second of the track is asked
    // for at once and kept on its way; started before the first frame is read, it comes first.
    virtual bool StartAudio(int32_t rate, int32_t channels, int32_t bits) = 0;
    // The next piece of the started track (a fraction of a second, whole samples); false at
    // its end. Waits for it, within the decoder's deadline.
    virtual bool ReadAudioPiece(std::vector<uint8_t> &pcm) = 0;
    // The next piece if it has been decoded already; never waits.
    virtual MovieRead TryReadAudioPiece(std::vector<uint8_t> &pcm) {
        return ReadAudioPiece(pcm) ? MovieRead::kDone : MovieRead::kEnd;
    }
    // The whole track in that format, piece by piece: for short clips (tools, checks); empty
    // without one.
    std::vector<uint8_t> ReadAudio(int32_t rate, int32_t channels, int32_t bits) {
        std::vector<uint8_t> track;
        std::vector<uint8_t> piece;
        if (StartAudio(rate, channels, bits)) {
            while (ReadAudioPiece(piece)) {
                track.insert(track.end(), piece.begin(), piece.end());
            }
        }
        return track;
    }

    // Why the clip stopped early or a read failed (the decoder stopped, did not answer in time,
    // answered what cannot be); empty while nothing went wrong.
    virtual std::string GetError() const { return {}; }
};

// The longest stretch of sound ReadAudioPiece hands out at once, in sample frames.
constexpr int32_t kMaxMovieAudioPieceFrames = 16384;

// Whether ReadAudio converts to that format: a positive rate, 1 or 2 channels, 8 or 16 bits.
inline bool IsMovieAudioFormat(int32_t rate, int32_t channels, int32_t bits) {
    return rate > 0 && (channels == 1 || channels == 2) && (bits == 8 || bits == 16);
}

// The movie library (FFmpeg) is loaded at run time by the decoder process, which the open clips
// hold. This starts the process, unless one is starting or a clip holds one, and returns at
// once; the next Open (or version) waits for its library to load and takes it. Without the
// library on the machine every Open fails, its message saying what is missing, and the program
// goes on without movies.
void PrepareMovieLibrary();
// Keeps the library loaded, or its failed load known, while the handle lives, as an open clip
// does: for a program that opens clip after clip and would load it anew for each.
std::shared_ptr<const void> HoldMovieLibrary();
// True while the decoder process is still loading the library (an Open now would wait for it).
bool IsMovieLibraryLoading();
// The decoder program run for the clips: `path`, else $HARROWMERE_MOVIE_DECODER, else the
// one beside this program, else the one in the installed helper folder (../libexec/harrowmere
// from this program's folder). Takes effect from the next decoder started.
void SetMovieDecoderProgram(const std::string &path);
// How long the program waits for any one answer of its decoder, in milliseconds (0: the
// defaults, a few seconds fitted to each kind of answer); past it the decoder is stopped and its
// clips end. Lets a test meet a stuck decoder without waiting long.
void SetMovieDecoderPatience(int32_t ms);
// Makes the reads that never wait (TryReadFrame, TryReadAudioPiece) wait for their answer, within
// the decoder's deadline, as the others do: for a test whose clock moves only when told, so that
// what that clock says is due has been decoded when it is asked for.
void SetMovieReadsAwait(bool await);
// How long a decoder stays after its last clip closes, in milliseconds, so that the next clip
// does not pay its start (a test that watches the decoder end sets 0).
void SetMovieDecoderLinger(int32_t ms);

// Where the loader looks for the libraries (empty, the default: the system's search path);
// lets a test show a machine without them. Takes effect from the next decoder started.
void SetMovieLibraryFolder(const std::string &folder);

// The movie library's version ("FFmpeg libavformat 59.27.100, libavcodec 59.37.100"), for the
// system information; empty when there is none. Loads the library for the question unless a clip
// holds it.
std::string MovieLibraryVersion();
// Its container library's version alone ("libavformat 59.27.100"); empty when there is none.
std::string MovieFormatLibraryVersion();

} // namespace platform
