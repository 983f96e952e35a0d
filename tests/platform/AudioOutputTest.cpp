// The sound output over SDL's dummy driver, whose audio thread pulls a block in a block's time as a
// card would: a paused output sleeps (its callback stops and its audio thread no longer wakes),
// and a start pulls again at once; the library stays started across both. After the hold the
// output lets its card go; over SDL's disk driver writing into a pipe the test holds up, a start
// made while the card is being let go or taken again returns at once and is heard whole, as does a
// close; a start whose card does not come is dropped, and the program's end does not wait long for
// a card being let go.

#include "platform/Audio.h"
#include "tests/support/TempDir.h"
#include "tests/support/WaitUntil.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

struct Pulls {
    std::atomic<int32_t> count{0};
    // Set by the test once SetPaused(true) has returned: any pull after it is a fault.
    std::atomic<bool> asleep{false};
    std::atomic<bool> pulledAsleep{false};
};

void Count(void *user, uint8_t *out, int32_t bytes) {
    auto *pulls = static_cast<Pulls *>(user);
    for (int32_t i = 0; i < bytes; ++i) {
        out[i] = 0;
    }
    if (pulls->asleep.load()) {
        pulls->pulledAsleep.store(true);
    }
    pulls->count.fetch_add(1);
}

// The output's threads, found by name (SDL's playback threads "SDLAudioP...", or the output's
// keeper), since a sanitizer's runtime may start threads of its own at any time: how many there
// are, and how often they have been woken (the voluntary context switches of each: a thread that
// slept and was woken).
struct AudioThreads {
    size_t count = 0;
    int64_t wakes = 0;
};

AudioThreads ReadAudioThreads(const std::string &prefix = "SDLAudioP") {
    AudioThreads threads;
    for (const auto &entry : std::filesystem::directory_iterator("/proc/self/task")) {
        std::ifstream comm(entry.path() / "comm");
        std::string name;
        if (!std::getline(comm, name) || name.rfind(prefix, 0) != 0) {
            continue;
        }
        ++threads.count;
        std::ifstream status(entry.path() / "status");
        for (std::string line; std::getline(status, line);) {
            if (line.rfind("voluntary_ctxt_switches:", 0) == 0) {
                threads.wakes += std::stoll(line.substr(line.find(':') + 1));
            }
        }
    }
    return threads;
}

// How many of SDL's playback threads there are once the cards that earlier outputs let go are let
// go (their threads end by themselves, after the close returned).
size_t SettledAudioThreads() {
    EXPECT_TRUE(platform::AwaitAudioBackgroundWork(10000));
    return ReadAudioThreads().count;
}

// Whether an output opened with no hold has taken its card (on its keeper thread) and let it go
// whole: the keeper sleeps, and the card's audio thread is gone.
bool LetGoWhole(const platform::AudioOutput &output, size_t threadsBefore);

// Whether the threads go a fifth of a second (some seventeen blocks) without waking.
bool AudioThreadsSleep(const std::string &prefix = "SDLAudioP") {
    return testsupport::WaitUntil([&] {
        const int64_t before = ReadAudioThreads(prefix).wakes;
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        return ReadAudioThreads(prefix).wakes == before;
    });
}

bool LetGoWhole(const platform::AudioOutput &output, size_t threadsBefore) {
    return AudioThreadsSleep("AudioKeeper") && platform::AwaitAudioBackgroundWork(10000) &&
           testsupport::WaitUntil(
               [&] { return !output.HoldsCard() && ReadAudioThreads().count == threadsBefore; });
}

// Whether one of SDL's playback threads waits in a write to a full pipe (the kernel names where a
// sleeping thread waits).
bool AnAudioThreadWaitsOnThePipe() {
    for (const auto &entry : std::filesystem::directory_iterator("/proc/self/task")) {
        std::ifstream comm(entry.path() / "comm");
        std::string name;
        std::ifstream wchan(entry.path() / "wchan");
        std::string where;
        if (std::getline(comm, name) && name.rfind("SDLAudioP", 0) == 0 &&
            std::getline(wchan, where) && where.find("pipe_write") != std::string::npos) {
            return true;
        }
    }
    return false;
}

// The hold time set for one test, put back after.
class HoldScope {
public:
    explicit HoldScope(int32_t ms) : keep_(platform::GetAudioHoldMs()) {
        platform::SetAudioHoldMs(ms);
    }
    ~HoldScope() { platform::SetAudioHoldMs(keep_); }

private:
    int32_t keep_;
};

// Long enough that no test here sees the card let go unless it asks.
constexpr int32_t kHoldForever = 3600 * 1000;

constexpr platform::AudioFormat kFormat{22050, 1, 16, 256};

TEST(AudioOutputTest, APausedOutputSleepsAndAStartPullsAgain) {
    HoldScope hold(kHoldForever);
    Pulls pulls;
    auto output = platform::MakeAudioOutput();
    const size_t threadsBefore = SettledAudioThreads();
    if (!output->Open(kFormat, &Count, &pulls)) {
        GTEST_SKIP() << "no audio output in this build";
    }
    ASSERT_TRUE(testsupport::WaitUntil([&] { return output->HoldsCard(); }));
    const int32_t startsBefore = platform::CountAudioLibraryStarts();
    EXPECT_TRUE(AudioThreadsSleep()) << "opened, not started: nothing wakes";
    ASSERT_TRUE(output->SetPaused(false));
    EXPECT_TRUE(testsupport::WaitUntil([&] { return pulls.count.load() >= 2; }));
    EXPECT_GT(ReadAudioThreads().count, threadsBefore) << "the audio thread runs";

    ASSERT_TRUE(output->SetPaused(true));
    pulls.asleep.store(true);
    EXPECT_TRUE(output->IsOpen());
    EXPECT_TRUE(AudioThreadsSleep()) << "the audio thread no longer wakes";
    EXPECT_FALSE(pulls.pulledAsleep.load());

    // Started again and again just as it goes to sleep: each start pulls.
    for (int round = 0; round < 20; ++round) {
        pulls.asleep.store(false);
        const int32_t before = pulls.count.load();
        ASSERT_TRUE(output->SetPaused(true));
        ASSERT_TRUE(output->SetPaused(false));
        EXPECT_TRUE(testsupport::WaitUntil([&] { return pulls.count.load() > before; }));
        ASSERT_TRUE(output->SetPaused(true));
        pulls.asleep.store(true);
    }
    EXPECT_TRUE(AudioThreadsSleep());
    EXPECT_FALSE(pulls.pulledAsleep.load());
    pulls.asleep.store(false);
    // Paused and started twice in a row, then closed while asleep.
    EXPECT_TRUE(output->SetPaused(false));
    EXPECT_TRUE(output->SetPaused(false));
    EXPECT_TRUE(output->SetPaused(true));
    EXPECT_TRUE(output->SetPaused(true));
    output->Close();
    EXPECT_FALSE(output->IsOpen());
    EXPECT_FALSE(output->SetPaused(false)) << "a closed output does not start";
    EXPECT_TRUE(platform::AwaitAudioBackgroundWork(10000));
    EXPECT_EQ(platform::CountAudioLibraryStarts(), startsBefore) << "no start searched again";
    EXPECT_EQ(ReadAudioThreads().count, threadsBefore);
}

// Listing the outputs and the capture's look for a device call into SDL while an output sleeps
// with its audio thread waiting in the callback: neither waits on it, and it sleeps again after.
TEST(AudioOutputTest, CallsIntoTheLibraryGoOnBesideASleepingOutput) {
    HoldScope hold(kHoldForever);
    Pulls pulls;
    auto output = platform::MakeAudioOutput();
    if (!output->Open(kFormat, &Count, &pulls)) {
        GTEST_SKIP() << "no audio output in this build";
    }
    ASSERT_TRUE(output->SetPaused(false));
    EXPECT_TRUE(testsupport::WaitUntil([&] { return pulls.count.load() >= 1; }));
    ASSERT_TRUE(output->SetPaused(true));
    pulls.asleep.store(true);
    EXPECT_FALSE(platform::ListAudioOutputs().empty());
    platform::MakeAudioCapture()->HasDevice();
    EXPECT_TRUE(AudioThreadsSleep());
    EXPECT_FALSE(pulls.pulledAsleep.load());
    output->Close();
}

// After the hold a resting output lets its card go: its audio thread ends, and nothing of it
// wakes any more; a start takes the card again and pulls, and the library is not searched anew.
TEST(AudioOutputTest, AfterTheHoldTheCardIsLetGoAndAStartTakesItAgain) {
    HoldScope hold(0);
    Pulls pulls;
    auto output = platform::MakeAudioOutput();
    const size_t threadsBefore = SettledAudioThreads();
    if (!output->Open(kFormat, &Count, &pulls)) {
        GTEST_SKIP() << "no audio output in this build";
    }
    // Read once the keeper has taken the card and let it go the first time.
    int32_t startsBefore = 0;
    for (int round = 0; round < 5; ++round) {
        SCOPED_TRACE(round);
        EXPECT_TRUE(testsupport::WaitUntil([&] {
            return !output->HoldsCard() && ReadAudioThreads().count == threadsBefore;
        })) << "the card is let go";
        EXPECT_TRUE(output->IsOpen());
        EXPECT_TRUE(AudioThreadsSleep("AudioKeeper")) << "the keeper sleeps";
        if (round == 0) {
            startsBefore = platform::CountAudioLibraryStarts();
        }
        const int32_t before = pulls.count.load();
        ASSERT_TRUE(output->SetPaused(false));
        EXPECT_TRUE(testsupport::WaitUntil([&] { return pulls.count.load() > before + 1; }));
        EXPECT_TRUE(output->HoldsCard()) << "started, the output keeps its card";
        ASSERT_TRUE(output->SetPaused(true));
    }
    output->Close();
    EXPECT_FALSE(output->HoldsCard());
    EXPECT_TRUE(platform::AwaitAudioBackgroundWork(10000));
    EXPECT_EQ(platform::CountAudioLibraryStarts(), startsBefore) << "no start searched again";
    EXPECT_EQ(ReadAudioThreads().count, threadsBefore);
}

// A sound: from the start the test arms it, samples 1, 2, 3 ... (as 16-bit words), block after
// block; silence before.
struct Ramp {
    std::atomic<bool> armed{false};
    int16_t next = 1;
};

void PullRamp(void *user, uint8_t *out, int32_t bytes) {
    auto *ramp = static_cast<Ramp *>(user);
    auto *samples = reinterpret_cast<int16_t *>(out);
    for (int32_t i = 0; i < bytes / 2; ++i) {
        samples[i] = ramp->armed.load() ? ramp->next++ : 0;
        if (ramp->next > 30000) {
            ramp->next = 1;
        }
    }
}

// Whether `heard` (16-bit samples as the disk driver writes them) holds the ramp's first `count`
// samples in a row, silence between them aside (a device that closes beside the one that plays
// writes its last silence into the same pipe): none of the sound lost, none repeated.
bool HeardRamp(const std::string &heard, int32_t count) {
    std::vector<int16_t> sound;
    for (size_t i = 0; i + 1 < heard.size(); i += 2) {
        int16_t sample = 0;
        std::memcpy(&sample, heard.data() + i, 2);
        if (sample != 0) {
            sound.push_back(sample);
        }
    }
    const auto first = std::find(sound.begin(), sound.end(), int16_t{1});
    if (sound.end() - first < count) {
        return false;
    }
    for (int32_t i = 0; i < count; ++i) {
        if (first[i] != static_cast<int16_t>(i + 1)) {
            return false;
        }
    }
    return true;
}

// SDL's disk driver writing into a pipe that the test reads on a thread of its own. The test can
// stop reading (the pipe fills and the driver's audio thread, and so SDL's close, wait) and can
// close its end (the driver's open of the pipe then waits for a reader).
class PipeSink {
public:
    explicit PipeSink(const std::string &path) : path_(path) {
        // A write to the pipe after the reader left must fail, not end the test program.
        signal(SIGPIPE, SIG_IGN);
        EXPECT_EQ(mkfifo(path.c_str(), 0600), 0);
        Attach();
        reader_ = std::thread([this] { Read(); });
    }
    // Lets a driver that waits on the pipe go: a write fails, an open finds a reader.
    ~PipeSink() {
        quit_.store(true);
        reader_.join();
        Detach();
        Attach();
        Detach();
    }
    PipeSink(const PipeSink &) = delete;
    PipeSink &operator=(const PipeSink &) = delete;

    void Attach() {
        std::lock_guard<std::mutex> lock(mutex_);
        fd_ = open(path_.c_str(), O_RDONLY | O_NONBLOCK);
        EXPECT_GE(fd_, 0);
        // The smallest pipe: a few blocks fill it.
        fcntl(fd_, F_SETPIPE_SZ, 4096);
    }
    void Detach() {
        std::lock_guard<std::mutex> lock(mutex_);
        if (fd_ >= 0) {
            close(fd_);
            fd_ = -1;
        }
    }
    void SetReading(bool reading) { reading_.store(reading); }
    std::string Heard() {
        std::lock_guard<std::mutex> lock(mutex_);
        return heard_;
    }

private:
    void Read() {
        std::vector<char> buffer(4096);
        while (!quit_.load()) {
            if (reading_.load()) {
                std::lock_guard<std::mutex> lock(mutex_);
                if (fd_ >= 0) {
                    const ssize_t got = read(fd_, buffer.data(), buffer.size());
                    if (got > 0) {
                        heard_.append(buffer.data(), static_cast<size_t>(got));
                        continue;
                    }
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    std::string path_;
    std::mutex mutex_;
    int fd_ = -1;
    std::string heard_;
    std::atomic<bool> reading_{true};
    std::atomic<bool> quit_{false};
    std::thread reader_;
};

// The disk driver, paced as a card, writing to `file`; the dummy driver put back after.
class DiskDriverScope {
public:
    // Once the cards of earlier tests are let go: the library they hold would keep its driver.
    explicit DiskDriverScope(const std::string &file) {
        EXPECT_TRUE(platform::AwaitAudioBackgroundWork(10000));
        const char *driver = std::getenv("SDL_AUDIODRIVER");
        keep_ = driver != nullptr ? driver : "";
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
        unsetenv("SDL_DISKAUDIODELAY");
    }
    // Once the test's cards are let go, so that the library ends with them and the next output
    // starts it with the dummy driver again.
    ~DiskDriverScope() {
        EXPECT_TRUE(platform::AwaitAudioBackgroundWork(10000));
        setenv("SDL_AUDIODRIVER", keep_.c_str(), 1);
    }

private:
    std::string keep_;
};

// Runs `start` (calls that start the output) on a thread of its own, as the game's user-interface
// thread would, while the test holds up the card's close or open; then lets it go on (`free`).
// True when the calls came back while it was still held up (`heldUp`): they never wait for it.
bool StartsReturnWhileHeldUp(const std::function<void()> &start,
                             const std::function<bool()> &heldUp,
                             const std::function<void()> &free) {
    std::atomic<bool> returned{false};
    std::thread ui([&] {
        start();
        returned.store(true);
    });
    const bool inTime = testsupport::WaitUntil([&] { return returned.load(); });
    const bool notReady = heldUp();
    free();
    ui.join();
    return inTime && notReady;
}

constexpr int32_t kRampSamples = 3000;

// A start made while the card is being let go: SDL's close cannot end (the driver's audio thread
// waits in a write to the full pipe that nobody reads), yet the start returns at once, and once
// the pipe is read again the sound is heard from its first sample on the device taken again
// (beside the closing one, or after it).
TEST(AudioOutputReleaseTest, AStartDuringTheReleaseReturnsAtOnceAndIsHeardWhole) {
    testsupport::TempDir dir;
    DiskDriverScope driver(dir.File("heard"));
    HoldScope hold(kHoldForever);
    Ramp ramp;
    // Made before the sink, so that the sink goes first and lets a waiting driver go.
    auto output = platform::MakeAudioOutput();
    PipeSink sink(dir.File("heard"));
    ASSERT_TRUE(output->Open(kFormat, &PullRamp, &ramp));
    ASSERT_TRUE(output->SetPaused(false));
    sink.SetReading(false);
    ASSERT_TRUE(testsupport::WaitUntil(AnAudioThreadWaitsOnThePipe));
    platform::SetAudioHoldMs(0);
    ASSERT_TRUE(output->SetPaused(true));
    ASSERT_TRUE(testsupport::WaitUntil([&] { return !output->HoldsCard(); }));
    ramp.armed.store(true);
    // Nor does another call into the library wait for the close: the start-up's hold on it
    // (taken and given back on workers, which free what the library keeps per thread).
    EXPECT_TRUE(StartsReturnWhileHeldUp(
        [&] {
            output->SetPaused(false);
            platform::BeginAudioStartup();
            platform::EndAudioStartup();
        },
        AnAudioThreadWaitsOnThePipe, [&] { sink.SetReading(true); }));
    EXPECT_TRUE(testsupport::WaitUntil([&] { return HeardRamp(sink.Heard(), kRampSamples); }));
    output->Close();
}

// A start made while the card is being taken again: the driver's open waits for a reader of
// the pipe. The start, paused and started again meanwhile, returns at once, and once the pipe
// has its reader the sound is heard from its first sample.
TEST(AudioOutputReleaseTest, AStartDuringTheReopenReturnsAtOnceAndIsHeardWhole) {
    testsupport::TempDir dir;
    DiskDriverScope driver(dir.File("heard"));
    HoldScope hold(0);
    Ramp ramp;
    auto output = platform::MakeAudioOutput();
    PipeSink sink(dir.File("heard"));
    const size_t threadsBefore = SettledAudioThreads();
    ASSERT_TRUE(output->Open(kFormat, &PullRamp, &ramp));
    ASSERT_TRUE(LetGoWhole(*output, threadsBefore));
    sink.Detach();
    ramp.armed.store(true);
    EXPECT_TRUE(StartsReturnWhileHeldUp(
        [&] {
            output->SetPaused(false);
            output->SetPaused(true);
            output->SetPaused(false);
        },
        [&] { return !output->HoldsCard(); }, [&] { sink.Attach(); }));
    EXPECT_TRUE(testsupport::WaitUntil([&] { return HeardRamp(sink.Heard(), kRampSamples); }));
    output->Close();
}

// A close made while the card's audio thread is held up (it waits in a write to the full pipe,
// as SDL's PulseAudio thread waits for a server that stopped answering) returns at once, and so
// does an open after it; the sound started on the new opening is heard whole once the pipe is read
// again, and the card being let go is then let go for good.
TEST(AudioOutputReleaseTest, ACloseHeldUpByTheCardReturnsAtOnceAndSoDoesTheNextOpen) {
    testsupport::TempDir dir;
    DiskDriverScope driver(dir.File("heard"));
    HoldScope hold(kHoldForever);
    Ramp ramp;
    auto output = platform::MakeAudioOutput();
    PipeSink sink(dir.File("heard"));
    ASSERT_TRUE(output->Open(kFormat, &PullRamp, &ramp));
    ASSERT_TRUE(output->SetPaused(false));
    sink.SetReading(false);
    ASSERT_TRUE(testsupport::WaitUntil(AnAudioThreadWaitsOnThePipe));
    ramp.armed.store(true);
    EXPECT_TRUE(StartsReturnWhileHeldUp(
        [&] {
            output->Close();
            EXPECT_FALSE(output->IsOpen());
            EXPECT_TRUE(output->Open(kFormat, &PullRamp, &ramp));
            output->SetPaused(false);
        },
        [] { return AnAudioThreadWaitsOnThePipe() && !platform::AwaitAudioBackgroundWork(0); },
        [&] { sink.SetReading(true); }));
    EXPECT_TRUE(testsupport::WaitUntil([&] { return HeardRamp(sink.Heard(), kRampSamples); }));
    EXPECT_TRUE(platform::AwaitAudioBackgroundWork(10000)) << "the first card is let go";
    output->Close();
    EXPECT_TRUE(platform::AwaitAudioBackgroundWork(10000));
}

// A start while the card cannot be taken (the driver's open waits for a reader of the pipe, as
// SDL's waits for a PulseAudio server that stopped answering) is dropped after about a second:
// the output says so, goes back to rest, and once the card comes the sound is not heard late on
// it; the card is let go after the hold like any other, and the next start is heard whole.
TEST(AudioOutputReleaseTest, AStartWhoseCardDoesNotComeIsDroppedAndTheOutputRests) {
    testsupport::TempDir dir;
    DiskDriverScope driver(dir.File("heard"));
    HoldScope hold(0);
    Ramp ramp;
    auto output = platform::MakeAudioOutput();
    PipeSink sink(dir.File("heard"));
    const size_t threadsBefore = SettledAudioThreads();
    ASSERT_TRUE(output->Open(kFormat, &PullRamp, &ramp));
    ASSERT_TRUE(LetGoWhole(*output, threadsBefore));
    sink.Detach();
    ramp.armed.store(true);
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(output->SetPaused(false));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    // A look well inside the wait finds the start still waiting; a busy machine may wake this
    // thread only after the drop, and then there is nothing early to judge.
    const bool dropped = output->TakeDroppedStart();
    if (std::chrono::steady_clock::now() - start < std::chrono::milliseconds(800)) {
        EXPECT_FALSE(dropped) << "a start waits a while for its card";
    }
    EXPECT_TRUE(dropped || testsupport::WaitUntil([&] { return output->TakeDroppedStart(); }));
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(900));
    EXPECT_FALSE(output->TakeDroppedStart()) << "told once";

    sink.Attach();
    EXPECT_TRUE(LetGoWhole(*output, threadsBefore)) << "the card that came late is let go again";
    EXPECT_FALSE(HeardRamp(sink.Heard(), 1)) << "the dropped sound is not heard late";

    ramp.next = 1;
    ASSERT_TRUE(output->SetPaused(false));
    EXPECT_TRUE(testsupport::WaitUntil([&] { return HeardRamp(sink.Heard(), kRampSamples); }));
    EXPECT_FALSE(output->TakeDroppedStart());
    output->Close();
}

// On a driver that takes one device at a time (SDL's dummy driver), an output opened right after
// another's close takes its card once that close is done: its take is never refused (a refused
// take drops the start, and the retry waits seconds). How long a reopen takes is measured by
// SoundStallBench's BM_ReopenAfterClose. (Unmended, about one reopen in fifteen was refused.)
TEST(AudioOutputTest, AnOutputOpenedRightAfterAClosePullsWithoutTheRetry) {
    struct First {
        std::atomic<bool> pulled{false};
    };
    const auto pull = [](void *user, uint8_t *out, int32_t bytes) {
        static_cast<First *>(user)->pulled.store(true);
        std::memset(out, 0, static_cast<size_t>(bytes));
    };
    First firsts[2];
    std::unique_ptr<platform::AudioOutput> outputs[2] = {platform::MakeAudioOutput(),
                                                         platform::MakeAudioOutput()};
    if (!outputs[0]->Open({22050, 1, 16, 1024}, pull, &firsts[0])) {
        GTEST_SKIP() << "no audio output";
    }
    ASSERT_TRUE(outputs[0]->SetPaused(false));
    ASSERT_TRUE(testsupport::WaitUntil([&] { return firsts[0].pulled.load(); }));
    for (int i = 1; i <= 20; ++i) {
        platform::AudioOutput &closing = *outputs[(i - 1) % 2];
        platform::AudioOutput &opening = *outputs[i % 2];
        First &first = firsts[i % 2];
        closing.SetPaused(true);
        closing.Close();
        first.pulled.store(false);
        ASSERT_TRUE(opening.Open({22050, 1, 16, 1024}, pull, &first));
        ASSERT_TRUE(opening.SetPaused(false));
        ASSERT_TRUE(testsupport::WaitUntil([&] { return first.pulled.load(); }))
            << "reopen " << i << " never pulled";
        EXPECT_FALSE(opening.TakeDroppedStart()) << "reopen " << i << " was refused its card";
    }
    outputs[0]->Close();
    outputs[1]->Close();
    EXPECT_TRUE(platform::AwaitAudioBackgroundWork(10000));
}

// The program's end waits about a second for a card that is still being let go, then ends with its
// own status, without it. Run in a process of its own, whose close is held up for good (nobody
// ever reads the pipe again).
TEST(AudioOutputReleaseDeathTest, TheProgramEndsWithItsStatusThoughACloseIsHeldUp) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    testsupport::TempDir dir;
    const std::string heard = dir.File("heard");
    EXPECT_EXIT(
        {
            // A program that waited for the close would be ended by the alarm instead.
            alarm(30);
            DiskDriverScope driver(heard);
            Ramp ramp;
            auto output = platform::MakeAudioOutput();
            PipeSink sink(heard);
            if (!output->Open(kFormat, &PullRamp, &ramp) || !output->SetPaused(false)) {
                std::exit(2);
            }
            sink.SetReading(false);
            if (!testsupport::WaitUntil(AnAudioThreadWaitsOnThePipe)) {
                std::exit(4);
            }
            output->Close();
            std::exit(platform::AwaitAudioBackgroundWork(100) ? 5 : 3);
        },
        testing::ExitedWithCode(3), "");
}

// A take refused while a device of the same output is still being let go (its audio thread waits
// in a write to the full pipe, so SDL's close waits with it), the output closed meanwhile: the
// library is let go only once that close is done, never beside it (its end would close the
// device a second time, both would wait for its thread, and every later call into the library
// with them). Once the pipe is read again, an output opened after it pulls. In a process of its
// own: the refusal's back-off is the process's, and a library that hangs hangs only there.
TEST(AudioOutputReleaseDeathTest, ATakeRefusedWhileACloseWaitsLeavesTheLibraryUsable) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    testsupport::TempDir dir;
    const std::string heard = dir.File("heard");
    EXPECT_EXIT(
        {
            alarm(120);
            DiskDriverScope driver(heard);
            HoldScope hold(kHoldForever);
            Pulls pulls;
            auto output = platform::MakeAudioOutput();
            PipeSink sink(heard);
            if (!output->Open(kFormat, &Count, &pulls) || !output->SetPaused(false)) {
                std::exit(2);
            }
            sink.SetReading(false);
            if (!testsupport::WaitUntil(AnAudioThreadWaitsOnThePipe)) {
                std::exit(3);
            }
            // At rest the card is let go at once; its close waits with the audio thread.
            platform::SetAudioHoldMs(0);
            output->SetPaused(true);
            if (!testsupport::WaitUntil([&] { return !output->HoldsCard(); })) {
                std::exit(4);
            }
            // The next device cannot be opened: the start's take waits for the close, the
            // start is dropped meanwhile, and the close of the output ends the take refused.
            setenv("SDL_DISKAUDIOFILE", dir.File("no-such-folder/heard").c_str(), 1);
            output->SetPaused(false);
            if (!testsupport::WaitUntil([&] { return output->TakeDroppedStart(); })) {
                std::exit(5);
            }
            output->Close();
            // The keeper's turn at the library, while the close still waits.
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            sink.SetReading(true);

            setenv("SDL_DISKAUDIOFILE", dir.File("later").c_str(), 1);
            Pulls later;
            auto next = platform::MakeAudioOutput();
            if (!next->Open(kFormat, &Count, &later)) {
                std::exit(6);
            }
            // Started again until the refusal's back-off lets it take the card.
            const bool pulled = testsupport::WaitUntil(
                [&] {
                    next->TakeDroppedStart();
                    next->SetPaused(false);
                    std::this_thread::sleep_for(std::chrono::milliseconds(20));
                    return later.count.load() > 2;
                },
                60.0);
            if (!pulled) {
                std::exit(7);
            }
            next->Close();
            std::exit(platform::AwaitAudioBackgroundWork(20000) ? 0 : 8);
        },
        testing::ExitedWithCode(0), "");
}

} // namespace
