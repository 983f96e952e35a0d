/*
 * Has parec write a sink's monitor into a named pipe while a thread drains it, storing the
 * samples, a time mark for each read and the arrival times of loud reads. The mutex guards those
 * three stores, so the query methods may be called while recording goes on.
 */
#include "tests/support/SinkRecorder.h"

#include "tests/support/PulseDaemon.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>

namespace testsupport {

SinkRecorder::SinkRecorder(const PulseDaemon &daemon, int32_t rate, const std::string &sink)
    : rate_(rate) {
    timeline_.rate = rate;
    // The object's address keeps the pipe names of recorders alive at the same time in one daemon
    // folder apart.
    fifo_ = daemon.Folder().File("monitor-" + std::to_string(reinterpret_cast<uintptr_t>(this)));
    ::mkfifo(fifo_.c_str(), 0600);
    // Opened before parec, so that its open of the pipe for writing finds a reader.
    fd_ = ::open(fifo_.c_str(), O_RDONLY | O_NONBLOCK);
    parec_ = std::make_unique<ChildProcess>(
        "parec",
        std::vector<std::string>{
            "--device=" + (sink.empty() ? std::string(PulseDaemon::kSink) : sink) + ".monitor",
            "--raw", "--format=s16le", "--channels=1", "--rate=" + std::to_string(rate),
            "--latency-msec=2"},
        std::vector<std::string>{"PULSE_SERVER=" + daemon.Server()}, fifo_,
        daemon.Folder().File("parec.err"));
    // Started last, because Read uses fd_ and rate_ without a lock.
    reader_ = std::thread([this] { Read(); });
}

SinkRecorder::~SinkRecorder() {
    // The thread has to end before fd_ is closed, since it polls and reads that descriptor; its
    // poll waits 20 ms at most, so the join is short.
    quit_.store(true);
    reader_.join();
    parec_->Kill();
    if (fd_ >= 0) {
        ::close(fd_);
    }
    ::unlink(fifo_.c_str());
}

std::optional<SinkRecorder::Clock::time_point>
SinkRecorder::FirstSoundAfter(Clock::time_point since) const {
    std::lock_guard<std::mutex> lock(mutex_);
    // Times are appended as reads arrive, so the first match is also the earliest.
    for (const Clock::time_point at : loud_) {
        if (at >= since) {
            return at;
        }
    }
    return std::nullopt;
}

std::vector<int16_t> SinkRecorder::Heard() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return heard_;
}

HeardTimeline SinkRecorder::Timeline() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return timeline_;
}

void SinkRecorder::Read() {
    // A sample may be split across reads: an odd byte waits for its partner.
    std::vector<uint8_t> bytes;
    while (!quit_.load() && fd_ >= 0) {
        pollfd wait{fd_, POLLIN, 0};
        if (::poll(&wait, 1, 20) <= 0) {
            continue;
        }
        uint8_t buffer[8192];
        const ssize_t got = ::read(fd_, buffer, sizeof buffer);
        const Clock::time_point at = Clock::now();
        // Once parec has closed its end, poll returns at once; the pause below keeps the loop from
        // spinning.
        if (got <= 0) {
            // No writer yet, or parec ended.
            ::usleep(1000);
            continue;
        }
        bytes.insert(bytes.end(), buffer, buffer + got);
        const size_t samples = bytes.size() / 2;
        bool loud = false;
        std::lock_guard<std::mutex> lock(mutex_);
        // Marks the first new sample, so it must come before the loop makes heard_ grow: 480
        // samples at a rate of 48000 put the mark 10 ms before the arrival.
        timeline_.marks.emplace_back(
            at - std::chrono::duration_cast<Clock::duration>(
                     std::chrono::duration<double>(static_cast<double>(samples) / rate_)),
            heard_.size());
        for (size_t i = 0; i < samples; ++i) {
            // Low byte first: 0x18 0xFC gives 0xFC18, which is -1000 and, with kLoud at 1000, just
            // not loud.
            const int16_t sample = static_cast<int16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
            heard_.push_back(sample);
            loud = loud || std::abs(sample) > kLoud;
        }
        bytes.erase(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(samples * 2));
        pieces_.fetch_add(1);
        if (loud) {
            loud_.push_back(at);
        }
    }
}

} // namespace testsupport
