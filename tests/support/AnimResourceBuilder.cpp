/*
 * Collects references and frames through chained calls and lays them out as the bytes of an
 * animation resource. Build writes a header, the two reference tables, the frame table with its
 * padding, and then the cells of all frames. It leaves the builder unchanged, so one fixture can
 * be built in both byte orders. The optional header fields replace the computed numbers in the
 * header alone, which lets a test make a header that disagrees with its content.
 */
#include "tests/support/AnimResourceBuilder.h"

#include "tests/support/ByteWriter.h"

namespace testsupport {

AnimResourceBuilder &AnimResourceBuilder::Reference(const char (&type)[5], int32_t id,
                                                    bool second) {
    Entry entry{{type[0], type[1], type[2], type[3]}, id};
    (second ? second_ : first_).push_back(entry);
    return *this;
}

AnimResourceBuilder &AnimResourceBuilder::Frame(AnimFrame frame) {
    // Build writes no cell count per frame, so each frame must hold exactly one cell per track:
    // missing cells are filled with defaults and extra ones dropped.
    frame.cells.resize(static_cast<size_t>(trackCount_));
    frames_.push_back(std::move(frame));
    return *this;
}

std::vector<uint8_t> AnimResourceBuilder::Build(bool bigEndian) const {
    const auto frameCount = static_cast<int32_t>(frames_.size());
    // A frame entry is five 32-bit values, and the padding counts as part of the table: 3 frames
    // with 4 bytes of padding give 64.
    const int32_t tableSize = frameCount * 20 + padding_;
    ByteWriter w;
    w.U16(0x1234, bigEndian).U16(0x5678, bigEndian).U32(1, bigEndian).U32(2, bigEndian);
    w.U32(static_cast<uint32_t>(frameCountField.value_or(frameCount)), bigEndian);
    w.U32(static_cast<uint32_t>(trackCountField.value_or(trackCount_)), bigEndian);
    // An explicit size wins over the request for a zero size.
    w.U32(static_cast<uint32_t>(frameTableSizeField.value_or(zeroFrameTableSize_ ? 0 : tableSize)),
          bigEndian);
    w.U32(static_cast<uint32_t>(
              firstTableSizeField.value_or(static_cast<int32_t>(first_.size() * 8))),
          bigEndian);
    w.U32(static_cast<uint32_t>(second_.size() * 8), bigEndian);
    w.U32(0, bigEndian).Zeros(16);
    for (const auto *table : {&first_, &second_}) {
        for (const Entry &entry : *table) {
            // The type's letters keep their order in both byte orders; the id after them follows
            // `bigEndian`. Together they make the 8 bytes per entry counted in the header.
            w.Bytes({static_cast<uint8_t>(entry.type[0]), static_cast<uint8_t>(entry.type[1]),
                     static_cast<uint8_t>(entry.type[2]), static_cast<uint8_t>(entry.type[3])});
            w.U32(static_cast<uint32_t>(entry.id), bigEndian);
        }
    }
    for (const AnimFrame &frame : frames_) {
        w.U32(static_cast<uint32_t>(frame.duration), bigEndian).U32(0xDEADBEEF, bigEndian);
        w.U32(static_cast<uint32_t>(frame.cue), bigEndian);
        w.U32(static_cast<uint32_t>(frame.sound1), bigEndian);
        w.U32(static_cast<uint32_t>(frame.sound2), bigEndian);
    }
    w.Fill(static_cast<size_t>(padding_), 0xAA);
    // Cells follow the whole frame table, 16 bytes each, with y before x.
    for (const AnimFrame &frame : frames_) {
        for (const AnimCell &cell : frame.cells) {
            w.U32(static_cast<uint32_t>(cell.sprite), bigEndian);
            w.U8(cell.changed ? 1 : 0).U8(0x55);
            w.U16(static_cast<uint16_t>(cell.y), bigEndian);
            w.U16(static_cast<uint16_t>(cell.x), bigEndian);
            w.U16(0x7777, bigEndian);
            w.U16(static_cast<uint16_t>(cell.widthChange), bigEndian);
            w.U16(static_cast<uint16_t>(cell.heightChange), bigEndian);
        }
    }
    return w.Bytes();
}

std::string AnimResourceBuilder::BuildString(bool bigEndian) const {
    const std::vector<uint8_t> bytes = Build(bigEndian);
    return std::string(bytes.begin(), bytes.end());
}

} // namespace testsupport
