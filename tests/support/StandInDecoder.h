#pragma once
// Stand-ins for the movie decoder that lie: scripts that send prepared answers on their socket
// (their standard input) and then do what the case asks (sleep, read and never answer), for the
// tests of what the program does with a decoder it cannot trust.

#include "platform/MovieMessage.h"
#include "tests/support/TempDir.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <thread>
#include <vector>

namespace testsupport {

// How long a test waits for a stand-in's answer: long enough for a loaded machine (a sanitized
// build, the other tests running beside it) to start the script and read what it sent at once,
// short enough that meeting a silent one costs a test little.
inline constexpr int32_t kStandInPatienceMs = 1500;

// A message as it goes on the wire: its length word, then its bytes.
inline std::string WireBytes(const platform::MovieMessage &message) {
    int sockets[2];
    if (socketpair(AF_UNIX, SOCK_STREAM, 0, sockets) != 0) {
        return {};
    }
    std::thread writer([&] {
        message.Send(sockets[0]);
        close(sockets[0]);
    });
    std::string bytes;
    char buffer[4096];
    ssize_t got = 0;
    while ((got = read(sockets[1], buffer, sizeof buffer)) > 0) {
        bytes.append(buffer, static_cast<size_t>(got));
    }
    writer.join();
    close(sockets[1]);
    return bytes;
}

// The decoder's first message: the library loaded.
inline std::string HelloAnswer() {
    platform::MovieMessage hello;
    hello.PutInt(1);
    hello.PutString("");
    hello.PutInt(59 << 16);
    hello.PutInt(59 << 16);
    return WireBytes(hello);
}

// An open's answer: clip 1, `width` x `height`, twelve frames of 100 ms, with a sound track or
// none.
inline std::string OpenAnswer(int32_t width, int32_t height, bool hasAudio = false) {
    platform::MovieMessage open;
    open.PutInt(1);
    open.PutInt(1);
    open.PutInt(width);
    open.PutInt(height);
    open.PutInt(1200);
    open.PutInt(12);
    open.PutInt(100);
    open.PutInt(hasAudio ? 1 : 0);
    open.PutString("stand-in");
    return WireBytes(open);
}

// A palettised frame's answer, at `timeMs`.
inline std::string FrameAnswer(int32_t width, int32_t height, int64_t timeMs) {
    platform::MovieMessage frame;
    frame.PutInt(1);
    frame.PutInt(width);
    frame.PutInt(height);
    frame.PutInt(1);
    frame.PutInt(0);
    frame.PutInt(timeMs);
    const std::vector<uint8_t> palette(768, 0x40);
    frame.PutBytes(palette.data(), palette.size());
    const std::vector<uint8_t> pixels(static_cast<size_t>(width) * height, 7);
    frame.PutBytes(pixels.data(), pixels.size());
    return WireBytes(frame);
}

// The answers to the start of a sound track and to its first piece: `pcmBytes` bytes of sound,
// announced by an inner length word of `lengthWord` (a lie when it is not their count).
inline std::string SoundAnswers(size_t pcmBytes, uint64_t lengthWord) {
    platform::MovieMessage started;
    started.PutInt(1);
    platform::MovieMessage piece;
    piece.PutInt(1);
    const std::vector<uint8_t> pcm(pcmBytes, 0x80);
    piece.PutBytes(pcm.data(), pcm.size());
    std::string wire = WireBytes(piece);
    // After the message's length word and the "ok" word, least significant byte first.
    for (size_t i = 0; i < 8; ++i) {
        wire[16 + i] = static_cast<char>(lengthWord >> (8 * i));
    }
    return WireBytes(started) + wire;
}

// Writes the stand-in into `folder`: it sends `answers`, then runs the shell command `then`
// ("exec sleep 600": stays silent; "exec cat >/dev/null": reads every request, answers none).
// Returns its path.
inline std::string WriteStandInDecoder(const TempDir &folder, const std::string &answers,
                                       const std::string &then) {
    const std::string data = folder.Write("answers.bin", answers);
    const std::string script =
        folder.Write("stand-in-decoder", "#!/bin/sh\ncat '" + data + "' >&0\n" + then + "\n");
    chmod(script.c_str(), 0755);
    return script;
}

// Writes a stand-in into `folder` that runs the answering stand-in program (movie_stand_in, its
// path given) with `args` ("late 1200": each frame 1.2 s after the one before). Returns its path.
inline std::string WriteLyingDecoder(const TempDir &folder, const std::string &program,
                                     const std::string &args) {
    return WriteStandInDecoder(folder, "", "exec '" + program + "' " + args);
}

} // namespace testsupport
