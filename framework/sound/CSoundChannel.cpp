/*
 * Ties channel objects to the current sound device through one process-wide array of pointers.
 * Requests go out with the object's index, and the device is looked up again at each call, so a
 * channel outlives a device change without holding a stale pointer. Events come back through
 * ChannelNotify, which finds the object by the same index and calls its virtual OnReaderEvent.
 * SetSoundChannelCount has to run before the first channel is made, because the constructor only
 * fills entries that already exist.
 */
#include "framework/sound/CSoundChannel.h"

#include "framework/sound/SoundVolume.h"
#include "framework/sound/XSound.h"
#include "platform/Exceptions.h"

#include <string>
#include <vector>

namespace {

// Main-thread plain global, emptied as the channels go.
std::vector<CSoundChannel *> gChannels;

} // namespace

CSoundChannel::CSoundChannel() {
    if (GetCurrentSoundDevice() == nullptr) {
        throw CUserException("There is no sound device to make a channel on.");
    }
    // The search runs downwards: with four free entries the first channel gets index 3 and the
    // next gets 2.
    for (int32_t i = static_cast<int32_t>(gChannels.size()) - 1; i >= 0; --i) {
        if (gChannels[static_cast<size_t>(i)] == nullptr) {
            gChannels[static_cast<size_t>(i)] = this;
            index_ = i;
            return;
        }
    }
    throw CUserException("Every sound channel is taken.");
}

CSoundChannel::~CSoundChannel() {
    ReleaseChannelSlot(index_);
}

int32_t CSoundChannel::GetStatus() {
    CSoundDevice *device = GetCurrentSoundDevice();
    return device != nullptr ? device->GetChannelStatus(index_) : 0;
}

void CSoundChannel::OnReaderEvent(CSoundReader *, int32_t) {}

// Levels 80 and 30 give volume 80, and the pan carries the balance. The levels are stored first,
// so the getters answer them even without a device or when the device refuses the change.
void CSoundChannel::SetLevels(int32_t left, int32_t right) {
    left_ = left;
    right_ = right;
    if (CSoundDevice *device = GetCurrentSoundDevice()) {
        device->SetVolume(index_, left > right ? left : right);
        device->SetPan(index_, PanFromLevels(left, right));
    }
}

int32_t CSoundChannel::PlayReader(CSoundReader *reader, uint32_t flags) {
    CSoundDevice *device = GetCurrentSoundDevice();
    if (device == nullptr || index_ < 0) {
        // The play never reaches a device, so the reader and an owned sound are released here,
        // once: the owner hears "done" and may take the sound itself.
        if (reader != nullptr) {
            MSoundUserObject *user = reader->GetUserObject();
            OnReaderEvent(reader, kSoundDone);
            // The pointer saved before the event is compared with the reader's present one: if the
            // handler detached the sound, they differ and the delete is skipped.
            if ((flags & kPlayOwned) != 0 && user != nullptr && reader->GetUserObject() == user) {
                delete user;
            }
            delete reader;
        }
        return kSoundBadArgument;
    }
    // The base device deletes the reader itself when a play fails, so the reader must not be
    // touched after this call.
    return device->Play(reader, index_, flags);
}

void CSoundChannel::StopChannel() {
    if (CSoundDevice *device = GetCurrentSoundDevice()) {
        device->Stop(index_);
    }
}

// PlayOn answers 0 for success, so the result is turned round: 0 gives 1 and any error gives 0.
// The sound must not be null.
int32_t CSoundChannel::PlaySound(XSound *sound, uint32_t flags) {
    // From here on the sound is the channel's: the reference releases it on every path.
    return sound->PlayOn(this, sound, 1, flags) == 0 ? 1 : 0;
}

int32_t CSoundChannel::PlaySoundId(int32_t id, uint32_t flags) {
    XSound *sound = nullptr;
    try {
        sound = new XSound(id);
    } catch (const CException &) {
        return 0;
    }
    return PlaySound(sound, flags);
}

void SetSoundChannelCount(int32_t count) {
    CSoundDevice *device = GetCurrentSoundDevice();
    if (device == nullptr) {
        throw CUserException("There is no sound device to give channels to.");
    }
    int32_t maximum = 0;
    int32_t result = device->GetMaxChannels(&maximum);
    if (result == kSoundOk) {
        result = device->SetChannelCount(count);
    }
    if (result != kSoundOk) {
        throw CUserException("The sound device refused " + std::to_string(count) +
                             " channels (error " + std::to_string(result) + ").");
    }
    device->AddNotifyCallback(&ChannelNotify);
    // Every old entry is dropped, so a channel alive at this point would stop receiving events and
    // its index could be given out again.
    gChannels.assign(static_cast<size_t>(count < 0 ? 0 : count), nullptr);
}

int32_t GetSoundChannelCount() {
    return static_cast<int32_t>(gChannels.size());
}

CSoundChannel *GetSoundChannelAt(int32_t index) {
    return index >= 0 && index < GetSoundChannelCount() ? gChannels[static_cast<size_t>(index)]
                                                        : nullptr;
}

int32_t ReleaseChannelSlot(int32_t index) {
    if (index >= 0) {
        if (CSoundDevice *device = GetCurrentSoundDevice()) {
            // The stop comes while the entry still points at the channel, so events sent from it
            // are delivered. When the call comes from the destructor they reach the base
            // OnReaderEvent, as the derived part is already gone.
            device->Stop(index);
        }
        if (index < GetSoundChannelCount()) {
            gChannels[static_cast<size_t>(index)] = nullptr;
        }
    }
    return 1;
}

int32_t ChannelNotify(CSoundReader *reader, int32_t channel, int32_t code) {
    if (channel == kAllChannels) {
        // A channel's event may delete channels: read the entry afresh each time.
        for (size_t i = 0; i < gChannels.size(); ++i) {
            if (CSoundChannel *target = gChannels[i]) {
                target->OnReaderEvent(reader, code);
            }
        }
    } else if (CSoundChannel *target = GetSoundChannelAt(channel)) {
        target->OnReaderEvent(reader, code);
    }
    return 0;
}
