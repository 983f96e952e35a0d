/*
 * Parses show and flight path text line by line and returns each as one little-endian byte string.
 * Both readers take the same course: Lines splits the source, a Reader tied to the line checks its
 * words, and the checked values go straight into a StreamBytes in record order. Records have a
 * fixed size, so a field left out of the text is still written, with a value that stands for "no
 * change". The code after a call to Fail counts on that call not returning, as it goes on to use
 * the value just refused.
 */
#include "tools/samplegen/AirShowSources.h"

#include "tools/samplegen/SourceReader.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <sstream>
#include <vector>

namespace samplegen {

namespace {

namespace fs = std::filesystem;

constexpr int32_t kShowMagic = 600010;
// Thousandths accepts at most 500.0 either way, so a speed from the text stays within -500000 to
// 500000 and can't be mistaken for this mark.
constexpr int32_t kNoSpeed = 999000; // 999.0 in thousandths: "no change"
constexpr int kLastCode = 16;

// A little-endian framework stream: its header, then the values.
class StreamBytes {
public:
    StreamBytes() : bytes_{'\0', '\1', '\2', '\0'} {}
    // Writes the low 16 bits, low byte first; a "no change" of -1 comes out as FF FF.
    void Short(int value) {
        bytes_.push_back(static_cast<char>(value & 0xFF));
        bytes_.push_back(static_cast<char>((value >> 8) & 0xFF));
    }
    void Long(int32_t value) {
        // Shifting the unsigned form keeps the bit pattern of negative speeds; kNoSpeed, 999000,
        // is written as 58 3E 0F 00.
        const auto bits = static_cast<uint32_t>(value);
        for (int shift = 0; shift < 32; shift += 8) {
            bytes_.push_back(static_cast<char>((bits >> shift) & 0xFF));
        }
    }
    const std::string &Bytes() const { return bytes_; }

private:
    std::string bytes_;
};

std::vector<std::string> Split(const std::string &text, char separator) {
    std::vector<std::string> parts;
    std::istringstream in(text);
    for (std::string part; std::getline(in, part, separator);) {
        parts.push_back(part);
    }
    // std::getline gives nothing after a closing separator, so "1,2," would come out as two parts;
    // the empty third is added here so that Triple counts it.
    if (!text.empty() && text.back() == separator) {
        parts.emplace_back();
    }
    return parts;
}

// A speed in pixels a step, as thousandths.
int32_t Thousandths(const Reader &r, const std::string &text) {
    size_t used = 0;
    double value = 0;
    try {
        value = std::stod(text, &used);
    } catch (const std::exception &) {
        // A failed conversion leaves a length of 0, which no text but the empty one matches, and
        // that has its own test below. Text with a tail, such as "1.5x", fails because only 3 of
        // its 4 characters are used.
        used = 0;
    }
    if (text.empty() || used != text.size() || std::fabs(value) > 500.0) {
        r.Fail("\"" + text + "\" is not a speed from -500 to 500");
    }
    // Rounds instead of cutting, so that a decimal which binary holds slightly too low doesn't
    // lose a thousandth; "-2.5" gives -2500.
    return static_cast<int32_t>(std::lround(value * 1000.0));
}

// Three comma-separated values, "-" for "no change".
template <typename Value, typename Parse>
std::array<Value, 3> Triple(const Reader &r, const std::string &text, Value none, Parse parse) {
    const std::vector<std::string> parts = Split(text, ',');
    // The count is checked before the loop below indexes three parts.
    if (parts.size() != 3) {
        r.Fail("\"" + text + "\" is not three values X,Y,Z");
    }
    std::array<Value, 3> values{};
    for (size_t i = 0; i < 3; ++i) {
        // Only a lone "-" means none; "-5" goes on to parse as a number.
        values[i] = parts[i] == "-" ? none : parse(parts[i]);
    }
    return values;
}

} // namespace

std::string ReadShow(const fs::path &file) {
    StreamBytes out;
    out.Long(kShowMagic);
    for (const Line &line : Lines(ReadSource(file))) {
        const Reader r(file, line);
        const std::string &verb = line.words[0];
        int kind = 0;
        // The usual line has a verb, its planes and an argument. "refuel" drops the argument;
        // "blank" drops both and keeps kind 0 with no plane flags.
        size_t words = 3;
        if (verb == "altitude") {
            kind = 2;
        } else if (verb == "refuel") {
            kind = 4;
            words = 2;
        } else if (verb == "trick") {
            kind = 9;
        } else if (verb == "blank") {
            words = 1;
        } else {
            r.Fail("unknown show line \"" + verb + "\"");
        }
        // The word count must be settled before words 1 and 2 are read below.
        r.Expect(words);
        std::array<int, 6> planes{};
        if (words >= 2) {
            for (const std::string &plane : Split(line.words[1], ',')) {
                const int number = r.Number(plane, 0, 5);
                if (planes[static_cast<size_t>(number)] != 0) {
                    r.Fail("plane " + plane + " comes twice");
                }
                planes[static_cast<size_t>(number)] = 1;
            }
        }
        // Nine 16-bit values make the 18-byte record: "refuel 0,2" writes 1 0 1 0 0 0, then 4, 0,
        // 0.
        for (const int plane : planes) {
            out.Short(plane);
        }
        out.Short(kind);
        // Word 2 exists only for "altitude" and "trick", so the other kinds must not read it and
        // write 0.
        out.Short(kind == 2 ? r.Int(2, 0, 3) : kind == 9 ? r.Int(2, 0, 8) : 0);
        out.Short(0);
    }
    return out.Bytes();
}

std::string ReadFlightPath(const fs::path &file) {
    StreamBytes out;
    int segments = 0;
    for (const Line &line : Lines(ReadSource(file))) {
        const Reader r(file, line);
        if (line.words[0] != "segment") {
            r.Fail("unknown path line \"" + line.words[0] + "\"");
        }
        // These defaults are what a field left out writes. They are declared inside the loop, so
        // nothing carries over from one segment to the next, and they lie outside what the text
        // may give: rate 99 is beyond 36, bank 9 above 8.
        std::array<int, 3> position{-1, -1, -1};
        std::array<int32_t, 3> velocity{kNoSpeed, kNoSpeed, kNoSpeed};
        std::array<int32_t, 3> acceleration{kNoSpeed, kNoSpeed, kNoSpeed};
        std::array<int, 3> target{-1, -1, -1};
        int heading = -1;
        int rate = 99;
        int until = -1;
        int bank = 9;
        int pitch = -1;
        int animate = 0;
        int start = 0;
        int end = 0;
        const auto whole = [&r](int low, int high) {
            // The inner function copies low and high because they are gone once the outer one has
            // returned, while r lives on for the whole line.
            return [&r, low, high](const std::string &text) { return r.Number(text, low, high); };
        };
        const auto speed = [&r](const std::string &text) { return Thousandths(r, text); };
        // Fields may come in any order, and one given twice keeps its last value.
        for (size_t i = 1; i < line.words.size(); ++i) {
            const std::string &word = line.words[i];
            if (word == "animate") {
                animate = 1;
                continue;
            }
            const size_t equals = word.find('=');
            if (equals == std::string::npos) {
                r.Fail("\"" + word + "\" is not NAME=VALUE");
            }
            const std::string name = word.substr(0, equals);
            const std::string value = word.substr(equals + 1);
            if (name == "pos") {
                position = Triple(r, value, -1, whole(-2000, 2000));
                // Looks at the text again, because after Triple both "-" and "-1" have become -1.
                for (const std::string &part : Split(value, ',')) {
                    if (part == "-1") {
                        r.Fail("a position of -1 reads as \"no change\"; write \"-\" for that");
                    }
                }
            } else if (name == "target") {
                // The game reads a target below 0 as none.
                target = Triple(r, value, -1, whole(0, 2000));
            } else if (name == "vel") {
                velocity = Triple(r, value, kNoSpeed, speed);
            } else if (name == "acc") {
                acceleration = Triple(r, value, kNoSpeed, speed);
            } else if (name == "heading") {
                heading = r.Number(value, 0, 359);
            } else if (name == "rate") {
                rate = r.Number(value, -36, 36);
            } else if (name == "until") {
                until = r.Number(value, 0, 360);
            } else if (name == "bank") {
                bank = r.Number(value, 0, 8);
            } else if (name == "pitch") {
                // Only these pick an image bank (1, 2 or 3).
                pitch = r.Number(value, 0, 20);
                if (pitch % 10 != 0) {
                    r.Fail("a pitch is 0, 10 or 20");
                }
            } else if (name == "start") {
                start = r.Number(value, 1, kLastCode);
            } else if (name == "end") {
                end = r.Number(value, 1, kLastCode);
            } else {
                r.Fail("unknown segment field \"" + name + "\"");
            }
        }
        // Each axis takes 2 + 4 + 4 + 2 = 12 bytes and the eight values after them 16, which makes
        // the record's 52.
        for (size_t axis = 0; axis < 3; ++axis) {
            out.Short(position[axis]);
            out.Long(velocity[axis]);
            out.Long(acceleration[axis]);
            out.Short(target[axis]);
        }
        out.Short(heading);
        out.Short(rate);
        out.Short(until);
        out.Short(bank);
        out.Short(pitch);
        out.Short(animate);
        out.Short(start);
        out.Short(end);
        ++segments;
    }
    if (segments == 0) {
        throw GenError{file.string() + ": the path has no \"segment\""};
    }
    return out.Bytes();
}

} // namespace samplegen
