#pragma once
// A device that holds each play until the test ends it, wave images, and a sound handle that
// counts its deletions: what the channel and resource sound tests drive.

#include "framework/core/FourCharCode.h"
#include "framework/sound/CSoundDevice.h"
#include "framework/sound/XSound.h"
#include "tests/support/ByteWriter.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace channeltest {

// Plays stay on their channel until Finish (or a stop) sends "ended" and "done".
class HoldingDevice : public CSoundDevice {
public:
    struct PlayRecord {
        int32_t channel;
        uint32_t flags;
    };

    int32_t GetMaxChannels(int32_t *count) override {
        *count = 8;
        return kSoundOk;
    }
    int32_t SetDeviceChannels(int32_t) override { return kSoundOk; }
    int32_t PlayMemory(CSoundReader *reader, int32_t channel, uint32_t flags) override {
        if (refuse) {
            return kSoundFailed;
        }
        Finish(channel);
        reader->AddUse();
        playing[channel] = reader;
        plays.push_back({channel, flags});
        Notify(reader, channel, kSoundStarted);
        return kSoundOk;
    }
    int32_t Stop(int32_t channel) override {
        int32_t first = 0;
        int32_t last = 0;
        if (CheckChannel(&channel, kAllChannels) != kSoundOk) {
            return kSoundBadArgument;
        }
        ChannelRange(channel, &first, &last);
        for (int32_t c = first; c <= last; ++c) {
            Finish(c);
        }
        return kSoundOk;
    }
    int32_t GetChannelStatus(int32_t channel) override { return playing.count(channel); }
    int32_t SetVolume(int32_t channel, int32_t volume) override {
        volumes[channel] = volume;
        return kSoundOk;
    }
    int32_t SetPan(int32_t channel, int32_t pan) override {
        pans[channel] = pan;
        return kSoundOk;
    }
    // Ends the channel's play as the device does at the end of a sound.
    void Finish(int32_t channel) {
        auto found = playing.find(channel);
        if (found == playing.end()) {
            return;
        }
        CSoundReader *reader = found->second;
        playing.erase(found);
        Notify(reader, channel, kSoundEnded);
        Notify(reader, channel, kSoundDone);
        CSoundReader::EndUseAndDelete(reader);
    }

    std::map<int32_t, CSoundReader *> playing;
    std::vector<PlayRecord> plays;
    std::map<int32_t, int32_t> volumes;
    std::map<int32_t, int32_t> pans;
    bool refuse = false;
};

// A sound handle that counts how often handles of its kind are deleted.
class CountedSound : public XSound {
public:
    explicit CountedSound(int32_t id) : XSound(id) {}
    ~CountedSound() override { ++deleted; }
    static inline int deleted = 0;
};

using testsupport::Put16;
using testsupport::Put32;
inline std::string Chunk(const std::string &id, const std::string &body) {
    std::string out = id;
    Put32(out, static_cast<uint32_t>(body.size()));
    out += body;
    if (body.size() % 2 != 0) {
        out += '\0';
    }
    return out;
}
inline std::string FormatBody(uint16_t channels, uint32_t rate, uint16_t bits) {
    std::string body;
    const uint16_t align = static_cast<uint16_t>(channels * ((bits + 7) / 8));
    Put16(body, 1);
    Put16(body, channels);
    Put32(body, rate);
    Put32(body, rate * align);
    Put16(body, align);
    Put16(body, bits);
    return body;
}
// A PCM wave of `dataBytes` bytes of silence-ish data, with `before` chunks ahead of 'fmt '.
inline std::string Wave(uint16_t channels, uint32_t rate, uint16_t bits, size_t dataBytes,
                        const std::string &before = "") {
    const std::string body = "WAVE" + before + Chunk("fmt ", FormatBody(channels, rate, bits)) +
                             Chunk("data", std::string(dataBytes, '\x40'));
    return Chunk("RIFF", body);
}

} // namespace channeltest
