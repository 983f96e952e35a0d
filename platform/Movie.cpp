// The program's side of platform/Movie.h. FFmpeg decodes the clips in a process of its own
// (platform/moviedecoder/): its libraries and the hundred and more shared objects they pull in
// take a third of the program's memory, and several of those can never be unloaded once loaded,
// so in this process they would stay for the session after a two-second logo. The decoder
// process starts when a movie is wanted and ends a little after the last movie closes; a machine
// without FFmpeg (or without the decoder) still runs, without movies.
//
// The decoder is trusted for nothing: every answer has a size limit fitted to its kind and a
// deadline fitted to its work, and a decoder that misses either is stopped, its clips ending as
// if it had died. Answers are read by a thread of the decoder's own, so a clip asks for its next
// frames and sound before it needs them and takes them without a round trip.
#include "platform/Movie.h"

#include "platform/FileSystem.h"
#include "platform/MovieAnswers.h"
#include "platform/MovieMessage.h"

#include <malloc.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>

extern char **environ;

namespace platform {

namespace {

using Clock = std::chrono::steady_clock;

// Answers without pixels or sound: the hello, an open's figures, a yes or no.
constexpr size_t kMaxSmallAnswerBytes = size_t{64} << 10;
// Around a frame's pixels: its figures and its 256 colours.
constexpr size_t kFrameOverheadBytes = 4096;
// A piece of sound: its most frames of 16-bit stereo, and its figures.
constexpr size_t kMaxPieceBytes = size_t{kMaxMovieAudioPieceFrames} * 4 + 64;

// How long each kind of answer may take, in milliseconds: loading FFmpeg on a cold disk, or
// opening a clip (its whole header read), may take a while; a frame or a piece of sound of the
// era's sizes takes milliseconds.
constexpr int kHelloMs = 10000;
constexpr int kOpenMs = 10000;
constexpr int kRewindMs = 10000;
constexpr int kFrameMs = 5000;
constexpr int kPieceMs = 5000;
constexpr int kSendMs = 5000;
// Frames and sound pieces asked for before they are wanted. The decoder answers in the order it
// is asked, so a piece asked for now comes after the frames already on their way: about a second
// of sound on its way (a piece is 8192 samples, 0.37 s at the players' rate), on top of what the
// player holds, lets frames that are slow to decode delay the sound without starving it.
constexpr size_t kFramesAhead = 3;
constexpr size_t kPiecesAhead = 3;
// The decoder's side of the socket holds this much on its way (a few frames of a large clip).
constexpr int kDecoderSendBufferBytes = 2 << 20;
// Answer buffers kept for reuse: the frames and pieces ahead, and one being read.
constexpr size_t kSpareBuffers = kFramesAhead + kPiecesAhead + 1;
// How long a decoder stays after its last clip closes.
constexpr int kLingerMs = 3000;

std::atomic<int32_t> gPatienceMs{0};
std::atomic<bool> gReadsAwait{false};
std::atomic<int32_t> gLingerMs{kLingerMs};

int Patience(int ms) {
    const int32_t patience = gPatienceMs.load();
    return patience > 0 ? patience : ms;
}

constexpr const char *kDecoderName = "harrowmere-movie-decoder";

std::mutex gLoadMutex;
std::string gLibraryFolder;
std::string gDecoderProgram;

// The decoder program: the one named by the program or the environment, else the one beside
// this program (a program moved with its helper), else the one in the installed helper folder.
std::string DecoderPath() {
    if (!gDecoderProgram.empty()) {
        return gDecoderProgram;
    }
    if (const char *named = std::getenv("HARROWMERE_MOVIE_DECODER");
        named != nullptr && named[0] != '\0') {
        return named;
    }
    const std::filesystem::path program = ExecutablePath();
    if (program.empty()) {
        return kDecoderName;
    }
    const auto beside = program.parent_path() / kDecoderName;
    const auto installed =
        program.parent_path().parent_path() / "libexec" / "harrowmere" / kDecoderName;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(beside, ec) &&
        std::filesystem::is_regular_file(installed, ec)) {
        return installed.string();
    }
    return beside.string();
}

// One answer on its way from the decoder: filled by the decoder's reader thread, in the order
// the requests went.
struct PendingAnswer {
    size_t maxBytes = 0;
    int timeoutMs = 0;
    Clock::time_point sentAt;
    // Under the decoder's lock:
    bool done = false;
    bool ok = false;
    MovieMessage message;
};
using AnswerRef = std::shared_ptr<PendingAnswer>;

// One decoder process: the movie library's one load, held by the open clips. Its first
// message says whether FFmpeg loaded; then each request is answered in turn. A decoder that
// dies (a clip that crashed FFmpeg), answers late or answers what cannot be is broken: it is
// stopped, its clips end, and the next clip starts another.
class DecoderProcess {
public:
    explicit DecoderProcess(const std::string &folder) {
        int sockets[2];
        if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sockets) != 0) {
            error_ = std::string("no socket for the movie decoder: ") + std::strerror(errno);
            failed_ = true;
            return;
        }
        socket_ = sockets[0];
        const std::string path = DecoderPath();
        const std::string parent = std::to_string(getpid());
        // Room on the wire for the frames asked ahead, so that the decoder hands each over in
        // one go rather than wait, and wake this side, for every few hundred kilobytes. Only
        // a wish: the system may give less, which costs time, not correctness.
        const int wireBytes = kDecoderSendBufferBytes;
        setsockopt(sockets[1], SOL_SOCKET, SO_SNDBUF, &wireBytes, sizeof wireBytes);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // The decoder's standard input is its end of the socket (dup2 clears close-on-exec).
        posix_spawn_file_actions_adddup2(&actions, sockets[1], STDIN_FILENO);
        char *argv[] = {const_cast<char *>(path.c_str()), const_cast<char *>(folder.c_str()),
                        const_cast<char *>(parent.c_str()), nullptr};
        const int spawned = posix_spawn(&pid_, path.c_str(), &actions, nullptr, argv, environ);
        posix_spawn_file_actions_destroy(&actions);
        close(sockets[1]);
        if (spawned != 0) {
            pid_ = -1;
            error_ = path + (spawned == ENOENT ? " is missing"
                                               : ": " + std::string(std::strerror(spawned)));
            failed_ = true;
            return;
        }
        hello_ = std::make_shared<PendingAnswer>();
        hello_->maxBytes = kMaxSmallAnswerBytes;
        hello_->timeoutMs = Patience(kHelloMs);
        hello_->sentAt = Clock::now();
        pending_.push_back(hello_);
        reader_ = std::thread([this] { ReadAnswers(); });
    }
    DecoderProcess(const DecoderProcess &) = delete;
    DecoderProcess &operator=(const DecoderProcess &) = delete;

    ~DecoderProcess() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stopping_ = true;
        }
        changed_.notify_all();
        if (pid_ > 0) {
            // Nothing in it is worth waiting for: a decoder still loading, or stuck in a
            // damaged clip, goes at once, and its reader sees the socket close.
            kill(pid_, SIGKILL);
        }
        if (socket_ >= 0) {
            shutdown(socket_, SHUT_RDWR);
        }
        if (reader_.joinable()) {
            reader_.join();
        }
        if (socket_ >= 0) {
            close(socket_);
        }
        if (pid_ > 0) {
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
        return failed_ || hello_->done;
    }

    // Waits for its first message: whether FFmpeg loaded, and its versions.
    void WaitForStart() {
        std::lock_guard<std::mutex> once(startMutex_);
        if (started_) {
            return;
        }
        started_ = true;
        if (failed_) {
            return;
        }
        if (!Wait(hello_)) {
            std::lock_guard<std::mutex> lock(mutex_);
            error_ = "the movie decoder did not start (" + error_ + ")";
            return;
        }
        MovieHello hello;
        ReadMovieHello(hello_->message, hello);
        loaded_ = hello.loaded;
        formatVersion_ = hello.formatVersion;
        codecVersion_ = hello.codecVersion;
        std::lock_guard<std::mutex> lock(mutex_);
        error_ = loaded_ ? std::string() : std::move(hello.error);
        broken_ = broken_ || !loaded_;
    }

    // After WaitForStart: FFmpeg loaded, else why not.
    bool IsLoaded() const { return loaded_; }
    std::string Error() {
        std::lock_guard<std::mutex> lock(mutex_);
        return error_;
    }
    unsigned FormatVersion() const { return formatVersion_; }
    unsigned CodecVersion() const { return codecVersion_; }

    bool IsBroken() {
        std::lock_guard<std::mutex> lock(mutex_);
        return failed_ || broken_;
    }

    // An answer that has been read: its buffer goes to a later answer. Only as many are kept
    // as can be on their way at once, so a clip's frames cycle through the same few buffers.
    void GiveBack(const AnswerRef &answer) {
        if (answer && answer->ok) {
            GiveBack(answer->message.ReleaseBuffer());
        }
    }
    // A buffer a frame's pixels held.
    void GiveBack(MovieBytes buffer) {
        if (buffer.capacity() == 0) {
            return;
        }
        std::lock_guard<std::mutex> lock(mutex_);
        if (spare_.size() < kSpareBuffers) {
            spare_.push_back(std::move(buffer));
        }
    }

    // Sends the request; its answer comes later (Wait, IsDone). A broken decoder's answer is
    // failed at once.
    AnswerRef Ask(const MovieMessage &request, size_t maxBytes, int timeoutMs) {
        auto answer = std::make_shared<PendingAnswer>();
        answer->maxBytes = maxBytes;
        answer->timeoutMs = Patience(timeoutMs);
        std::lock_guard<std::mutex> sending(sendMutex_);
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (failed_ || broken_) {
                answer->done = true;
                return answer;
            }
            answer->sentAt = Clock::now();
            pending_.push_back(answer);
        }
        changed_.notify_all();
        if (!request.Send(socket_, Patience(kSendMs))) {
            Fail("did not take a request: " + request.LastError());
        }
        return answer;
    }

    // A request without an answer.
    void Tell(const MovieMessage &request) {
        std::lock_guard<std::mutex> sending(sendMutex_);
        if (!IsBroken() && !request.Send(socket_, Patience(kSendMs))) {
            Fail("did not take a request: " + request.LastError());
        }
    }

    // Waits for the answer (the reader ends every wait by its deadline); false when it failed.
    bool Wait(const AnswerRef &answer) {
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait(lock, [&] { return answer->done; });
        return answer->ok;
    }

    bool IsDone(const AnswerRef &answer) {
        std::lock_guard<std::mutex> lock(mutex_);
        return answer->done;
    }

private:
    // The reader thread: takes each answer in turn, within its size and its deadline (counted
    // from its request, or from the answer before it, whichever came later).
    void ReadAnswers() {
        Clock::time_point last = Clock::now();
        while (true) {
            AnswerRef front;
            {
                std::unique_lock<std::mutex> lock(mutex_);
                changed_.wait(lock, [&] { return stopping_ || broken_ || !pending_.empty(); });
                if (stopping_ || broken_) {
                    return;
                }
                front = pending_.front();
            }
            const Clock::time_point deadline =
                std::max(front->sentAt, last) + std::chrono::milliseconds(front->timeoutMs);
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            MovieMessage got;
            {
                std::lock_guard<std::mutex> lock(mutex_);
                if (!spare_.empty()) {
                    got.AdoptBuffer(std::move(spare_.back()));
                    spare_.pop_back();
                }
            }
            const bool ok = got.Receive(socket_, front->maxBytes,
                                        static_cast<int>(std::max<int64_t>(left.count(), 0)));
            last = Clock::now();
            if (!ok) {
                Fail(got.LastError() == "no answer in time"
                         ? "did not answer within " + std::to_string(front->timeoutMs) + " ms"
                         : got.LastError());
                return;
            }
            {
                std::lock_guard<std::mutex> lock(mutex_);
                front->message = std::move(got);
                front->ok = front->done = true;
                pending_.pop_front();
            }
            changed_.notify_all();
        }
    }

    // Broken for good: every answer still awaited fails, and a decoder that is still there,
    // out of step now, is stopped.
    void Fail(const std::string &why) {
        bool report = false;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (!broken_) {
                broken_ = true;
                error_ = "the movie decoder " + why;
                report = !stopping_ && why != "the other side has gone";
            }
            for (const AnswerRef &answer : pending_) {
                answer->done = true;
            }
            pending_.clear();
        }
        changed_.notify_all();
        if (report) {
            kill(pid_, SIGKILL);
            std::fprintf(stderr, "harrowmere: the movie decoder %s; it was stopped\n", why.c_str());
        }
    }

    std::mutex mutex_;
    std::condition_variable changed_;
    // Keeps requests on the wire in the order of their answers.
    std::mutex sendMutex_;
    std::mutex startMutex_;
    int socket_ = -1;
    pid_t pid_ = -1;
    std::thread reader_;
    AnswerRef hello_;
    std::deque<AnswerRef> pending_;
    std::vector<MovieBytes> spare_;
    bool failed_ = false;
    bool stopping_ = false;
    bool broken_ = false;
    bool started_ = false;
    bool loaded_ = false;
    std::string error_;
    unsigned formatVersion_ = 0;
    unsigned codecVersion_ = 0;
};
using DecoderRef = std::shared_ptr<DecoderProcess>;

// A decoder started (by PrepareMovieLibrary or an Open) that no movie has taken yet.
DecoderRef gStarting;
// The decoder the open movies hold. The movies own it, then the keeper for a little while after
// the last of them closes; the next Open after that starts another.
std::weak_ptr<DecoderProcess> gHeld;

// Keeps the decoder of the last closed clip until its time is up, on a thread that sleeps in
// between.
class DecoderKeeper {
public:
    ~DecoderKeeper() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            ending_ = true;
        }
        changed_.notify_all();
        if (thread_.joinable()) {
            thread_.join();
        }
        kept_.reset();
    }

    void Keep(DecoderRef decoder) {
        const int32_t linger = gLingerMs.load();
        if (linger <= 0 || decoder->IsBroken()) {
            return;
        }
        DecoderRef old;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (ending_) {
                return;
            }
            old = std::exchange(kept_, std::move(decoder));
            until_ = Clock::now() + std::chrono::milliseconds(linger);
            if (!thread_.joinable()) {
                thread_ = std::thread([this] { Run(); });
            }
        }
        changed_.notify_all();
    }

    // Lets the kept decoder go now.
    void Release() {
        DecoderRef old;
        std::lock_guard<std::mutex> lock(mutex_);
        old = std::exchange(kept_, nullptr);
    }

private:
    void Run() {
        std::unique_lock<std::mutex> lock(mutex_);
        while (!ending_) {
            if (kept_ == nullptr) {
                changed_.wait(lock);
            } else if (changed_.wait_until(lock, until_) == std::cv_status::timeout &&
                       Clock::now() >= until_) {
                DecoderRef old = std::exchange(kept_, nullptr);
                lock.unlock();
                old.reset();
                lock.lock();
            }
        }
    }

    std::mutex mutex_;
    std::condition_variable changed_;
    std::thread thread_;
    DecoderRef kept_;
    Clock::time_point until_;
    bool ending_ = false;
};

DecoderKeeper &Keeper() {
    static DecoderKeeper keeper;
    return keeper;
}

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
    if (decoder->IsLoaded() && !decoder->IsBroken()) {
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
        frames_.clear();
        rewind_.reset();
        pieces_.clear();
        audioStart_.reset();
        Keeper().Keep(std::move(decoder_));
    }

    void SetFigures(const MovieFigures &figures) {
        width_ = figures.width;
        height_ = figures.height;
        durationMs_ = figures.durationMs;
        frameCount_ = figures.frameCount;
        frameMs_ = figures.frameMs;
        hasAudio_ = figures.hasAudio;
        codecName_ = figures.codecName;
        // A frame of this clip holds at most its size in RGB.
        frameCap_ =
            static_cast<size_t>(width_) * static_cast<size_t>(height_) * 3 + kFrameOverheadBytes;
    }

    int32_t GetWidth() const override { return width_; }
    int32_t GetHeight() const override { return height_; }
    int32_t GetDurationMs() const override { return durationMs_; }
    int32_t GetFrameCount() const override { return frameCount_; }
    int32_t GetFrameMs() const override { return frameMs_; }
    bool HasAudio() const override { return hasAudio_; }
    std::string GetCodecName() const override { return codecName_; }
    std::string GetError() const override { return error_; }

    // Asks for the frames after those on their way, up to the window.
    void AskAhead() {
        while (!videoEnded_ && frames_.size() < kFramesAhead) {
            frames_.push_back(Send(kMovieFrame, frameCap_, kFrameMs));
        }
    }

    bool ReadFrame(MovieFrame &frame) override {
        AskAhead();
        if (rewind_ != nullptr) {
            decoder_->Wait(rewind_);
            if (!TakeRewind()) {
                return false;
            }
        }
        if (frames_.empty()) {
            return false;
        }
        decoder_->Wait(frames_.front());
        return TakeFrame(frame);
    }

    MovieRead TryReadFrame(MovieFrame &frame) override {
        if (gReadsAwait.load()) {
            return ReadFrame(frame) ? MovieRead::kDone : MovieRead::kEnd;
        }
        AskAhead();
        if (rewind_ != nullptr) {
            if (!decoder_->IsDone(rewind_)) {
                return MovieRead::kWaiting;
            }
            if (!TakeRewind()) {
                return MovieRead::kEnd;
            }
        }
        if (frames_.empty()) {
            return MovieRead::kEnd;
        }
        if (!decoder_->IsDone(frames_.front())) {
            return MovieRead::kWaiting;
        }
        return TakeFrame(frame) ? MovieRead::kDone : MovieRead::kEnd;
    }

    // Asks for the first frame again and the frames after it, and returns: the answer to the
    // rewind is looked at by the next read, behind the frames still on their way.
    bool Rewind() override {
        // At the first frame already (a player rewinds the clip it has just opened): the frames
        // on their way are the right ones.
        if (taken_ == 0 && !videoEnded_) {
            return true;
        }
        // The frames on their way belong to the old pass: their answers are read and dropped.
        taken_ = 0;
        frames_.clear();
        videoEnded_ = false;
        rewind_ = Send(kMovieRewind, kMaxSmallAnswerBytes, kRewindMs);
        if (decoder_->IsDone(rewind_) && !rewind_->ok) {
            // A decoder already gone.
            return TakeRewind();
        }
        AskAhead();
        return true;
    }

    // Starts the track without waiting for the decoder to say it has: a refusal ends the track
    // at its first read.
    bool StartAudio(int32_t rate, int32_t channels, int32_t bits) override {
        pieces_.clear();
        audioStart_.reset();
        audioEnded_ = true;
        if (!hasAudio_ || !IsMovieAudioFormat(rate, channels, bits)) {
            return false;
        }
        const AnswerRef answer =
            Send(kMovieAudio, kMaxSmallAnswerBytes, kOpenMs, {rate, channels, bits});
        if (decoder_->IsDone(answer) && !answer->ok) {
            NoteFailure(answer, "");
            return false;
        }
        audioStart_ = answer;
        audioEnded_ = false;
        sampleBytes_ = static_cast<size_t>(channels * bits / 8);
        AskPiecesAhead();
        return true;
    }

    bool ReadAudioPiece(std::vector<uint8_t> &pcm) override {
        pcm.clear();
        if (audioStart_ != nullptr) {
            decoder_->Wait(audioStart_);
            TakeAudioStart();
        }
        if (audioEnded_ || pieces_.empty()) {
            return false;
        }
        decoder_->Wait(pieces_.front());
        return TakePiece(pcm);
    }

    MovieRead TryReadAudioPiece(std::vector<uint8_t> &pcm) override {
        if (gReadsAwait.load()) {
            return ReadAudioPiece(pcm) ? MovieRead::kDone : MovieRead::kEnd;
        }
        pcm.clear();
        if (audioStart_ != nullptr) {
            if (!decoder_->IsDone(audioStart_)) {
                return MovieRead::kWaiting;
            }
            TakeAudioStart();
        }
        if (audioEnded_ || pieces_.empty()) {
            return MovieRead::kEnd;
        }
        if (!decoder_->IsDone(pieces_.front())) {
            return MovieRead::kWaiting;
        }
        return TakePiece(pcm) ? MovieRead::kDone : MovieRead::kEnd;
    }

private:
    AnswerRef Send(MovieRequest what, size_t maxBytes, int timeoutMs,
                   std::initializer_list<int64_t> more = {}) {
        MovieMessage request;
        request.PutInt(what);
        request.PutInt(id_);
        for (const int64_t value : more) {
            request.PutInt(value);
        }
        return decoder_->Ask(request, maxBytes, timeoutMs);
    }

    // Why an answer failed: the decoder's own failure when it broke, else `what` (empty: keep
    // the reason so far).
    void NoteFailure(const AnswerRef &answer, const std::string &what) {
        if (!answer->ok) {
            error_ = decoder_->Error();
        } else if (!what.empty()) {
            error_ = what;
        }
    }

    // The answer to the rewind, which has come: false when the clip would not rewind, which
    // ends it.
    bool TakeRewind() {
        const AnswerRef answer = std::move(rewind_);
        rewind_.reset();
        if (answer->ok && answer->message.GetInt(0, 1) == 1) {
            return true;
        }
        videoEnded_ = true;
        frames_.clear();
        NoteFailure(answer, "the clip would not rewind");
        return false;
    }

    // The answer to the start of the sound track, which has come: a refusal ends the track.
    void TakeAudioStart() {
        const AnswerRef answer = std::move(audioStart_);
        audioStart_.reset();
        if (!answer->ok || answer->message.GetInt(0, 1) != 1) {
            NoteFailure(answer, "");
            audioEnded_ = true;
            pieces_.clear();
        }
    }

    // Asks for the pieces of sound after those on their way, up to the window.
    void AskPiecesAhead() {
        while (!audioEnded_ && pieces_.size() < kPiecesAhead) {
            pieces_.push_back(Send(kMovieAudioPiece, kMaxPieceBytes, kPieceMs));
        }
    }

    // The oldest frame on its way, which has come; checked against the clip before use. The
    // frame's old pixels give their buffer to a later answer, and the new ones take the
    // answer's own.
    bool TakeFrame(MovieFrame &frame) {
        const AnswerRef answer = std::move(frames_.front());
        frames_.pop_front();
        ++taken_;
        decoder_->GiveBack(frame.pixels.Release());
        const MovieAnswer got = answer->ok ? ReadMovieFrame(answer->message, width_, height_, frame)
                                           : MovieAnswer::kEnd;
        decoder_->GiveBack(answer);
        if (got == MovieAnswer::kGot) {
            AskAhead();
            return true;
        }
        // The end, or the first frame that cannot be: the clip ends there.
        videoEnded_ = true;
        frames_.clear();
        NoteFailure(answer, got == MovieAnswer::kRefused
                                ? "the movie decoder sent a frame that cannot be (its size, "
                                  "time or colours)"
                                : "");
        return false;
    }

    // The oldest piece on its way, which has come.
    bool TakePiece(std::vector<uint8_t> &pcm) {
        const AnswerRef answer = std::move(pieces_.front());
        pieces_.pop_front();
        std::string why;
        const MovieAnswer got = answer->ok
                                    ? ReadMovieAudioPiece(answer->message, sampleBytes_, pcm, &why)
                                    : MovieAnswer::kEnd;
        decoder_->GiveBack(answer);
        if (got == MovieAnswer::kGot) {
            AskPiecesAhead();
            return true;
        }
        // The picture plays on, so nothing else would say why its sound stopped.
        if (got == MovieAnswer::kRefused) {
            std::fprintf(stderr, "harrowmere: the movie decoder %s; the sound track ended\n",
                         why.c_str());
        }
        NoteFailure(answer, got == MovieAnswer::kRefused ? "the movie decoder " + why : "");
        pcm.clear();
        audioEnded_ = true;
        pieces_.clear();
        return false;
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
    size_t frameCap_ = kFrameOverheadBytes;
    std::string error_;
    // The rewind asked for, until its answer is looked at (the frames after it are asked).
    AnswerRef rewind_;
    // The frames asked for, oldest first; none once the clip has ended.
    std::deque<AnswerRef> frames_;
    bool videoEnded_ = false;
    // Frames taken since the open or the last rewind.
    int64_t taken_ = 0;
    // The start of the track asked for, until its answer is looked at, and the pieces of sound
    // asked for, oldest first; none once the track has ended.
    AnswerRef audioStart_;
    std::deque<AnswerRef> pieces_;
    bool audioEnded_ = true;
    size_t sampleBytes_ = 1;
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

void SetMovieDecoderProgram(const std::string &path) {
    {
        std::lock_guard<std::mutex> lock(gLoadMutex);
        gDecoderProgram = path;
    }
    // The staying decoder is the old program: the next clip starts the new one.
    Keeper().Release();
}

void SetMovieDecoderPatience(int32_t ms) {
    gPatienceMs.store(std::max(ms, 0));
}

void SetMovieReadsAwait(bool await) {
    gReadsAwait.store(await);
}

void SetMovieDecoderLinger(int32_t ms) {
    gLingerMs.store(std::max(ms, 0));
    if (ms <= 0) {
        Keeper().Release();
    }
}

std::unique_ptr<MovieFile> MovieFile::Open(const std::string &path, std::string *error) {
    std::string ignored;
    std::string &message = error != nullptr ? *error : ignored;
    MovieMessage request;
    request.PutInt(kMovieOpen);
    request.PutString(path);
    DecoderRef decoder;
    AnswerRef answer;
    for (int attempt = 0; attempt < 2; ++attempt) {
        // The held decoder may have died since its last clip (that clip ended then): a fresh
        // one takes this one.
        decoder = AcquireDecoder();
        if (!decoder->IsLoaded()) {
            message = path + ": no movie library (" + decoder->Error() + ")";
            return nullptr;
        }
        answer = decoder->Ask(request, kMaxSmallAnswerBytes, kOpenMs);
        if (decoder->Wait(answer) || decoder->Error().find("has gone") == std::string::npos) {
            break;
        }
    }
    if (!answer->ok) {
        message = path + ": " + decoder->Error();
        return nullptr;
    }
    MovieFigures figures;
    const bool sensible = ReadMovieFigures(answer->message, figures);
    std::unique_ptr<RemoteMovie> movie;
    if (figures.opened) {
        // Made even when the figures make no sense, so that the decoder forgets the clip.
        movie = std::make_unique<RemoteMovie>(decoder, figures.id);
    }
    if (!sensible) {
        message = path + ": the movie decoder said nothing sensible";
        return nullptr;
    }
    if (!figures.opened) {
        message = figures.error;
        return nullptr;
    }
    // Its frames are asked for at the first read: a player that starts the sound first has its
    // first pieces answered before them.
    movie->SetFigures(figures);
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
