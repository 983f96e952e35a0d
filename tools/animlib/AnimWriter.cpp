/*
 * Collects references and frames in memory and serialises them as header, two reference tables,
 * frame records, padding and cell records. Build changes nothing in the writer, so one filled
 * writer can give both byte orders. An override changes its header field alone, not the data that
 * follows.
 */
#include "tools/animlib/AnimWriter.h"

#include "tools/orblib/ByteOut.h"

namespace animwriter {

namespace {

// Owns the bytes it writes, so one writer makes one resource.
class Bytes : private std::vector<uint8_t>, public orb::ByteOut {
public:
    // The vector is the first base, so it is already built when ByteOut receives it.
    explicit Bytes(bool bigEndian) : ByteOut(*this, bigEndian) {}

    std::vector<uint8_t> Take() { return std::move(*this); }
};

} // namespace

AnimWriter &AnimWriter::Reference(const char (&type)[5], int32_t id, bool second) {
    return Reference(std::string(type, 4), id, second);
}

AnimWriter &AnimWriter::Reference(const std::string &type, int32_t id, bool second) {
    Entry entry{{' ', ' ', ' ', ' '}, id};
    for (size_t i = 0; i < 4 && i < type.size(); ++i) {
        entry.type[i] = type[i];
    }
    (second ? second_ : first_).push_back(entry);
    return *this;
}

AnimWriter &AnimWriter::Frame(AnimFrame frame) {
    // Cuts surplus cells as well as adding missing ones. Cell records carry no frame or track
    // number, so each frame must supply exactly trackCount_ of them.
    frame.cells.resize(static_cast<size_t>(trackCount_));
    frames_.push_back(std::move(frame));
    return *this;
}

std::vector<uint8_t> AnimWriter::Build(bool bigEndian) const {
    const auto frameCount = static_cast<int32_t>(frames_.size());
    // A frame record is five 4-byte words, 20 bytes: 3 frames with 8 bytes of padding give 68.
    const int32_t tableSize = frameCount * 20 + padding_;
    Bytes w(bigEndian);
    // The 52-byte header: a stream mark, a version, the counts and sizes, then spare fields.
    w.U16(0x1234);
    w.U16(0x5678);
    w.U32(1);
    w.U32(2);
    w.I32(frameCountField.value_or(frameCount));
    w.I32(trackCountField.value_or(trackCount_));
    w.I32(frameTableSizeField.value_or(zeroFrameTableSize_ ? 0 : tableSize));
    w.I32(firstTableSizeField.value_or(static_cast<int32_t>(first_.size() * 8)));
    w.U32(static_cast<uint32_t>(second_.size() * 8));
    w.U32(0);
    w.Fill(16, 0);
    for (const auto *table : {&first_, &second_}) {
        for (const Entry &entry : *table) {
            // Written byte by byte, so the type reads the same in either byte order.
            for (char c : entry.type) {
                w.U8(static_cast<uint8_t>(c));
            }
            w.I32(entry.id);
        }
    }
    for (const AnimFrame &frame : frames_) {
        w.I32(frame.duration);
        w.U32(0xDEADBEEF); // a word the reader ignores
        w.I32(frame.cue);
        w.I32(frame.sound1);
        w.I32(frame.sound2);
    }
    w.Fill(static_cast<size_t>(padding_), 0xAA);
    for (const AnimFrame &frame : frames_) {
        for (const AnimCell &cell : frame.cells) {
            w.I32(cell.sprite);
            w.U8(cell.changed ? 1 : 0);
            w.U8(0x55);
            // y goes out before x, the reverse of AnimCell's order.
            w.I16(cell.y);
            w.I16(cell.x);
            w.U16(0x7777);
            w.I16(cell.widthChange);
            w.I16(cell.heightChange);
        }
    }
    return w.Take();
}

std::string AnimWriter::BuildString(bool bigEndian) const {
    const std::vector<uint8_t> bytes = Build(bigEndian);
    return std::string(bytes.begin(), bytes.end());
}

} // namespace animwriter
