#pragma once
// Writes sequence resources ('ANIM'), in either byte order.
//
//   animwriter::AnimWriter anim(2);                    // two tracks
//   anim.Reference("IMG#", 300).Reference("WAVE", 40);
//   anim.Frame(AnimFrame().Lasting(100).Cue(7).Track(0, SetCell(20, 5, 5)));
//   std::string bytes = anim.BuildString(false);
//
// A frame's cells are padded with unchanged empty cells up to the track count. The header's
// counts and sizes can be overridden, so the tests can build damaged resources.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace animwriter {

struct AnimCell {
    int32_t sprite = 0;
    bool changed = false;
    int16_t x = 0;
    int16_t y = 0;
    int16_t widthChange = 0;
    int16_t heightChange = 0;
};

// A cell that sets its track.
inline AnimCell SetCell(int32_t sprite, int16_t x = 0, int16_t y = 0, int16_t widthChange = 0,
                        int16_t heightChange = 0) {
    return AnimCell{sprite, true, x, y, widthChange, heightChange};
}

struct AnimFrame {
    int32_t duration = 100;
    int32_t cue = 0;
    int32_t sound1 = 0;
    int32_t sound2 = 0;
    std::vector<AnimCell> cells;

    AnimFrame &Lasting(int32_t ms) {
        duration = ms;
        return *this;
    }
    AnimFrame &Cue(int32_t value) {
        cue = value;
        return *this;
    }
    AnimFrame &Sounds(int32_t first, int32_t second = 0) {
        sound1 = first;
        sound2 = second;
        return *this;
    }
    AnimFrame &Track(int32_t track, const AnimCell &cell) {
        if (cells.size() <= static_cast<size_t>(track)) {
            cells.resize(static_cast<size_t>(track) + 1);
        }
        cells[static_cast<size_t>(track)] = cell;
        return *this;
    }
};

class AnimWriter {
public:
    explicit AnimWriter(int32_t trackCount) : trackCount_(trackCount) {}

    // An entry of the first reference table (or of the second).
    AnimWriter &Reference(const char (&type)[5], int32_t id, bool second = false);
    // The same with the type as text of one to four characters, padded with spaces.
    AnimWriter &Reference(const std::string &type, int32_t id, bool second = false);
    AnimWriter &Frame(AnimFrame frame);
    // Writes 0 as the frame table's size (the reader takes frame count x 20).
    AnimWriter &ZeroFrameTableSize() {
        zeroFrameTableSize_ = true;
        return *this;
    }
    // Extra bytes between the frame records and the cells (the table's size says so).
    AnimWriter &FrameTablePadding(int32_t bytes) {
        padding_ = bytes;
        return *this;
    }
    // Header fields written as given instead of as the content says (damaged resources).
    std::optional<int32_t> frameCountField;
    std::optional<int32_t> trackCountField;
    std::optional<int32_t> frameTableSizeField;
    std::optional<int32_t> firstTableSizeField;

    int32_t GetTrackCount() const { return trackCount_; }
    size_t GetFrameCount() const { return frames_.size(); }

    std::vector<uint8_t> Build(bool bigEndian) const;
    std::string BuildString(bool bigEndian) const;

private:
    struct Entry {
        char type[4];
        int32_t id;
    };
    int32_t trackCount_;
    std::vector<Entry> first_;
    std::vector<Entry> second_;
    std::vector<AnimFrame> frames_;
    bool zeroFrameTableSize_ = false;
    int32_t padding_ = 0;
};

} // namespace animwriter
