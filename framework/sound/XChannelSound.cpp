/*
 * Lends a table of sound channels to handles that hold nothing but a key and two levels. A play
 * goes through ChooseChannel, which finds or takes a channel and leaves the same key in slot and
 * handle; the other handle calls go through FindChannel and do nothing once the keys differ. The
 * table owns its channels, so a channel pointer is good only until SetChannelTableSize shrinks the
 * table, and plays answer 0 until it has grown.
 */
#include "framework/sound/XChannelSound.h"

#include "framework/sound/XSoundChannel.h"
#include "platform/Clock.h"
#include "platform/Exceptions.h"

#include <vector>

namespace {

struct ZChannelSlot {
    uint32_t key = 0;
    uint32_t lastUse = 0;
    XSoundChannel *channel = nullptr;
};

// Main-thread plain globals.
uint32_t gNextKey = 0;
std::vector<ZChannelSlot> gSlots;

// Stamps are compared as signed differences, so the order holds across the clock's wrap.
bool Older(uint32_t a, uint32_t b) {
    // With a = 0xFFFFFFF0 and b = 0x10 the difference is 0xFFFFFFE0, which is -32 as a signed
    // value, so a counts as older although its number is larger.
    return static_cast<int32_t>(a - b) < 0;
}

} // namespace

uint32_t NextSoundKey() {
    return gNextKey++;
}

XChannelSound::XChannelSound() : key_(NextSoundKey()) {}

int32_t XChannelSound::Play(int32_t id, uint32_t flags) {
    XSoundChannel *channel = ChooseChannel(*this);
    if (channel == nullptr) {
        return 0;
    }
    channel->SetLevels(left_, right_);
    return channel->PlaySoundId(id, flags);
}

int32_t XChannelSound::PlaySound(XSound *sound, uint32_t flags) {
    XSoundChannel *channel = ChooseChannel(*this);
    if (channel == nullptr) {
        return 0;
    }
    channel->SetLevels(left_, right_);
    return channel->PlaySound(sound, flags);
}

int32_t XChannelSound::IsPlaying() const {
    XSoundChannel *channel = FindChannel(key_, false);
    return channel != nullptr && channel->IsChannelPlaying() ? 1 : 0;
}

void XChannelSound::Stop() {
    if (XSoundChannel *channel = FindChannel(key_, true)) {
        channel->StopChannel();
    }
}

void XChannelSound::SetLevels(uint8_t left, uint8_t right) {
    left_ = left;
    right_ = right;
    if (XSoundChannel *channel = FindChannel(key_, false)) {
        channel->SetLevels(left, right);
    }
}

int32_t SetChannelTableSize(int32_t count) {
    if (count < 0) {
        count = 0;
    }
    while (static_cast<int32_t>(gSlots.size()) > count) {
        // The slot leaves the table before its channel is deleted, so the table never lists a
        // channel that is being destroyed.
        XSoundChannel *channel = gSlots.back().channel;
        gSlots.pop_back();
        delete channel;
    }
    while (static_cast<int32_t>(gSlots.size()) < count) {
        ZChannelSlot slot;
        slot.key = NextSoundKey();
        slot.lastUse = platform::TickCount();
        try {
            slot.channel = new XSoundChannel();
        } catch (const CException &) {
            break;
        }
        // Only a slot whose channel was made gets in, which is why the loops over the table use
        // the channel without a null test.
        gSlots.push_back(slot);
    }
    return static_cast<int32_t>(gSlots.size());
}

int32_t GetChannelTableSize() {
    return static_cast<int32_t>(gSlots.size());
}

void FreeChannelTable() {
    SetChannelTableSize(0);
}

void StopAllSoundChannels() {
    for (const ZChannelSlot &slot : gSlots) {
        slot.channel->StopChannel();
    }
}

XSoundChannel *FindChannel(uint32_t key, bool renew) {
    for (ZChannelSlot &slot : gSlots) {
        if (slot.key == key) {
            // A lookup without renewal is a use too: a handle that keeps asking IsPlaying keeps
            // its channel young, and so a late choice for other handles.
            slot.lastUse = platform::TickCount();
            if (renew) {
                slot.key = NextSoundKey();
            }
            return slot.channel;
        }
    }
    return nullptr;
}

XSoundChannel *ChooseChannel(XChannelSound &sound) {
    if (XSoundChannel *own = FindChannel(sound.GetKey(), false)) {
        return own;
    }
    // One pass finds both candidates. With last uses 100 (playing), 200 (idle) and 300 (idle), the
    // slot of 200 is taken, though 100 is older. Re-keying leaves the last use alone, so the order
    // by age is not disturbed.
    ZChannelSlot *oldest = nullptr;
    ZChannelSlot *oldestIdle = nullptr;
    for (ZChannelSlot &slot : gSlots) {
        if (oldest == nullptr || Older(slot.lastUse, oldest->lastUse)) {
            oldest = &slot;
        }
        if (!slot.channel->IsChannelPlaying()) {
            // A handle whose sound has ended loses its channel here.
            slot.key = NextSoundKey();
            if (oldestIdle == nullptr || Older(slot.lastUse, oldestIdle->lastUse)) {
                oldestIdle = &slot;
            }
        }
    }
    ZChannelSlot *taken = oldestIdle != nullptr ? oldestIdle : oldest;
    if (taken == nullptr) {
        return nullptr;
    }
    taken->key = NextSoundKey();
    sound.SetKey(taken->key);
    taken->lastUse = platform::TickCount();
    taken->channel->StopChannel();
    return taken->channel;
}

XSoundChannel *GetChannelTableChannel(int32_t slot) {
    return slot >= 0 && slot < GetChannelTableSize() ? gSlots[static_cast<size_t>(slot)].channel
                                                     : nullptr;
}

void PlayChannelSound(int32_t id) {
    XChannelSound sound;
    sound.Play(id, 0);
}

int32_t PlayChannelSoundObject(XSound *sound) {
    XChannelSound handle;
    return handle.PlaySound(sound, 0);
}
