#include "framework/sound/CNoSound.h"

#include <limits>

namespace {

CSoundDevice *MakeNoSound() {
    return new CNoSound();
}

} // namespace

const CSoundDeviceClass CNoSound::kClass = {"CNoSound", &MakeNoSound};

int32_t CNoSound::GetMaxChannels(int32_t *count) {
    *count = std::numeric_limits<int32_t>::max();
    return kSoundOk;
}

// The order 0, 2, 1 is the device's own: the owners hear "done" before "ended".
int32_t CNoSound::Play(CSoundReader *reader, int32_t channel, uint32_t) {
    int32_t result = ResolveChannel(&channel);
    if (result == kSoundOk && reader == nullptr) {
        result = kSoundBadArgument;
    }
    if (result != kSoundOk) {
        // A refused play still releases the reader and its owner, as on any device.
        if (reader != nullptr) {
            Notify(reader, channel, kSoundDone);
            delete reader;
        }
        return result;
    }
    reader->AddUse();
    Notify(reader, channel, kSoundStarted);
    Notify(reader, channel, kSoundDone);
    Notify(reader, channel, kSoundEnded);
    CSoundReader::EndUseAndDelete(reader);
    return kSoundOk;
}
