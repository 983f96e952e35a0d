// movie_stand_in: a movie decoder that answers every request in turn, as the real one does, but
// lies in the way its first argument says, for the tests of a player that must not be held by its
// decoder:
//   endless DELAY     frames without end, all at time 0
//   late DELAY        each frame DELAY ms after the one before (a clip of twelve frames)
//   slow-sound DELAY  a clip with sound, each piece one sample, DELAY ms after the one before
//   unmeasured COUNT  a clip that says its length is 0 and its frame count COUNT, and sends
//                     frames without end, 100 ms apart
// Its clip is 64 x 48, twelve frames of 100 ms. Started by a script (tests/support/
// StandInDecoder.h), its standard input the program's socket.

#include "platform/MovieMessage.h"

#include <sys/prctl.h>
#include <time.h>
#include <unistd.h>

#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using platform::MovieMessage;

constexpr int32_t kWidth = 64;
constexpr int32_t kHeight = 48;
constexpr int32_t kFrames = 12;
constexpr int32_t kFrameMs = 100;

void Pause(int32_t ms) {
    timespec wait{ms / 1000, static_cast<long>(ms % 1000) * 1000000L};
    while (nanosleep(&wait, &wait) != 0) {
    }
}

} // namespace

int main(int argc, char **argv) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    const std::string mode = argc > 1 ? argv[1] : "";
    const int32_t delay = argc > 2 ? std::atoi(argv[2]) : 0;
    const bool endless = mode == "endless";
    const bool lateFrames = mode == "late";
    const bool slowSound = mode == "slow-sound";
    const bool unmeasured = mode == "unmeasured";
    const int socket = STDIN_FILENO;

    MovieMessage hello;
    hello.PutInt(1);
    hello.PutString("");
    hello.PutInt(59 << 16);
    hello.PutInt(59 << 16);
    if (!hello.Send(socket)) {
        return 0;
    }
    const std::vector<uint8_t> palette(768, 0x40);
    const std::vector<uint8_t> pixels(static_cast<size_t>(kWidth) * kHeight, 7);
    int32_t next = 0;
    size_t sampleBytes = 2;
    MovieMessage request;
    while (request.Receive(socket, 1 << 20)) {
        MovieMessage reply;
        const int64_t what = request.GetInt();
        if (what == platform::kMovieOpen) {
            reply.PutInt(1);
            reply.PutInt(1);
            reply.PutInt(kWidth);
            reply.PutInt(kHeight);
            reply.PutInt(unmeasured ? 0 : kFrames * kFrameMs);
            reply.PutInt(unmeasured ? delay : kFrames);
            reply.PutInt(kFrameMs);
            reply.PutInt(slowSound ? 1 : 0);
            reply.PutString("stand-in");
        } else if (what == platform::kMovieFrame) {
            if (lateFrames) {
                Pause(delay);
            }
            const bool more = endless || unmeasured || next < kFrames;
            reply.PutInt(more ? 1 : 0);
            if (more) {
                reply.PutInt(kWidth);
                reply.PutInt(kHeight);
                reply.PutInt(1);
                reply.PutInt(next);
                reply.PutInt(endless ? 0 : int64_t{next} * kFrameMs);
                reply.PutBytes(palette.data(), palette.size());
                reply.PutBytes(pixels.data(), pixels.size());
                ++next;
            }
        } else if (what == platform::kMovieRewind) {
            next = 0;
            reply.PutInt(1);
        } else if (what == platform::kMovieAudio) {
            request.GetInt();
            request.GetInt();
            const int64_t channels = request.GetInt(1, 2);
            const int64_t bits = request.GetInt(8, 16);
            sampleBytes = static_cast<size_t>(channels * bits / 8);
            reply.PutInt(slowSound && request.IsGood() ? 1 : 0);
        } else if (what == platform::kMovieAudioPiece) {
            Pause(delay);
            const std::vector<uint8_t> sample(sampleBytes, 0);
            reply.PutInt(1);
            reply.PutBytes(sample.data(), sample.size());
        } else {
            continue;
        }
        if (!reply.Send(socket)) {
            return 0;
        }
    }
    return 0;
}
