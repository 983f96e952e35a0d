#pragma once
// A machine probe for tests: every fact is a field the test sets. System files are answered
// from a table of path -> text (a missing entry reads as unreadable), so the machine's own
// parsers run over fixture texts. Installed for its lifetime (ScopedSystemProbe).

#include "platform/System.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace testsupport {

class FakeSystemProbe : public platform::SystemProbe {
public:
    // Answers as Linux 6.1.0 on a 586 with no sound outputs, no movie library and no files.
    std::string kernelRelease = "6.1.0";
    // When set, the version word and record given here instead of the kernel's.
    std::optional<uint32_t> versionWord;
    std::optional<platform::OsVersion> osVersion;
    int32_t processorClass = 586;
    std::map<std::string, std::string> files;
    std::map<std::string, platform::VolumeSpace> space;
    std::string currentVolume = "/";
    std::vector<std::string> soundOutputs;
    // False: the sound library did not answer in time (soundOutputs then its last list).
    bool soundAnswered = true;
    std::string soundVersion = "2.26";
    std::string movieVersion;
    platform::ScreenInfo screen;
    // When set, the available-memory figure (and nothing else of the memory status) comes
    // from it instead of the fixture's /proc/meminfo.
    std::function<uint64_t()> availableMemory;

    uint32_t GetVersionWord() const override {
        return versionWord ? *versionWord : SystemProbe::GetVersionWord();
    }
    platform::OsVersion GetOsVersion() const override {
        return osVersion ? *osVersion : SystemProbe::GetOsVersion();
    }
    int32_t GetProcessorClass() const override { return processorClass; }
    platform::MemoryStatus GetMemoryStatus() const override {
        if (!availableMemory) {
            return SystemProbe::GetMemoryStatus();
        }
        platform::MemoryStatus status;
        status.available = availableMemory();
        return status;
    }
    std::optional<platform::VolumeSpace> GetVolumeSpace(const std::string &point) const override {
        const auto it = space.find(point);
        return it != space.end() ? std::optional(it->second) : std::nullopt;
    }
    std::string GetCurrentVolume() const override { return currentVolume; }
    platform::SoundOutputs GetSoundOutputs() const override {
        return {soundAnswered, soundOutputs};
    }
    std::string GetSoundLibraryVersion() const override { return soundVersion; }
    std::string GetMovieLibraryVersion() const override { return movieVersion; }
    platform::ScreenInfo GetScreen() const override { return screen; }

    // Answers as the consumer line: version 4.0 build 950.
    void AnswerAsWindows95() {
        versionWord = 0xC3B60004u;
        osVersion = platform::OsVersion{true, 4, 0, 0x040003B6u, 1};
    }
    // Answers as the NT line's version 4.0, build 1381.
    void AnswerAsNT4() {
        versionWord = 0x05650004u;
        osVersion = platform::OsVersion{true, 4, 0, 1381, 2};
    }
    // Answers as the 32-bit layer on the 3.1 host; `withRecord` gives its own version record.
    void AnswerAsWin32s(bool withRecord) {
        versionWord = 0x80000A03u;
        osVersion = withRecord ? platform::OsVersion{true, 1, 30, 166, 0} : platform::OsVersion{};
    }

protected:
    std::optional<std::string> ReadText(const std::string &path) const override {
        const auto it = files.find(path);
        return it != files.end() ? std::optional(it->second) : std::nullopt;
    }
    std::string KernelRelease() const override { return kernelRelease; }
};

// Installs the probe for the scope and puts the previous one back.
class ScopedSystemProbe {
public:
    explicit ScopedSystemProbe(const platform::SystemProbe &probe)
        : previous_(platform::SetSystemProbe(&probe)) {}
    ~ScopedSystemProbe() { platform::SetSystemProbe(previous_); }
    ScopedSystemProbe(const ScopedSystemProbe &) = delete;
    ScopedSystemProbe &operator=(const ScopedSystemProbe &) = delete;

private:
    const platform::SystemProbe *previous_;
};

} // namespace testsupport
