/*
 * Reads a board's text into boxes and cells, then writes them as one little-endian stream. The two
 * stages are kept apart because each count stands ahead of its items, so nothing can be written
 * until the last line has been read and checked. A "box" line opens a box and the "cell" lines
 * after it, parsed by ReadCell, join the latest one.
 */
#include "tools/samplegen/SampleBoard.h"

#include "tools/samplegen/SourceReader.h"

#include <cstdint>
#include <vector>

namespace samplegen {

namespace {

constexpr int32_t kBoardMagic = 500030;
constexpr size_t kMaxBoxes = 8;
constexpr size_t kMaxCells = 6;
constexpr int kMaxMs = 600000;

// The defaults are what a cell writes when its options are left out. The sign "0" of the text is
// stored as a zero byte, not as the character '0'.
struct Cell {
    char sign = 0;
    int32_t rest = 0;
    int32_t period = 250;
    std::vector<int32_t> items;
    int32_t sound = 0;
};

struct Box {
    std::string word;
    std::vector<Cell> cells;
};

class Stream {
public:
    // The stream header: 00 01, then the byte-order mark 2 in the writer's (little-endian)
    // order.
    Stream() : bytes_{'\0', '\1', '\2', '\0'} {}

    void Long(int32_t value) {
        const auto bits = static_cast<uint32_t>(value);
        for (int shift = 0; shift < 32; shift += 8) {
            bytes_.push_back(static_cast<char>((bits >> shift) & 0xFF));
        }
    }
    void Short(int16_t value) {
        const auto bits = static_cast<uint16_t>(value);
        bytes_.push_back(static_cast<char>(bits & 0xFF));
        bytes_.push_back(static_cast<char>(bits >> 8));
    }
    void Char(char value) { bytes_.push_back(value); }
    void String(const std::string &text) {
        // The length counts the closing zero: "CAT" writes 4 and then four bytes, an empty word
        // writes 1 and a single zero.
        Long(static_cast<int32_t>(text.size() + 1));
        bytes_ += text;
        bytes_.push_back('\0');
    }
    const std::string &Bytes() const { return bytes_; }

private:
    std::string bytes_;
};

Cell ReadCell(const Reader &r, const Line &line) {
    if (line.words.size() < 3) {
        r.Fail("\"cell\" takes a sign and at least one picture");
    }
    Cell cell;
    const std::string &sign = line.words[1];
    if (sign == "+" || sign == "-") {
        cell.sign = sign[0];
    } else if (sign != "0") {
        r.Fail("a cell's sign is 0, + or -");
    }
    // Pictures and options may be mixed. The ++i steps over an option's value so that it isn't
    // taken for a picture: "cell + 12 13 rest 1" gives items 12 and 13 and rest 1.
    for (size_t i = 2; i < line.words.size(); ++i) {
        const std::string &word = line.words[i];
        if (word == "sound" || word == "rest" || word == "period") {
            if (i + 1 >= line.words.size()) {
                r.Fail("\"" + word + "\" takes a value");
            }
            if (word == "sound") {
                cell.sound = r.Int(++i, 0, kMaxId);
            } else if (word == "rest") {
                cell.rest = r.Int(++i, 0, 63);
            } else {
                cell.period = r.Int(++i, 1, kMaxMs);
            }
        } else {
            cell.items.push_back(r.Int(i, 1, kMaxId));
        }
    }
    // The word count above doesn't settle this: "cell 0 sound 5" has enough words but no picture.
    if (cell.items.empty()) {
        r.Fail("a cell needs at least one picture");
    }
    // Can be checked only after the loop, since pictures may follow "rest". The index starts at 0,
    // so two pictures allow 0 or 1.
    if (cell.rest >= static_cast<int32_t>(cell.items.size())) {
        r.Fail("the rest frame is not one of the cell's pictures");
    }
    return cell;
}

} // namespace

std::string ReadBoard(const std::filesystem::path &file) {
    // A flag of its own, because an empty answer is allowed and can't show whether the line came.
    bool answered = false;
    std::string answer;
    std::vector<Box> boxes;
    for (const Line &line : Lines(ReadSource(file))) {
        const Reader r(file, line);
        const std::string &verb = line.words[0];
        if (verb == "answer") {
            if (answered) {
                r.Fail("\"answer\" comes once");
            }
            answered = true;
            answer = line.words.size() > 1 ? r.Rest(1) : std::string();
        } else if (verb == "box") {
            if (line.words.size() > 2) {
                r.Fail("a box's word is one word");
            }
            // Tested before the box is added, so the list never grows past the limit.
            if (boxes.size() == kMaxBoxes) {
                r.Fail("a board has at most eight boxes");
            }
            boxes.push_back({line.words.size() == 2 ? line.words[1] : std::string(), {}});
        } else if (verb == "cell") {
            if (boxes.empty()) {
                r.Fail("a cell belongs to a box");
            }
            if (boxes.back().cells.size() == kMaxCells) {
                r.Fail("a picture strip has at most six cells");
            }
            boxes.back().cells.push_back(ReadCell(r, line));
        } else {
            r.Fail("unknown board line \"" + verb + "\"");
        }
    }
    // No single line is at fault here, so the error names only the file.
    if (!answered) {
        throw GenError{file.string() + ": the board needs its \"answer\""};
    }
    Stream out;
    out.Long(kBoardMagic);
    out.String(answer);
    out.Long(static_cast<int32_t>(boxes.size()));
    for (const Box &box : boxes) {
        out.String(box.word);
        out.Long(static_cast<int32_t>(box.cells.size()));
        for (const Cell &cell : box.cells) {
            // The order and widths here are the record's layout. A cell with two pictures takes 1
            // + 4 + 4 + 4 + 8 + 4 + 4 + 2 = 31 bytes.
            out.Char(cell.sign);
            out.Long(cell.rest);
            out.Long(cell.period);
            out.Long(static_cast<int32_t>(cell.items.size()));
            for (const int32_t item : cell.items) {
                out.Long(item);
            }
            out.Long(0); // no held pictures
            out.Long(cell.sound);
            out.Short(0); // no recorded sound
        }
    }
    return out.Bytes();
}

} // namespace samplegen
