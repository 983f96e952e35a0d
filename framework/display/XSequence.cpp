/*
 * Plays a table of frames by tracks whose cells say which sprite a track shows and where. Load
 * checks the resource, then keeps a private little-endian copy that the accessors read through
 * layout_. Cells are stored as changes, so a track's state is the last changed cell at or before a
 * frame, and the caller must keep its cell array between calls. GetTrackStates and Advance share
 * the cursor currentFrame_ and, when it is 0, preload the media and blank surplus tracks.
 * FindNextChange looks ahead without moving the cursor.
 */
#include "framework/display/XSequence.h"

#include "framework/media/ResourceChain.h"

#include "framework/display/XAnimation.h"
#include "framework/media/XAnimSet.h"
#include "framework/media/XImageResource.h"
#include "framework/media/XResource.h"
#include "framework/media/XSprite.h"
#include "framework/sound/XRiffWalker.h"
#include "framework/sound/XSound.h"
#include "framework/sound/XSoundRef.h"
#include "platform/Exceptions.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <string>

namespace {

// Header fields.
constexpr int32_t kFrameCountAt = 12;
constexpr int32_t kTrackCountAt = 16;
constexpr int32_t kFrameTableSizeAt = 20;
constexpr int32_t kFirstTableSizeAt = 24;
constexpr int32_t kSecondTableSizeAt = 28;
// Frame record fields.
constexpr int32_t kDurationAt = 0;
constexpr int32_t kCueAt = 8;
constexpr int32_t kSound1At = 12;
constexpr int32_t kSound2At = 16;
// Cell fields.
constexpr int32_t kChangedAt = 4;

int32_t Get32(const uint8_t *p) {
    return static_cast<int32_t>(riff::GetLE32(p));
}
int16_t Get16(const uint8_t *p) {
    return static_cast<int16_t>(riff::GetLE16(p));
}
// A header field as the resource stores it, in either byte order.
int32_t Read32(const uint8_t *p, bool swap) {
    if (!swap) {
        return Get32(p);
    }
    // The first byte is the most significant; widening to unsigned first keeps a high byte from
    // being shifted into a sign bit.
    return static_cast<int32_t>(static_cast<uint32_t>(p[0]) << 24 |
                                static_cast<uint32_t>(p[1]) << 16 |
                                static_cast<uint32_t>(p[2]) << 8 | static_cast<uint32_t>(p[3]));
}
void Reverse(uint8_t *p, int32_t width) {
    std::reverse(p, p + width);
}
// Times as the animation clock has them; kNotScheduled is never reached by adding.
int32_t AddTime(int32_t time, int32_t ms) {
    // Summed in 64 bits, since a late time plus a long duration could overflow 32.
    const int64_t sum = int64_t{time} + ms;
    return sum >= kNotScheduled ? kNotScheduled - 1 : static_cast<int32_t>(sum);
}

} // namespace

// The resource is read by id, while a nonzero alternateID becomes the sequence's own number: 100
// with alternate 200 loads resource 100 and is named 200 in messages.
XSequence::XSequence(uint32_t type, int32_t id, int32_t alternateID)
    : type_(type), id_(alternateID != 0 ? alternateID : id) {
    XResource resource(type, id);
    // The lock has to last through Load, which copies the bytes out.
    XLocker lock(resource);
    try {
        Load(resource.GetData(), resource.GetSize(), resource.IsSwapped());
    } catch (const CResourceException &e) {
        ReportDamagedResource(type, id, e.what());
        throw;
    }
}

XSequence::XSequence(XResource &resource, int32_t id) : id_(id) {
    XLocker lock(resource);
    Load(resource.GetData(), resource.GetSize(), resource.IsSwapped());
}

XSequence::XSequence(const void *data, int32_t size, int32_t id, bool swap) : id_(id) {
    // The bytes are copied, so the caller may free them afterwards.
    Load(data, size, swap);
}

XSequence::~XSequence() {
    // Gives back the locks taken by Preload before the sets are destroyed.
    UnlockSets(true);
}

std::string XSequence::Name() const {
    return "The sequence '" + FourCharCodeToText(type_) + "' " + std::to_string(id_);
}

// Works out where the tables lie and proves that they fit in size bytes. The order is header,
// first entry table, second entry table, frame table, cells. The later accessors do no bounds
// checks and depend on this.
XSequence::Layout XSequence::Check(const uint8_t *bytes, int32_t size, bool swap) const {
    auto damaged = [&](const std::string &why) {
        return CResourceException(Name() + " is damaged: " + why + ".");
    };
    if (bytes == nullptr || size < kHeaderSize) {
        throw damaged("it is shorter than its " + std::to_string(kHeaderSize) + "-byte header");
    }
    Layout layout;
    layout.frameCount = Read32(bytes + kFrameCountAt, swap);
    layout.trackCount = Read32(bytes + kTrackCountAt, swap);
    const int32_t frameTableSize = Read32(bytes + kFrameTableSizeAt, swap);
    const int32_t firstSize = Read32(bytes + kFirstTableSizeAt, swap);
    const int32_t secondSize = Read32(bytes + kSecondTableSizeAt, swap);
    if (layout.frameCount < 0 || layout.trackCount < 0 || frameTableSize < 0 || firstSize < 0 ||
        secondSize < 0) {
        throw damaged("its header holds a negative count or table size");
    }
    const int64_t frameBytes = int64_t{layout.frameCount} * kFrameSize;
    // A stored size of 0 stands for a table that exactly holds the frames; a larger one leaves a
    // gap before the cells.
    const int64_t frameTable = frameTableSize == 0 ? frameBytes : frameTableSize;
    if (frameTable < frameBytes) {
        throw damaged("its frame table of " + std::to_string(frameTable) +
                      " bytes is too small for " + std::to_string(layout.frameCount) + " frames");
    }
    // Divided rather than multiplied: the product of two hostile counts overflows.
    if (layout.frameCount > 0 && layout.trackCount > size / kCellSize / layout.frameCount) {
        throw damaged("its " + std::to_string(layout.frameCount) + " frames of " +
                      std::to_string(layout.trackCount) + " tracks do not fit in " +
                      std::to_string(size) + " bytes");
    }
    // The division above has already bounded this product by the resource's size.
    const int64_t cellBytes = int64_t{layout.frameCount} * layout.trackCount * kCellSize;
    const int64_t needed = int64_t{kHeaderSize} + firstSize + secondSize + frameTable + cellBytes;
    if (needed > size) {
        throw damaged("its tables need " + std::to_string(needed) + " bytes but it holds " +
                      std::to_string(size));
    }
    // The two entry tables lie back to back, so one index runs through both.
    layout.entryCount = firstSize / kEntrySize + secondSize / kEntrySize;
    // These sums fit in 32 bits because needed, which includes them, is no larger than size.
    layout.frameTable = kHeaderSize + firstSize + secondSize;
    layout.cells = static_cast<int32_t>(layout.frameTable + frameTable);
    return layout;
}

// Drops the old contents, then checks, copies and normalises the new ones. The source bytes are
// not altered.
void XSequence::Load(const void *data, int32_t size, bool swap) {
    sets_.clear();
    preloaded_ = 0;
    currentFrame_ = 0;
    header_ = nullptr;
    data_.reset();
    layout_ = Layout{};
    // Checked before anything is kept: a damaged resource leaves the sequence empty.
    const Layout layout = Check(static_cast<const uint8_t *>(data), size, swap);
    data_ = std::make_unique<XPointerHandle>(size);
    auto *bytes = static_cast<uint8_t *>(data_->GetData());
    std::memcpy(bytes, data, static_cast<size_t>(size));
    header_ = bytes;
    layout_ = layout;
    // Byte order is settled before the fix-ups below, which read and write little-endian values.
    if (swap) {
        SwapBytes(layout);
    }
    // Replaces a stored 0 with the real size of the frame table.
    riff::PutLE32(bytes + kFrameTableSizeAt,
                  static_cast<uint32_t>(layout.cells - layout.frameTable));
    for (int32_t f = 0; f < layout.frameCount; ++f) {
        uint8_t *frame = bytes + layout.frameTable + f * kFrameSize;
        // With at least 1 ms per frame, start times rise strictly from one frame to the next.
        if (Get32(frame + kDurationAt) < 1) {
            riff::PutLE32(frame + kDurationAt, 1);
        }
    }
    // Frame 0 must set its whole row, so that a replay from the start leaves no track showing a
    // later frame's cell.
    if (layout.frameCount > 0) {
        for (int32_t t = 0; t < layout.trackCount; ++t) {
            uint8_t *cell = bytes + layout.cells + t * kCellSize;
            if (cell[kChangedAt] == 0) {
                cell[kChangedAt] = 1;
            }
        }
    }
}

// Turns the copy little-endian field by field. It needs the layout already decoded by Check,
// because the header counts are themselves reversed here.
void XSequence::SwapBytes(const Layout &layout) {
    auto *bytes = static_cast<uint8_t *>(data_->GetData());
    Reverse(bytes + 0, 2);
    Reverse(bytes + 2, 2);
    for (int32_t at = 4; at <= 32; at += 4) {
        Reverse(bytes + at, 4);
    }
    for (int32_t i = 0; i < layout.entryCount; ++i) {
        // Just the id, the second half of an entry, is reversed; the type is read as characters.
        Reverse(bytes + kHeaderSize + i * kEntrySize + 4, 4);
    }
    for (int32_t f = 0; f < layout.frameCount; ++f) {
        uint8_t *frame = bytes + layout.frameTable + f * kFrameSize;
        for (int32_t at : {kDurationAt, kCueAt, kSound1At, kSound2At}) {
            Reverse(frame + at, 4);
        }
    }
    const int64_t cellCount = int64_t{layout.frameCount} * layout.trackCount;
    for (int64_t i = 0; i < cellCount; ++i) {
        uint8_t *cell = bytes + layout.cells + i * kCellSize;
        Reverse(cell, 4);
        // Bytes 4 and 5 are single-byte fields and are skipped; five 16-bit fields follow.
        for (int32_t at = 6; at <= 14; at += 2) {
            Reverse(cell + at, 2);
        }
    }
}

int32_t XSequence::GetTrackCount() const {
    return header_ != nullptr ? layout_.trackCount : 0;
}

int32_t XSequence::GetFrameCount() const {
    return header_ != nullptr ? layout_.frameCount : 0;
}

int32_t XSequence::GetEntryCount() const {
    return header_ != nullptr ? layout_.entryCount : 0;
}

// The index is not checked here or in GetEntryID, so the caller must stay below GetEntryCount.
uint32_t XSequence::GetEntryType(int32_t index) const {
    // The characters stand in reading order, which is the code's order: never swapped.
    return riff::GetId(header_ + kHeaderSize + index * kEntrySize);
}

int32_t XSequence::GetEntryID(int32_t index) const {
    return Get32(header_ + kHeaderSize + index * kEntrySize + 4);
}

// Null for an index out of range, before Preload has made the sets, and for entries that are not
// sets.
XAnimSet *XSequence::GetEntrySet(int32_t index) const {
    return index >= 0 && index < static_cast<int32_t>(sets_.size()) ? sets_[index].get() : nullptr;
}

// Needs a loaded sequence and a frame below the frame count; the frame getters pass these
// conditions on to their callers.
const uint8_t *XSequence::FrameAt(int32_t frame) const {
    return header_ + layout_.frameTable + frame * kFrameSize;
}

const uint8_t *XSequence::CellAt(int32_t frame, int32_t track) const {
    // Cells are stored frame by frame: with 4 tracks, track 1 of frame 2 is cell 2 * 4 + 1 = 9.
    return header_ + layout_.cells + (int64_t{frame} * layout_.trackCount + track) * kCellSize;
}

int32_t XSequence::GetFrameDuration(int32_t frame) const {
    return Get32(FrameAt(frame) + kDurationAt);
}

int32_t XSequence::GetFrameCue(int32_t frame) const {
    return Get32(FrameAt(frame) + kCueAt);
}

int32_t XSequence::GetFrameSound(int32_t frame, int32_t slot) const {
    return Get32(FrameAt(frame) + (slot == 1 ? kSound1At : kSound2At));
}

XSequenceCell XSequence::GetCell(int32_t frame, int32_t track) const {
    const uint8_t *p = CellAt(frame, track);
    XSequenceCell cell;
    cell.spriteID = Get32(p);
    cell.changed = p[4];
    cell.spare = p[5];
    cell.y = Get16(p + 6);
    cell.x = Get16(p + 8);
    cell.spareWord = Get16(p + 10);
    cell.widthChange = Get16(p + 12);
    cell.heightChange = Get16(p + 14);
    return cell;
}

// Loads the media named by the entries ahead of playback. A finished pass sets preloaded_, which
// turns later calls into no-ops until the next Load.
void XSequence::Preload() {
    if (preloaded_ != 0) {
        return;
    }
    const int32_t entryCount = GetEntryCount();
    try {
        if (sets_.size() != static_cast<size_t>(entryCount)) {
            sets_.clear();
            sets_.resize(static_cast<size_t>(entryCount));
        }
        // The inner try confines a failure to the sets: the sprites and sounds below are still
        // loaded, and the pass can still count as finished.
        try {
            for (int32_t i = 0; i < entryCount; ++i) {
                const uint32_t type = GetEntryType(i);
                // A type code whose last character is '#' names a set; other types are handled in
                // the second loop.
                if (sets_[i] == nullptr && (type & 0xFF) == '#') {
                    sets_[i] = std::make_unique<XAnimSet>(type, GetEntryID(i));
                }
                if (sets_[i] != nullptr) {
                    sets_[i]->Lock(1);
                }
            }
        } catch (const CException &) {
            // The remaining sets load on first use.
        }
        // A set's Lock has read every member by the time it returns: no load is left pending.
        for (int32_t i = 0; i < entryCount; ++i) {
            const uint32_t type = GetEntryType(i);
            if ((type & 0xFF) == '#') {
                continue;
            }
            // An image reader is looked for before a sound creator, and an entry with neither is
            // passed over.
            if (IsImageReaderRegistered(type)) {
                XSprite sprite(GetEntryID(i));
                sprite.Preload();
            } else if (HasSoundCreator(type) != 0) {
                XSound sound(GetEntryID(i));
                sound.Preload();
            }
        }
        preloaded_ = 1;
    } catch (const CException &) {
        // Left unset, so that a later read tries again.
    }
}

// With false it locks the sets again. Each set has its own try, so one failure does not keep the
// rest from their turn.
void XSequence::UnlockSets(bool unlock) {
    for (auto &set : sets_) {
        if (set == nullptr) {
            continue;
        }
        try {
            if (unlock) {
                set->Unlock();
            } else {
                set->Lock(1);
            }
        } catch (const CException &) {
            // A member that cannot be loaded again stays unloaded.
        }
    }
}

void XSequence::SetCurrentFrame(int32_t frame) {
    // The frame count itself is allowed and means the end, as AtEnd tests.
    currentFrame_ = std::clamp(frame, 0, GetFrameCount());
}

bool XSequence::AtEnd() const {
    return header_ == nullptr || currentFrame_ >= layout_.frameCount;
}

// Tracks the caller has room for but the sequence lacks are marked changed with sprite 0. Their
// other fields stay as they were.
void XSequence::ClearUnusedTracks(int32_t count, XSequenceCell *cells) const {
    for (int32_t t = GetTrackCount(); t < count; ++t) {
        cells[t].changed = 1;
        cells[t].spriteID = 0;
    }
}

// Brings the cells to their state at the given frame by replaying changes. From cursor 5, a
// request for frame 8 applies frames 5 to 8, while a request for frame 3 starts over and applies 0
// to 3.
void XSequence::GetTrackStates(int32_t frame, int32_t count, XSequenceCell *cells) {
    if (header_ == nullptr) {
        return;
    }
    const int32_t frameCount = layout_.frameCount;
    frame = std::clamp(frame, 0, std::max(frameCount - 1, 0));
    // Changes cannot be undone, so going back means replaying from frame 0.
    if (currentFrame_ > frame) {
        currentFrame_ = 0;
    }
    if (currentFrame_ == 0) {
        Preload();
        ClearUnusedTracks(count, cells);
    }
    // Trimmed after ClearUnusedTracks, which needs the caller's full count to reach the surplus
    // tracks.
    count = std::min(count, layout_.trackCount);
    for (int32_t f = currentFrame_; f <= frame && f < frameCount; ++f) {
        for (int32_t t = 0; t < count; ++t) {
            if (CellAt(f, t)[kChangedAt] != 0) {
                cells[t] = GetCell(f, t);
            }
        }
    }
    // The cursor rests on the frame just applied, not after it; applying that frame again gives
    // the same cells.
    currentFrame_ = frame;
}

// Applies the frames that are due by now and leaves in nextTime when the following one is due.
// Cues are appended after the cueCount already there, and a later sound in the same slot replaces
// an earlier one. The caller must pass nextTime back unchanged between calls.
void XSequence::Advance(int32_t *nextTime, int32_t now, int32_t count, XSequenceCell *cells,
                        int32_t *sound1, int32_t *sound2, int32_t *cueCount, int32_t *cues,
                        int32_t maxCues) {
    if (header_ == nullptr) {
        return;
    }
    if (currentFrame_ == 0) {
        Preload();
        ClearUnusedTracks(count, cells);
        *nextTime = std::min(GetAnimationClock(), now);
    }
    count = std::min(count, layout_.trackCount);
    // Late calls catch up: with frames of 100 ms, a due time of 1000 and now at 1250, three silent
    // frames run and nextTime becomes 1300.
    while (currentFrame_ < layout_.frameCount && *nextTime <= now) {
        const int32_t f = currentFrame_;
        const int32_t cue = GetFrameCue(f);
        // A full cue array ends the call before the frame; the caller comes back for it. Only a
        // caller with no room at all loses the cue, so every call makes progress.
        if (cue != 0 && *cueCount >= maxCues && *cueCount > 0) {
            break;
        }
        for (int32_t t = 0; t < count; ++t) {
            if (CellAt(f, t)[kChangedAt] != 0) {
                cells[t] = GetCell(f, t);
            }
        }
        if (cue != 0 && *cueCount < maxCues) {
            cues[(*cueCount)++] = cue;
        }
        // With kNotScheduled as now, frames run on without waiting because AddTime stays below it;
        // their sounds are left out.
        if (now != kNotScheduled) {
            if (const int32_t s1 = GetFrameSound(f, 1); s1 != 0) {
                *sound1 = s1;
            }
            if (const int32_t s2 = GetFrameSound(f, 2); s2 != 0) {
                *sound2 = s2;
            }
        }
        const int32_t duration = GetFrameDuration(f);
        // A positive sound number times the next frame from the clock instead of the old due time,
        // so the picture keeps in step with a sound started late. As the slots are not cleared
        // here, this also holds for later frames of the call. Negative numbers are passed on
        // without this effect.
        if (*sound1 > 0 || *sound2 > 0) {
            *nextTime = AddTime(GetAnimationClock(), duration);
        } else {
            *nextTime = AddTime(*nextTime, duration);
        }
        ++currentFrame_;
    }
}

// Finds the first frame starting after time that changes a track, gives a cue or names a sound.
// Times count from the sequence's start. When there is none it returns false with the outputs
// zeroed and the cells marked unchanged.
bool XSequence::FindNextChange(int32_t time, int32_t *atTime, int32_t count, XSequenceCell *cells,
                               int32_t *sound1, int32_t *sound2, int32_t *cue) const {
    *atTime = 0;
    *sound1 = 0;
    *sound2 = 0;
    *cue = 0;
    for (int32_t t = 0; t < count; ++t) {
        cells[t].changed = 0;
    }
    if (header_ == nullptr) {
        return false;
    }
    count = std::min(count, layout_.trackCount);
    const int32_t frameCount = layout_.frameCount;
    // Kept in 64 bits, since many long durations can pass the 32-bit range; the result is capped
    // at INT_MAX.
    int64_t start = 0;
    int32_t f = 0;
    // A frame that starts exactly at time counts as past. With frames of 100 ms and a time of 100,
    // frames 0 and 1 are skipped and the search begins at frame 2, start 200.
    while (f < frameCount && start <= time) {
        start += GetFrameDuration(f);
        ++f;
    }
    for (; f < frameCount; ++f) {
        bool changes = false;
        // Looks at the sequence's full track count, so a change in a track beyond the caller's
        // array still ends the search, though its cell is not copied.
        for (int32_t t = 0; t < layout_.trackCount; ++t) {
            if (CellAt(f, t)[kChangedAt] != 0) {
                changes = true;
                if (t < count) {
                    cells[t] = GetCell(f, t);
                }
            }
        }
        const int32_t frameCue = GetFrameCue(f);
        const int32_t s1 = GetFrameSound(f, 1);
        const int32_t s2 = GetFrameSound(f, 2);
        if (changes || frameCue != 0 || s1 != 0 || s2 != 0) {
            *cue = frameCue;
            *sound1 = s1;
            *sound2 = s2;
            *atTime = static_cast<int32_t>(std::min<int64_t>(start, INT_MAX));
            return true;
        }
        start += GetFrameDuration(f);
    }
    return false;
}
