// harrowmere-movie-decoder: decodes the program's movies in a process of its own. FFmpeg's
// libraries, with the hundred and more shared objects they pull in, are never loaded into the
// program: several of them can never be unloaded once loaded (they are marked not to be, or
// hold unique symbols), and would stay in its memory for the session after a two-second logo.
// The program starts this process when a movie is wanted and ends it when the last movie
// closes (platform/Movie.cpp).
//
// Usage: harrowmere-movie-decoder [LIBRARY_FOLDER [PROGRAM_PID]], its standard input a stream
// socket to the program. It first answers whether the libraries loaded (and their versions or what
// is missing), then each request (platform/MovieMessage.h) in turn, until the program closes the
// socket.

#include "platform/MovieMessage.h"
#include "platform/moviedecoder/FfmpegLibrary.h"
#include "platform/moviedecoder/FfmpegMovie.h"

#include <malloc.h>
#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace {

using platform::MovieMessage;

// A request is a path or a few numbers.
constexpr size_t kMaxRequestBytes = 1 << 20;

// Carries out one request; false when it wants no answer. A frame's pixels stay in `frame`
// (reused from frame to frame) and go after the reply, straight from there (`withPixels`).
bool Answer(const platform::FfmpegLibrary &library, MovieMessage &request, MovieMessage &reply,
            std::map<int64_t, std::unique_ptr<platform::MovieFile>> &clips, int64_t &nextId,
            platform::MovieFrame &frame, bool &withPixels) {
    withPixels = false;
    const int64_t what = request.GetInt();
    if (what == platform::kMovieOpen) {
        const std::string path = request.GetString();
        std::string error;
        auto clip = platform::OpenFfmpegMovie(library.Calls(), path, &error);
        reply.PutInt(clip != nullptr);
        if (clip == nullptr) {
            reply.PutString(error);
            return true;
        }
        reply.PutInt(nextId);
        reply.PutInt(clip->GetWidth());
        reply.PutInt(clip->GetHeight());
        reply.PutInt(clip->GetDurationMs());
        reply.PutInt(clip->GetFrameCount());
        reply.PutInt(clip->GetFrameMs());
        reply.PutInt(clip->HasAudio());
        reply.PutString(clip->GetCodecName());
        clips[nextId++] = std::move(clip);
        return true;
    }
    const auto found = clips.find(request.GetInt());
    platform::MovieFile *clip = found != clips.end() ? found->second.get() : nullptr;
    if (what == platform::kMovieFrame) {
        const bool ok = clip != nullptr && clip->ReadFrame(frame);
        reply.PutInt(ok);
        if (ok) {
            reply.PutInt(frame.width);
            reply.PutInt(frame.height);
            reply.PutInt(frame.palettised);
            reply.PutInt(frame.index);
            reply.PutInt(frame.timeMs);
            reply.PutBytes(frame.palette.data(), frame.palette.size());
            // The pixels last, sent from the frame itself.
            withPixels = true;
        }
    } else if (what == platform::kMovieRewind) {
        reply.PutInt(clip != nullptr && clip->Rewind());
    } else if (what == platform::kMovieAudio) {
        const int64_t rate = request.GetInt(0, INT32_MAX);
        const int64_t channels = request.GetInt(0, 2);
        const int64_t bits = request.GetInt(0, 16);
        reply.PutInt(clip != nullptr && request.IsGood() &&
                     clip->StartAudio(static_cast<int32_t>(rate), static_cast<int32_t>(channels),
                                      static_cast<int32_t>(bits)));
    } else if (what == platform::kMovieAudioPiece) {
        std::vector<uint8_t> pcm;
        const bool ok = clip != nullptr && clip->ReadAudioPiece(pcm);
        reply.PutInt(ok);
        if (ok) {
            reply.PutBytes(pcm.data(), pcm.size());
        }
    } else {
        if (found != clips.end()) {
            clips.erase(found);
        }
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char **argv) {
    const int socket = STDIN_FILENO;
    // Gone with the program, even when stuck in a clip and no longer reading its socket. The
    // program names itself, so that a program that died before this line is noticed too.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (argc > 2 && std::to_string(getppid()) != argv[2]) {
        _exit(0);
    }
    // Each frame's answer is a block of up to a few megabytes made and freed in turn: kept in the
    // heap rather than mapped and unmapped (or trimmed) each time, which costs more than the
    // frame's decoding.
    mallopt(M_MMAP_THRESHOLD, 64 << 20);
    mallopt(M_TRIM_THRESHOLD, 128 << 20);
    const platform::FfmpegLibrary library(argc > 1 ? argv[1] : "");
    MovieMessage hello;
    hello.PutInt(library.IsLoaded());
    hello.PutString(library.Error());
    hello.PutInt(library.IsLoaded() ? library.Calls().avformat_version() : 0);
    hello.PutInt(library.IsLoaded() ? library.Calls().avcodec_version() : 0);
    if (hello.Send(socket) && library.IsLoaded()) {
        std::map<int64_t, std::unique_ptr<platform::MovieFile>> clips;
        int64_t nextId = 1;
        MovieMessage request;
        MovieMessage reply;
        platform::MovieFrame frame;
        bool withPixels = false;
        while (request.Receive(socket, kMaxRequestBytes)) {
            reply.AdoptBuffer(reply.ReleaseBuffer());
            if (!Answer(library, request, reply, clips, nextId, frame, withPixels)) {
                continue;
            }
            const bool sent = withPixels ? reply.SendWithLastBytes(socket, frame.pixels.data(),
                                                                   frame.pixels.size())
                                         : reply.Send(socket);
            if (!sent) {
                break;
            }
        }
    }
    // Straight out: what the libraries left behind is the system's to reclaim, and a leak
    // checker would only count it as ours.
    _exit(0);
}
