// Feeds the program's side of its movie decoder's talk with whatever a decoder might send: the
// input is the byte stream on the socket, read message by message as the program reads it (each
// kind of answer under its own size limit), through the checks the program makes before using
// an answer: the hello, the open's figures, then frames and pieces of sound in turn. Nothing may
// crash, and whatever passes must hold together: a frame within the clip's size with exactly its
// pixels and a time that is no lie, a piece of sound of whole samples within a piece's length.

#include "fuzz/FuzzCheck.h"
#include "platform/MovieAnswers.h"
#include "platform/MovieMessage.h"

#include <sys/socket.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

using fuzzsupport::Check;

// The limits the program sets on each kind of answer.
constexpr size_t kSmallAnswer = size_t{64} << 10;
constexpr size_t kFrameOverhead = 4096;
constexpr size_t kPieceAnswer = size_t{platform::kMaxMovieAudioPieceFrames} * 4 + 64;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    int sockets[2];
    if (socketpair(AF_UNIX, SOCK_STREAM, 0, sockets) != 0) {
        return 0;
    }
    // The whole stream fits the socket's buffer; the decoder then goes.
    if (write(sockets[0], data, size) != static_cast<ssize_t>(size)) {
        close(sockets[0]);
        close(sockets[1]);
        return 0;
    }
    close(sockets[0]);
    const int socket = sockets[1];

    platform::MovieMessage message;
    platform::MovieHello hello;
    platform::MovieFigures figures;
    if (message.Receive(socket, kSmallAnswer, 0) && platform::ReadMovieHello(message, hello) &&
        message.Receive(socket, kSmallAnswer, 0) && platform::ReadMovieFigures(message, figures)) {
        Check(!figures.opened ||
              (figures.width >= 1 && figures.width <= 4096 && figures.height >= 1 &&
               figures.height <= 4096 && figures.frameMs >= 1));
        const size_t frameCap =
            static_cast<size_t>(figures.width) * static_cast<size_t>(figures.height) * 3 +
            kFrameOverhead;
        // Which answer comes next follows the input's first byte, so both kinds meet each
        // other's bytes.
        uint8_t order = size > 0 ? data[0] : 0;
        for (int i = 0; figures.opened && i < 64;
             ++i, order = static_cast<uint8_t>((order >> 1) | (order << 7))) {
            const bool frameNext = (order & 1) != 0;
            if (!message.Receive(socket, frameNext ? frameCap : kPieceAnswer, 0)) {
                break;
            }
            if (frameNext) {
                platform::MovieFrame frame;
                if (platform::ReadMovieFrame(message, figures.width, figures.height, frame) ==
                    platform::MovieAnswer::kGot) {
                    Check(frame.width >= 1 && frame.width <= figures.width);
                    Check(frame.height >= 1 && frame.height <= figures.height);
                    Check(frame.pixels.size() == static_cast<size_t>(frame.width) *
                                                     static_cast<size_t>(frame.height) *
                                                     (frame.palettised ? 1u : 3u));
                    Check(frame.timeMs >= 0 && frame.timeMs <= platform::kMaxMovieTimeMs);
                }
            } else {
                std::vector<uint8_t> pcm;
                const size_t sampleBytes = 1 + (order >> 1) % 4;
                if (platform::ReadMovieAudioPiece(message, sampleBytes, pcm) ==
                    platform::MovieAnswer::kGot) {
                    Check(!pcm.empty() && pcm.size() % sampleBytes == 0);
                    Check(pcm.size() / sampleBytes <=
                          static_cast<size_t>(platform::kMaxMovieAudioPieceFrames));
                }
            }
        }
    }
    close(socket);
    return 0;
}
