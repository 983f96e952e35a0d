#pragma once
// The shared channel table and XChannelSound, the small value handle with which the game plays,
// stops and tests a sound without owning a channel.
//
// The table holds a few XSoundChannels (4 in the program), each tagged with a key and the time
// of its last use. A handle keeps "its" channel for as long as the channel's key equals the
// handle's key; any other use of the channel gives it a fresh key, and the handle has then lost
// it. Keys come from one counter (NextSoundKey) shared by slots and handles, so no two are ever
// equal.
//
// A play takes the channel the handle already has; otherwise the idle channel used longest ago,
// otherwise (all playing) the channel used longest ago, whose sound is stopped. Every idle
// channel met on the way is re-keyed, so a handle whose sound has ended loses its channel.
//
// Main thread only.

#include <cstdint>

class XSound;
class XSoundChannel;

class XChannelSound {
public:
    XChannelSound();

    // Plays the id on a table channel with the handle's levels; 1, or 0 when no channel was
    // chosen or the id cannot be played (quietly: a missing id does nothing). `flags` non-zero
    // loops without end.
    int32_t Play(int32_t id, uint32_t flags = 0);
    // The same with a heap sound. Once a channel is chosen the sound is the channel's, which
    // deletes it on every path; with no channel (an empty table) it stays the caller's.
    int32_t PlaySound(XSound *sound, uint32_t flags = 0);
    // 1 while the handle still has its channel and the channel plays.
    int32_t IsPlaying() const;
    // Stops the handle's channel, when it still has one; the handle then loses it.
    void Stop();
    // Stores the levels and applies them to the handle's channel, when it still has one.
    void SetLevels(uint8_t left, uint8_t right);
    void SetLevel(uint8_t level) { SetLevels(level, level); }

    uint32_t GetKey() const { return key_; }
    void SetKey(uint32_t key) { key_ = key; }
    uint8_t GetLeftLevel() const { return left_; }
    uint8_t GetRightLevel() const { return right_; }

private:
    uint32_t key_;
    uint8_t left_ = 100;
    uint8_t right_ = 100;
};

// The counter's value, then one more.
uint32_t NextSoundKey();

// Grows or shrinks the table to `count` slots; the count it has then (a channel that cannot be
// made ends the growing).
int32_t SetChannelTableSize(int32_t count);
int32_t GetChannelTableSize();
// Deletes every channel and empties the table.
void FreeChannelTable();
// Stops every channel of the table.
void StopAllSoundChannels();
// The channel of the lowest slot carrying the key, or null; its last use becomes now, and
// with `renew` its key is replaced by a fresh one.
XSoundChannel *FindChannel(uint32_t key, bool renew);
// Picks, re-keys and stops a channel for the handle (see above); null for an empty table.
XSoundChannel *ChooseChannel(XChannelSound &sound);
// The channel of the slot (for the owner's inspection), or null.
XSoundChannel *GetChannelTableChannel(int32_t slot);
// Plays the id once through a temporary handle.
void PlayChannelSound(int32_t id);
// Plays the heap sound once through a temporary handle; XChannelSound::PlaySound's answer.
int32_t PlayChannelSoundObject(XSound *sound);
