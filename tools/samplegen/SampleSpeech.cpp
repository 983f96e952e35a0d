/*
 * Turns a text into samples by running espeak-ng as a child process and working on the wave file
 * it leaves. Speak drives the steps in a fixed order: it creates two temporary files, one for the
 * sound and one for the messages, runs the program, checks its exit status, parses the wave,
 * resamples it and scales it to one peak. The steps share no state except those files, which are
 * removed when Speak returns or throws. Failures surface as std::runtime_error.
 */
#include "tools/samplegen/SampleSpeech.h"

#include "platform/WholeFile.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

// POSIX leaves it to the program to declare this; it hands the child the parent's environment.
extern char **environ;

namespace samplegen {

namespace {

constexpr const char *kProgram = "espeak-ng";
constexpr size_t kMaxWaveBytes = 64 << 20;
// Speech is brought to this peak, near the tones' level.
constexpr double kPeak = 0.7 * 32767;

// A temporary file that is removed with this object.
class TempWave {
public:
    TempWave() {
        const std::filesystem::path dir = std::filesystem::temp_directory_path();
        std::string pattern = (dir / "samplegen-speech-XXXXXX").string();
        // mkstemp creates the file and overwrites the X's in place, so the pattern must be a
        // writable string.
        const int fd = mkstemp(pattern.data());
        if (fd < 0) {
            throw std::runtime_error("no temporary file for the speech");
        }
        // Only the name is needed from here on, since the child opens the file by its path.
        close(fd);
        path_ = pattern;
    }
    ~TempWave() { unlink(path_.c_str()); }
    // A copy would unlink the same path a second time, or while the other object still needs it.
    TempWave(const TempWave &) = delete;
    TempWave &operator=(const TempWave &) = delete;
    const std::string &Path() const { return path_; }

private:
    std::string path_;
};

// Runs espeak-ng; its messages go to the file `log`. Returns the exit status, or -1 when the
// program cannot be started.
int RunEspeak(const std::vector<std::string> &args, const std::string &log) {
    // The pointers borrow the strings in args, which must stay alive and unchanged until the spawn
    // returns.
    std::vector<char *> argv;
    for (const std::string &arg : args) {
        argv.push_back(const_cast<char *>(arg.c_str()));
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    // Without O_CREAT the log must already exist, which TempWave sees to. The actions run in
    // order, so stdout is redirected before stderr is made a copy of it.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(), O_WRONLY | O_TRUNC, 0);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, kProgram, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        return -1;
    }
    int status = 0;
    // A signal can interrupt the wait, so EINTR tries again rather than leaving the child
    // unreaped.
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) {
            return -1;
        }
    }
    // A child ended by a signal has no exit status; 128 keeps that apart from both success and the
    // -1 for a failed start.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
}

// Reads a little-endian number, highest byte first: 44 AC 00 00 gives 0xAC44, 44100. The caller
// must make sure that at + size stays within bytes.
uint32_t Le(const std::string &bytes, size_t at, int size) {
    uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i) {
        value = value << 8 | static_cast<uint8_t>(bytes[at + static_cast<size_t>(i)]);
    }
    return value;
}

// The samples of a 16-bit mono PCM wave file, and its rate.
std::vector<int16_t> ReadWave(const std::string &bytes, uint32_t &rate) {
    if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0) {
        throw std::runtime_error("espeak-ng wrote no wave file");
    }
    bool format = false;
    for (size_t at = 12; at + 8 <= bytes.size();) {
        const std::string id = bytes.substr(at, 4);
        size_t size = Le(bytes, at + 4, 4);
        const size_t body = at + 8;
        size = std::min(size, bytes.size() - body); // a streamed file leaves the size open
        if (id == "fmt " && size >= 16) {
            if (Le(bytes, body, 2) != 1 || Le(bytes, body + 2, 2) != 1 ||
                Le(bytes, body + 14, 2) != 16) {
                throw std::runtime_error("espeak-ng wrote a wave that is not 16-bit mono PCM");
            }
            rate = Le(bytes, body + 4, 4);
            format = true;
        } else if (id == "data" && format) {
            std::vector<int16_t> samples(size / 2);
            for (size_t i = 0; i < samples.size(); ++i) {
                samples[i] = static_cast<int16_t>(Le(bytes, body + 2 * i, 2));
            }
            return samples;
        }
        // RIFF pads chunks to an even length: a body at 20 with size 5 puts the next header at 26.
        at = body + size + (size & 1);
    }
    throw std::runtime_error("espeak-ng wrote a wave without sound");
}

// The samples at another rate: a windowed-sinc low-pass at the lower rate's half, so that going
// down from the speech's own rate does not fold its highs into the band.
std::vector<int16_t> Resample(const std::vector<int16_t> &in, uint32_t from, uint32_t to) {
    if (from == to || in.empty()) {
        return in;
    }
    const double ratio = static_cast<double>(from) / to;
    // Going from 22050 to 11025 gives 0.5 x 0.95 = 0.475, and a reach of 34 input samples each
    // side; the 0.95 leaves room for the filter's gradual roll-off.
    const double cutoff = std::min(1.0, static_cast<double>(to) / from) * 0.95;
    constexpr int kTaps = 16;
    constexpr double kPi = 3.14159265358979323846;
    const auto count = static_cast<size_t>(std::floor(in.size() / ratio));
    std::vector<int16_t> out(count);
    for (size_t n = 0; n < count; ++n) {
        const double centre = n * ratio;
        const auto mid = static_cast<long>(std::floor(centre));
        const long reach = static_cast<long>(std::ceil(kTaps / cutoff));
        double sum = 0;
        for (long k = mid - reach + 1; k <= mid + reach; ++k) {
            // Input beyond either end counts as silence.
            if (k < 0 || k >= static_cast<long>(in.size())) {
                continue;
            }
            const double t = (k - centre) * cutoff;
            const double sinc = t == 0 ? 1.0 : std::sin(kPi * t) / (kPi * t);
            const double window = 0.5 + 0.5 * std::cos(kPi * t / kTaps);
            // The factor cutoff keeps the overall gain near one. Rounding reach up can take t past
            // kTaps, where the cosine window would rise again, so those terms are zeroed.
            sum += in[static_cast<size_t>(k)] * cutoff * sinc * (std::abs(t) < kTaps ? window : 0);
        }
        // The filter can overshoot the input's peak, and an unclamped value would wrap round in 16
        // bits.
        out[n] = static_cast<int16_t>(std::clamp(std::lround(sum), -32768L, 32767L));
    }
    return out;
}

} // namespace

std::vector<int16_t> Speak(const std::string &text, const Voice &voice, uint32_t rate) {
    const TempWave wave;
    const TempWave log;
    const int status =
        RunEspeak({kProgram, "-v", voice.name, "-s", std::to_string(voice.wordsPerMinute), "-p",
                   std::to_string(voice.pitch), "-w", wave.Path(), "--", text},
                  log.Path());
    std::string said;
    // Read before the status is checked, so that the program's own messages can go into the error.
    platform::ReadWholeFile(log.Path(), 4096, said);
    said.erase(std::remove(said.begin(), said.end(), '\n'), said.end());
    if (status == -1) {
        throw std::runtime_error(
            "espeak-ng cannot be run; scripts/deps.sh installs it (the espeak-ng package)");
    }
    if (status != 0) {
        throw std::runtime_error("espeak-ng cannot speak it in the voice \"" + voice.name + "\"" +
                                 (said.empty() ? "" : ": " + said));
    }
    std::string bytes;
    if (platform::ReadWholeFile(wave.Path(), kMaxWaveBytes, bytes) != platform::ReadStatus::ok) {
        throw std::runtime_error("espeak-ng wrote no wave file");
    }
    uint32_t own = 0;
    const std::vector<int16_t> spoken = ReadWave(bytes, own);
    std::vector<int16_t> samples = Resample(spoken, own, rate);
    int peak = 0;
    for (const int16_t s : samples) {
        peak = std::max(peak, std::abs(static_cast<int>(s)));
    }
    // This also stops empty or all-zero samples from reaching the division by peak below.
    if (peak < 64) {
        throw std::runtime_error("espeak-ng made no sound of \"" + text + "\"");
    }
    for (int16_t &s : samples) {
        // With a peak of 8000, a sample of -4000 becomes -11468; the loudest lands at 22937,
        // within 16 bits.
        s = static_cast<int16_t>(std::lround(s * kPeak / peak));
    }
    return samples;
}

} // namespace samplegen
