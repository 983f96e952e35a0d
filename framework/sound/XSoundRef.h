#pragma once
// XSoundRef: the shared reference behind every handle (XSound) on one sound id. It owns or
// reaches the sound's data and knows how to play it on a channel; the kinds of reference
// (resource wave and IMA sounds, streamed, memory and mixed sounds) derive from it.
//
// Ids: positive for resource sounds, negative (counting down from -1) for memory sounds, and
// from 'MixS' up for mixed sounds. One process-wide id map (an XIdRegistry) finds the reference
// of an id; each reference enters it when made and leaves it when destroyed.
//
// A reference is made for an id by the creator table: an ordered list of (resource type,
// creator). CreateSoundRef walks the fetcher chain in order and, within each fetcher, the
// creators in registration order; the first fetcher that holds the id under a registered type
// decides, and its creator's answer is final (null included). So streamed 'WVS ' wins over
// 'IMA ', which wins over 'WAVE', within one archive, while an earlier archive always wins.
//
// Lifetime and memory. Every handle (and every other holder) counts as a use. A used reference
// is never purged. When the last use goes the reference stays in the id map with its data
// cached, as a purge candidate at level 5; the purge (memory running short) then deletes it
// outright, and PurgeUnusedSounds, run when a module closes, deletes every unused one. The next
// handle on that id makes a fresh reference through the creator table.
//
// Main thread only.

#include "framework/core/XPurgeable.h"

#include <cstdint>

class CSoundChannel;
class XMemHandle;
class XSound;

inline constexpr int16_t kSoundPurgeLevel = 5;
// The bytes a reference itself accounts for when it is purged.
inline constexpr int64_t kSoundRefPurgeBytes = 32;

class XSoundRef : public XPurgeable {
public:
    // Starts purged (no data yet), enters the id map and takes purge level 5.
    explicit XSoundRef(int32_t id);
    // Leaves the id map.
    ~XSoundRef() override;
    XSoundRef(const XSoundRef &) = delete;
    XSoundRef &operator=(const XSoundRef &) = delete;

    // Not locked and unused.
    bool CanPurge(void *context) const override;
    // The reference's own bytes; subclasses add their data's.
    int64_t Purge() override;
    // Deletes the reference when nothing uses it; otherwise leaves it alone.
    void MarkPurged() override;

    // The sound's length in milliseconds.
    virtual int32_t GetDuration() = 0;
    // Plays the data on the channel for `sound` (which the channel owns when `owned` is set);
    // 0 on success.
    virtual int32_t PlayOn(CSoundChannel *channel, XSound *sound, int32_t owned,
                           uint32_t flags) = 0;
    // Ends a streamed play; nothing for other sounds.
    virtual void EndStream(XSound *sound, uint32_t flags);

    // One more use; the first takes the reference off the purge candidates.
    void AddRef();
    // One use less; the last makes it a candidate again. Never deletes the reference here;
    // references that nothing could load again (memory and mixed sounds) delete themselves.
    virtual void Release();
    int32_t GetId() const { return id_; }
    int32_t GetUseCount() const { return useCount_; }

protected:
    // The play of a sound held whole in memory as a RIFF WAVE image: a memory reader over the
    // image goes to the channel, the sound as its user object. Flags word: bit 0 when `owned`,
    // bit 1 when `flags` is non-zero (loop). 0 on success, else non-zero; either way an owned
    // sound is released exactly once (by the channel's "done" event, or here when the play never
    // reached the device). The reference is marked loaded before the sound can go, since the
    // sound may hold its last use. Never throws.
    int32_t PlayImageOn(XMemHandle &image, CSoundChannel *channel, XSound *sound, int32_t owned,
                        uint32_t flags);

private:
    int32_t id_;
    int32_t useCount_ = 0;
};

using SoundCreatorFn = XSoundRef *(*)(uint32_t type, int32_t id);

// The reference the id map holds for the id, or null.
XSoundRef *FindSoundRef(int32_t id);
// 1 when the id map holds a reference for the id.
int32_t IsSoundLoaded(int32_t id);
// Deletes every reference nobody uses.
void PurgeUnusedSounds();
// Number of references in the id map.
int32_t GetSoundRefCount();

// Appends the pair; a null creator is ignored.
void RegisterSoundCreator(uint32_t type, SoundCreatorFn creator);
int32_t HasSoundCreator(uint32_t type);
// Empties the creator table (program exit, tests).
void ClearSoundCreators();
// A new reference for the id (see above); CResourceException when no creator makes one.
XSoundRef *CreateSoundRef(int32_t id);
