// The program's side of platform/Movie.h. FFmpeg decodes the clips in a process of its own
// (platform/moviedecoder/): its libraries and the hundred and more shared objects they pull in
// take a third of the program's memory, and several of those can never be unloaded once loaded,
// so in this process they would stay for the session after a two-second logo. The decoder
// process starts when a movie is wanted and ends when the last movie closes; a machine without
// FFmpeg (or without the decoder) still runs, without movies.
#include "platform/Movie.h"

#include "platform/FileSystem.h"
#include "platform/MovieMessage.h"

#include <malloc.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <filesystem>
#include <memory>
#include <mutex>

extern char **environ;

namespace platform {

namespace {

// The largest answer taken from the decoder: a 4096 x 4096 RGB frame, or a long sound track.
constexpr size_t kMaxAnswerBytes = size_t{1} << 30;
constexpr int32_t kMaxFrameSide = 4096;

// The decoder program: beside this program when it is there (a program moved with its
// helper), else where the build made it.
std::string DecoderPath() {
    const std::filesystem::path program = ExecutablePath();
    if (!program.empty()) {
        const auto beside = program.parent_path() / HARROW_MOVIE_DECODER_NAME;
        std::error_code ec;
        if (std::filesystem::is_regular_file(beside, ec)) {
            return beside.string();
        }
    }
    return HARROW_MOVIE_DECODER;
}

// One decoder process: the movie library's one load, held by the open clips. Its first
// message says whether FFmpeg loaded; then each request is answered in turn. A decoder that
// dies (a clip that crashed FFmpeg) is broken: its clips end, and the next clip starts another.
class DecoderProcess {
public:
    explicit DecoderProcess(const std::string &folder) {
        int sockets[2];
        if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sockets) != 0) {
            error_ = std::string("no socket for the movie decoder: ") + std::strerror(errno);
            ready_ = true;
            return;
        }
        socket_ = sockets[0];
        const std::string path = DecoderPath();
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // The decoder's standard input is its end of the socket (dup2 clears close-on-exec).
        posix_spawn_file_actions_adddup2(&actions, sockets[1], STDIN_FILENO);
        char *argv[] = {const_cast<char *>(path.c_str()), const_cast<char *>(folder.c_str()),
                        nullptr};
        const int spawned = posix_spawn(&pid_, path.c_str(), &actions, nullptr, argv, environ);
        posix_spawn_file_actions_destroy(&actions);
        close(sockets[1]);
        if (spawned != 0) {
            pid_ = -1;
            error_ = path + (spawned == ENOENT ? " is missing"
                                               : ": " + std::string(std::strerror(spawned)));
            ready_ = true;
        }
    }
    DecoderProcess(const DecoderProcess &) = delete;
    DecoderProcess &operator=(const DecoderProcess &) = delete;

    ~DecoderProcess() {
        if (socket_ >= 0) {
            close(socket_);
        }
        if (pid_ > 0) {
            // Nothing in it is worth waiting for: a decoder still loading, or stuck in a
            // damaged clip, goes at once.
            kill(pid_, SIGKILL);
            while (waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {
            }
        }
        // The last clip has closed: the heap that held its frames and sound goes back to the
        // system rather than waiting, scattered, in the allocator's free lists.
        malloc_trim(0);
    }

    // True once its first message can be read without waiting (or it failed to start).
    bool HasStarted() {
        std::lock_guard<std::mutex> lock(mutex_);
        if (ready_) {
            return true;
        }
        pollfd ready{socket_, POLLIN, 0};
        return poll(&ready, 1, 0) > 0;
    }

    // Waits for its first message: whether FFmpeg loaded, and its versions.
    void WaitForStart() {
        std::lock_guard<std::mutex> lock(mutex_);
        if (ready_) {
            return;
        }
        ready_ = true;
        MovieMessage hello;
        if (!hello.Receive(socket_, kMaxAnswerBytes)) {
            error_ = "the movie decoder did not start";
            broken_ = true;
            return;
        }
        loaded_ = hello.GetInt(0, 1) == 1;
        std::string error = hello.GetString();
        formatVersion_ = static_cast<unsigned>(hello.GetInt(0, UINT_MAX));
        codecVersion_ = static_cast<unsigned>(hello.GetInt(0, UINT_MAX));
        if (!hello.IsGood()) {
            loaded_ = false;
            error = "the movie decoder said nothing sensible";
        }
        error_ = loaded_ ? std::string() : std::move(error);
        broken_ = !loaded_;
    }

    // After WaitForStart: FFmpeg loaded, else why not.
    bool IsLoaded() const { return loaded_; }
    const std::string &Error() const { return error_; }
    unsigned FormatVersion() const { return formatVersion_; }
    unsigned CodecVersion() const { return codecVersion_; }

    bool IsBroken() {
        std::lock_guard<std::mutex> lock(mutex_);
        return broken_;
    }

    // Sends the request and reads the answer; false, and broken from then on, when the
    // decoder has gone.
    bool Ask(const MovieMessage &request, MovieMessage &answer) {
        std::lock_guard<std::mutex> lock(mutex_);
        if (broken_ || !request.Send(socket_) || !answer.Receive(socket_, kMaxAnswerBytes)) {
            broken_ = true;
            return false;
        }
        return true;
    }

    // A request without an answer.
    void Tell(const MovieMessage &request) {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!broken_ && !request.Send(socket_)) {
            broken_ = true;
        }
    }

private:
    std::mutex mutex_;
    int socket_ = -1;
    pid_t pid_ = -1;
    bool ready_ = false;
    bool loaded_ = false;
    bool broken_ = false;
    std::string error_;
    unsigned formatVersion_ = 0;
    unsigned codecVersion_ = 0;
};
using DecoderRef = std::shared_ptr<DecoderProcess>;

std::mutex gLoadMutex;
std::string gLibraryFolder;
// A decoder started (by PrepareMovieLibrary or an Open) that no movie has taken yet.
DecoderRef gStarting;
// The decoder the open movies hold. The movies own it: it ends when the last of them closes,
// and the next Open starts another.
std::weak_ptr<DecoderProcess> gHeld;

// The decoder for one more user: the one the open movies hold, else the one starting (started
// here if need be), waited for. Without FFmpeg `IsLoaded` is false and `Error` says why, for
// the message of each movie that cannot open.
DecoderRef AcquireDecoder() {
    DecoderRef decoder;
    {
        std::lock_guard<std::mutex> lock(gLoadMutex);
        if (DecoderRef held = gHeld.lock(); held != nullptr && !held->IsBroken()) {
            return held;
        }
        if (gStarting == nullptr) {
            gStarting = std::make_shared<DecoderProcess>(gLibraryFolder);
        }
        decoder = gStarting;
    }
    decoder->WaitForStart();
    std::lock_guard<std::mutex> lock(gLoadMutex);
    // Taken: from now on only its users keep it.
    if (gStarting == decoder) {
        gStarting = nullptr;
    }
    if (decoder->IsLoaded()) {
        gHeld = decoder;
    }
    return decoder;
}

// A clip the decoder process holds; its figures came with the answer to the open.
class RemoteMovie final : public MovieFile {
public:
    RemoteMovie(DecoderRef decoder, int64_t id) : decoder_(std::move(decoder)), id_(id) {}
    ~RemoteMovie() override {
        MovieMessage request;
        request.PutInt(kMovieClose);
        request.PutInt(id_);
        decoder_->Tell(request);
    }

    // The figures of the open's answer; false when they make no sense.
    bool ReadFigures(MovieMessage &answer) {
        width_ = static_cast<int32_t>(answer.GetInt(1, kMaxFrameSide));
        height_ = static_cast<int32_t>(answer.GetInt(1, kMaxFrameSide));
        durationMs_ = static_cast<int32_t>(answer.GetInt(0, INT32_MAX));
        frameCount_ = static_cast<int32_t>(answer.GetInt(0, INT32_MAX));
        frameMs_ = static_cast<int32_t>(answer.GetInt(1, INT32_MAX));
        hasAudio_ = answer.GetInt(0, 1) == 1;
        codecName_ = answer.GetString();
        return answer.IsGood();
    }

    int32_t GetWidth() const override { return width_; }
    int32_t GetHeight() const override { return height_; }
    int32_t GetDurationMs() const override { return durationMs_; }
    int32_t GetFrameCount() const override { return frameCount_; }
    int32_t GetFrameMs() const override { return frameMs_; }
    bool HasAudio() const override { return hasAudio_; }
    std::string GetCodecName() const override { return codecName_; }

    bool ReadFrame(MovieFrame &frame) override {
        MovieMessage answer;
        if (!Ask(kMovieFrame, answer) || answer.GetInt(0, 1) != 1) {
            return false;
        }
        frame.width = static_cast<int32_t>(answer.GetInt(1, kMaxFrameSide));
        frame.height = static_cast<int32_t>(answer.GetInt(1, kMaxFrameSide));
        frame.palettised = answer.GetInt(0, 1) == 1;
        frame.index = static_cast<int32_t>(answer.GetInt(0, INT32_MAX));
        frame.timeMs = static_cast<int32_t>(answer.GetInt(INT32_MIN, INT32_MAX));
        answer.GetBytes(frame.pixels);
        std::vector<uint8_t> palette;
        answer.GetBytes(palette);
        const size_t pixelBytes = static_cast<size_t>(frame.width) *
                                  static_cast<size_t>(frame.height) * (frame.palettised ? 1 : 3);
        if (!answer.IsGood() || frame.pixels.size() != pixelBytes ||
            palette.size() != frame.palette.size()) {
            return false;
        }
        std::memcpy(frame.palette.data(), palette.data(), palette.size());
        return true;
    }

    bool Rewind() override {
        MovieMessage answer;
        return Ask(kMovieRewind, answer) && answer.GetInt(0, 1) == 1;
    }

    std::vector<uint8_t> ReadAudio(int32_t rate, int32_t channels, int32_t bits) override {
        std::vector<uint8_t> pcm;
        if (!hasAudio_ || !IsMovieAudioFormat(rate, channels, bits)) {
            return pcm;
        }
        MovieMessage answer;
        if (Ask(kMovieAudio, answer, {rate, channels, bits})) {
            answer.GetBytes(pcm);
        }
        // Whole samples only.
        if (!answer.IsGood() || pcm.size() % static_cast<size_t>(channels * bits / 8) != 0) {
            pcm.clear();
        }
        return pcm;
    }

private:
    bool Ask(MovieRequest what, MovieMessage &answer, std::initializer_list<int64_t> more = {}) {
        MovieMessage request;
        request.PutInt(what);
        request.PutInt(id_);
        for (const int64_t value : more) {
            request.PutInt(value);
        }
        return decoder_->Ask(request, answer);
    }

    // First, so that it goes last: the decoder outlives the clip's close.
    DecoderRef decoder_;
    int64_t id_;
    int32_t width_ = 0;
    int32_t height_ = 0;
    int32_t durationMs_ = 0;
    int32_t frameCount_ = 0;
    int32_t frameMs_ = 1;
    bool hasAudio_ = false;
    std::string codecName_;
};

std::string VersionText(unsigned version) {
    // FFmpeg's AV_VERSION_MAJOR/MINOR/MICRO.
    return std::to_string(version >> 16) + "." + std::to_string((version >> 8) & 0xFF) + "." +
           std::to_string(version & 0xFF);
}

} // namespace

void PrepareMovieLibrary() {
    std::lock_guard<std::mutex> lock(gLoadMutex);
    if (DecoderRef held = gHeld.lock();
        (held == nullptr || held->IsBroken()) && gStarting == nullptr) {
        gStarting = std::make_shared<DecoderProcess>(gLibraryFolder);
    }
}

std::shared_ptr<const void> HoldMovieLibrary() {
    return AcquireDecoder();
}

bool IsMovieLibraryLoading() {
    std::lock_guard<std::mutex> lock(gLoadMutex);
    return gStarting != nullptr && !gStarting->HasStarted();
}

void SetMovieLibraryFolder(const std::string &folder) {
    std::lock_guard<std::mutex> lock(gLoadMutex);
    gLibraryFolder = folder;
}

std::unique_ptr<MovieFile> MovieFile::Open(const std::string &path, std::string *error) {
    std::string ignored;
    std::string &message = error != nullptr ? *error : ignored;
    MovieMessage request;
    request.PutInt(kMovieOpen);
    request.PutString(path);
    MovieMessage answer;
    DecoderRef decoder = AcquireDecoder();
    bool asked = decoder->IsLoaded() && decoder->Ask(request, answer);
    if (!asked && decoder->IsLoaded()) {
        // The held decoder died since its last clip (that clip ended then): a fresh one takes
        // this one.
        decoder = AcquireDecoder();
        asked = decoder->IsLoaded() && decoder->Ask(request, answer);
    }
    if (!decoder->IsLoaded()) {
        message = path + ": no movie library (" + decoder->Error() + ")";
        return nullptr;
    }
    if (!asked) {
        message = path + ": the movie decoder stopped";
        return nullptr;
    }
    const bool opened = answer.GetInt(0, 1) == 1;
    std::unique_ptr<RemoteMovie> movie;
    if (opened) {
        movie = std::make_unique<RemoteMovie>(std::move(decoder), answer.GetInt());
    } else {
        message = answer.GetString();
    }
    if (!answer.IsGood() || (opened ? !movie->ReadFigures(answer) : message.empty())) {
        message = path + ": the movie decoder said nothing sensible";
        return nullptr;
    }
    return movie;
}

std::string MovieFormatLibraryVersion() {
    const DecoderRef decoder = AcquireDecoder();
    if (!decoder->IsLoaded()) {
        return {};
    }
    return "libavformat " + VersionText(decoder->FormatVersion());
}

std::string MovieLibraryVersion() {
    const DecoderRef decoder = AcquireDecoder();
    if (!decoder->IsLoaded()) {
        return {};
    }
    return "FFmpeg libavformat " + VersionText(decoder->FormatVersion()) + ", libavcodec " +
           VersionText(decoder->CodecVersion());
}

} // namespace platform
