// Feeds damaged and hostile sequence resources ('ANIM') to the sequence reader and its player.
// Besides not crashing, hanging or reading outside the resource: a resource is refused exactly
// when its header's tables do not fit in it (worked out here on their own), a refused one leaves
// the sequence empty, and playing a loaded one to its end never hands a caller more cues than
// its array holds nor loses one.
//
// Byte 0 steers: bit 0 the byte order, bit 1 whether the rest is the resource as it stands or
// the makings of a header that fits (frame count, track count, the two reference-table sizes and
// the frame-table padding from the next five bytes) followed by the body's bytes.

#include "framework/display/XSequence.h"
#include "framework/display/XSequenceAnimation.h"
#include "fuzz/FuzzCheck.h"
#include "platform/Exceptions.h"

#include <climits>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

using fuzzsupport::Check;
using fuzzsupport::ReadInt;

void PutInt(std::vector<uint8_t> &bytes, size_t at, int32_t value, bool bigEndian) {
    const auto v = static_cast<uint32_t>(value);
    for (size_t i = 0; i < 4; ++i) {
        bytes[at + i] = static_cast<uint8_t>(bigEndian ? v >> (8 * (3 - i)) : v >> (8 * i));
    }
}

bool Fits(const std::vector<uint8_t> &bytes, bool bigEndian) {
    if (bytes.size() < 52) {
        return false;
    }
    const int64_t frames = ReadInt(bytes, 12, bigEndian);
    const int64_t tracks = ReadInt(bytes, 16, bigEndian);
    const int64_t table = ReadInt(bytes, 20, bigEndian);
    const int64_t first = ReadInt(bytes, 24, bigEndian);
    const int64_t second = ReadInt(bytes, 28, bigEndian);
    if (frames < 0 || tracks < 0 || table < 0 || first < 0 || second < 0) {
        return false;
    }
    const int64_t frameTable = table == 0 ? frames * 20 : table;
    if (frameTable < frames * 20) {
        return false;
    }
    // Frames x tracks x 16 fits in 128 bits; anything past the size is refused anyway.
    const __int128 cells = static_cast<__int128>(frames) * tracks * 16;
    return 52 + first + second + frameTable + cells <= static_cast<__int128>(bytes.size());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size < 1 || size > (1u << 20)) {
        return 0;
    }
    const bool bigEndian = (data[0] & 1) != 0;
    std::vector<uint8_t> resource;
    if ((data[0] & 2) != 0 && size >= 6) {
        const int32_t frames = data[1] % 12;
        const int32_t tracks = data[2] % 6;
        const int32_t first = (data[3] % 5) * 8 + (data[3] >> 7);
        const int32_t second = (data[4] % 4) * 8;
        const int32_t padding = data[5] % 9;
        resource.assign(52, 0);
        PutInt(resource, 12, frames, bigEndian);
        PutInt(resource, 16, tracks, bigEndian);
        PutInt(resource, 20, padding == 0 ? 0 : frames * 20 + padding, bigEndian);
        PutInt(resource, 24, first, bigEndian);
        PutInt(resource, 28, second, bigEndian);
        resource.insert(resource.end(), data + 6, data + size);
    } else {
        resource.assign(data + 1, data + size);
    }

    const bool fits = Fits(resource, bigEndian);
    const std::vector<uint8_t> emptyHeader(52, 0);
    XSequence sequence(emptyHeader.data(), 52, 1, false);
    try {
        sequence.Load(resource.data(), static_cast<int32_t>(resource.size()), bigEndian);
    } catch (const CResourceException &) {
        Check(!fits);
        Check(!sequence.HasData() && sequence.GetTrackCount() == 0 && sequence.AtEnd());
        return 0;
    } catch (const CException &) {
        return 0; // out of memory budget
    }
    Check(fits);

    const int32_t frames = sequence.GetFrameCount();
    const int32_t tracks = sequence.GetTrackCount();
    int32_t expectedCues = 0;
    for (int32_t f = 0; f < frames; ++f) {
        Check(sequence.GetFrameDuration(f) >= 1);
        expectedCues += sequence.GetFrameCue(f) != 0 ? 1 : 0;
    }
    for (int32_t t = 0; t < tracks && frames > 0; ++t) {
        Check(sequence.GetCell(0, t).changed != 0);
    }

    XSequenceCell cells[XSequenceAnimation::kMaxTracks];
    sequence.GetTrackStates(INT_MAX, XSequenceAnimation::kMaxTracks, cells);
    sequence.GetTrackStates(0, 3, cells);
    int32_t at = 0, s1 = 0, s2 = 0, cue = 0;
    sequence.FindNextChange(data[0], &at, XSequenceAnimation::kMaxTracks, cells, &s1, &s2, &cue);

    // Played to its end a few cues at a time: every cue arrives, none past the array.
    sequence.SetCurrentFrame(0);
    int32_t cues[5];
    int32_t seen = 0;
    int32_t next = 0;
    for (int32_t calls = 0; !sequence.AtEnd(); ++calls) {
        Check(calls <= frames);
        int32_t count = 0;
        sequence.Advance(&next, INT_MAX, XSequenceAnimation::kMaxTracks, cells, &s1, &s2, &count,
                         cues, 4);
        Check(count <= 4);
        seen += count;
    }
    Check(seen == expectedCues);

    // The player takes it over and plays it out at once.
    XSequenceAnimation player(nullptr, 2);
    auto *copy =
        new XSequence(resource.data(), static_cast<int32_t>(resource.size()), 2, bigEndian);
    player.PlaySequence(copy, false);
    Check(player.GetTrackCount() <= XSequenceAnimation::kMaxTracks);
    player.GoToFrame(data[0]);
    player.EndSequence();
    Check(player.IsFinished());
    return 0;
}
