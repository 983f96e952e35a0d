#pragma once
// CSoundChannel: one channel of the sound device, owned by one object. The process keeps an
// array of channel pointers whose indexes are the device's channel numbers (a null entry is a
// free slot); a channel takes the free entry with the highest index when made and gives it back
// when destroyed. The array is sized once at start-up (SetSoundChannelCount), before any channel
// exists.
//
// The device tells the array about its readers through ChannelNotify (0 started, 1 ended,
// 2 done), which hands each event to the channel object in the reader's slot. The device sends
// its events from its play, stop and service calls, so they arrive on the main thread; a
// device whose mixing runs on a thread of its own queues its events there and sends them from
// Service.
//
// A channel keeps a left and a right level (0..100); the device gets the larger as the volume
// and their difference as the pan.

#include "framework/sound/CSoundDevice.h"

#include <cstdint>

class XSound;

class CSoundChannel {
public:
    // Levels 100 and 100, in the free array entry with the highest index; CUserException
    // without a current device or a free entry.
    CSoundChannel();
    // Gives the array entry back (ReleaseChannelSlot).
    virtual ~CSoundChannel();
    CSoundChannel(const CSoundChannel &) = delete;
    CSoundChannel &operator=(const CSoundChannel &) = delete;

    // The device's status of the channel (bit 0: playing); 0 without a device.
    virtual int32_t GetStatus();
    // An event of a reader played on this channel; nothing here.
    virtual void OnReaderEvent(CSoundReader *reader, int32_t code);
    // Stores the levels and gives the device the volume (the larger level) and the pan the
    // levels make (PanFromLevels).
    virtual void SetLevels(int32_t left, int32_t right);
    virtual int32_t GetLeftLevel() const { return left_; }
    virtual int32_t GetRightLevel() const { return right_; }

    int32_t GetIndex() const { return index_; }
    bool IsChannelPlaying() { return (GetStatus() & 1) != 0; }
    // The device's Play on this channel; the device owns the reader. 11 without a device,
    // and then the reader (with its sound, when the flags mark it owned) is released here.
    int32_t PlayReader(CSoundReader *reader, uint32_t flags);
    void StopChannel();
    // Plays the heap sound, which the channel then owns and deletes when the play is done or has
    // failed. 1 on success, 0 on failure. `flags` non-zero loops.
    int32_t PlaySound(XSound *sound, uint32_t flags);
    // PlaySound of a new sound for the id; 0 when the id cannot be played (no such sound).
    int32_t PlaySoundId(int32_t id, uint32_t flags);

private:
    int32_t left_ = 100;
    int32_t right_ = 100;
    int32_t index_ = -1;
};

// Sizes the channel array to `count` free entries; CUserException without a current device or
// when the device refuses the count. The device also gets ChannelNotify as a callback.
void SetSoundChannelCount(int32_t count);
int32_t GetSoundChannelCount();
// The channel in the entry, or null.
CSoundChannel *GetSoundChannelAt(int32_t index);
// Stops the device's channel (when there is a device) and frees the entry; 1.
int32_t ReleaseChannelSlot(int32_t index);
// Hands the event to the channel of the entry, or to every channel for kAllChannels.
int32_t ChannelNotify(CSoundReader *reader, int32_t channel, int32_t code);
