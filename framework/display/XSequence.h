#pragma once
// XSequence: a prepared multi-track animation, read from one 'ANIM' resource, and the three
// questions its players ask of it.
//
// The resource. A 52-byte header (frame count at 12, track count at 16, frame-table size at 20
// with 0 standing for frame count x 20, and the byte sizes of two reference tables at 24 and
// 28), then the two reference tables back to back (8 bytes an entry: the four characters of a
// resource type in order, and a 32-bit id), then the frame table (20 bytes a frame: duration in
// ms, a word the loader ignores, a cue, two sound ids), then frame count x track count cells of
// 16 bytes, frame by frame (sprite id; a changed byte and a spare byte; y, x, a spare word, a
// width change and a height change, 16 bits each). Integers are little-endian unless the
// resource comes from an archive in the other byte order, when every integer field is swapped.
//
// Loading keeps a private copy in this machine's reading order (little-endian, whatever the
// archive's), fixed once: every duration is at least 1 and every track is set in frame 0. The
// header's counts and sizes are checked against the resource's size before anything is located,
// swapped or indexed, so a damaged resource is refused with a CResourceException naming it and
// nothing outside the copy is ever read.
//
// Reading. A sequence keeps one read position for the one player that reads it at a time.
// GetTrackStates shows one frame (read again from frame 0 when asked for an earlier one);
// Advance plays the frames the clock has reached; FindNextChange looks ahead without moving.
// The first read from frame 0 preloads what the reference table names: resource sets ('IMG#',
// 'IMA#', 'WAV#') are locked for as long as the sequence lives, sprites and sounds are loaded
// into their caches. Preload failures are dropped: the sequence still plays, loading on first
// use, and a later read tries the preload again.

#include "framework/core/FourCharCode.h"
#include "framework/core/XPointerHandle.h"

#include <cstdint>
#include <memory>
#include <vector>

class XAnimSet;
class XResource;

inline constexpr uint32_t kSequenceType = MakeFourCharCode("ANIM");

// One track's state in one frame: the cell of the resource, decoded.
struct XSequenceCell {
    int32_t spriteID = 0; // 0 shows nothing
    uint8_t changed = 0;  // nonzero: this cell sets its track
    uint8_t spare = 0;
    int16_t y = 0; // offset from the animation's position
    int16_t x = 0;
    int16_t spareWord = 0;
    int16_t widthChange = 0; // pixels added to the sprite's frame size
    int16_t heightChange = 0;
};

class XSequence {
public:
    static constexpr int32_t kHeaderSize = 52;
    static constexpr int32_t kEntrySize = 8;
    static constexpr int32_t kFrameSize = 20;
    static constexpr int32_t kCellSize = 16;

    // Reads the resource (type, id); a missing resource fails as XResource does. The id is
    // alternateID when it is nonzero.
    XSequence(uint32_t type, int32_t id, int32_t alternateID);
    // Loads the locked bytes of the resource with its swap flag.
    XSequence(XResource &resource, int32_t id);
    // Loads from memory; `swap` when the bytes are in the other byte order.
    XSequence(const void *data, int32_t size, int32_t id, bool swap);
    virtual ~XSequence();
    XSequence(const XSequence &) = delete;
    XSequence &operator=(const XSequence &) = delete;

    // Replaces the copy. CResourceException for a damaged resource; on any failure the
    // sequence is left empty.
    void Load(const void *data, int32_t size, bool swap);
    // Preloads the referenced sets, sprites and sounds; nothing once a preload has completed.
    void Preload();
    // Locks (false) or unlocks (true) again the members of every set the preload locked.
    void UnlockSets(bool unlock);

    void SetLoop(bool loop) { loop_ = loop ? 1 : 0; }
    bool IsLooping() const { return loop_ != 0; }
    bool IsPreloaded() const { return preloaded_ != 0; }
    // Makes reads from frame 0 skip the preload, for a reader that only looks at the frames.
    void MarkPreloaded() { preloaded_ = 1; }
    bool HasData() const { return header_ != nullptr; }
    int32_t GetID() const { return id_; }
    // 0 without data.
    int32_t GetTrackCount() const;
    int32_t GetFrameCount() const;
    // The reference table's entries: type (four-character code) and id.
    int32_t GetEntryCount() const;
    uint32_t GetEntryType(int32_t index) const;
    int32_t GetEntryID(int32_t index) const;
    // The set the preload made for the entry, or null.
    XAnimSet *GetEntrySet(int32_t index) const;
    // Frame fields (the frame must exist).
    int32_t GetFrameDuration(int32_t frame) const;
    int32_t GetFrameCue(int32_t frame) const;
    int32_t GetFrameSound(int32_t frame, int32_t slot) const;
    XSequenceCell GetCell(int32_t frame, int32_t track) const;

    // The read position, limited to 0 .. frame count (the frame count: at the end).
    void SetCurrentFrame(int32_t frame);
    int32_t GetCurrentFrame() const { return currentFrame_; }
    // No data, or the read position is not below the frame count.
    bool AtEnd() const;

    // Copies into `cells` every track's cell that changes from the read position up to
    // `frame` (limited to the frames there are), later frames over earlier ones; reading
    // restarts at frame 0 when `frame` lies before the read position, and a read from frame 0
    // preloads and marks the caller's tracks beyond this sequence's as cleared (changed, sprite
    // 0). The caller clears the changed bytes first. The read position is left at `frame`.
    void GetTrackStates(int32_t frame, int32_t count, XSequenceCell *cells);
    // Plays the frames due by `now` (kNotScheduled: every remaining frame, collecting no
    // sounds): changed cells into `cells`, cues appended to `cues` (at most `maxCues`; a frame
    // whose cue would not fit is left for the next call, so no cue is lost), the last nonzero
    // sound ids into *sound1 and *sound2. *nextTime is the due time of the next frame: frames
    // run back to back from it, but once a sound was collected they are timed from the clock.
    void Advance(int32_t *nextTime, int32_t now, int32_t count, XSequenceCell *cells,
                 int32_t *sound1, int32_t *sound2, int32_t *cueCount, int32_t *cues,
                 int32_t maxCues);
    // The first frame starting after `time` (frames start at the sum of the durations before
    // them) that changes a cell, has a cue or a sound: true with its start in *atTime and what
    // it does in the outputs (cells cleared first). The read position is not used.
    bool FindNextChange(int32_t time, int32_t *atTime, int32_t count, XSequenceCell *cells,
                        int32_t *sound1, int32_t *sound2, int32_t *cue) const;

private:
    // Checks the bytes as a whole resource (see above) and answers where the tables lie.
    struct Layout {
        int32_t frameCount = 0;
        int32_t trackCount = 0;
        int32_t entryCount = 0;
        int32_t frameTable = 0;
        int32_t cells = 0;
    };
    Layout Check(const uint8_t *bytes, int32_t size, bool swap) const;
    void SwapBytes(const Layout &layout);
    // The caller's tracks beyond this sequence's are cleared.
    void ClearUnusedTracks(int32_t count, XSequenceCell *cells) const;
    const uint8_t *FrameAt(int32_t frame) const;
    const uint8_t *CellAt(int32_t frame, int32_t track) const;
    std::string Name() const;

    std::unique_ptr<XPointerHandle> data_;
    const uint8_t *header_ = nullptr;
    uint32_t type_ = kSequenceType;
    int32_t id_ = 0;
    std::vector<std::unique_ptr<XAnimSet>> sets_;
    int32_t preloaded_ = 0;
    int32_t loop_ = 0;
    int32_t currentFrame_ = 0;
    Layout layout_;
};
