/*
 * Gathers the lines of a mystery source into lists and only then writes one big-endian byte
 * stream. The lines may therefore come in any order, while the stream keeps its own: title,
 * conditions, clues, shown attributes. Mistakes within a line are reported with that line, and the
 * row limit, which spans several lines, is checked once all are read.
 */
#include "tools/samplegen/SampleMystery.h"

#include "tools/samplegen/SourceReader.h"

#include <string>

namespace samplegen {

namespace {

constexpr size_t kMaxConditions = 5;
constexpr size_t kMaxClues = 8;
constexpr size_t kMaxRows = 7;

// Appends the highest byte first: 500000 is 0x0007A120 and goes out as 00 07 A1 20.
void PutU32(std::vector<uint8_t> &bytes, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        bytes.push_back(static_cast<uint8_t>(value >> shift));
    }
}

} // namespace

std::vector<uint8_t> ReadMystery(const std::filesystem::path &source) {
    std::string title;
    std::vector<std::vector<uint8_t>> conditions;
    std::vector<std::pair<uint8_t, uint32_t>> clues;
    std::vector<uint8_t> shown;
    for (const Line &line : Lines(ReadSource(source))) {
        const Reader r(source, line);
        const std::string &verb = line.words[0];
        if (verb == "title") {
            // A second title replaces the first. With no title line the text stays empty and is
            // still written, as length 1 and a zero byte.
            title = r.Rest(1);
        } else if (verb == "condition") {
            if (line.words.size() < 4) {
                r.Fail("\"condition\" wants an attribute, the answer and the values offered");
            }
            if (conditions.size() == kMaxConditions) {
                r.Fail("at most 5 conditions");
            }
            // The third byte counts the offered values, so the verb, attribute and answer are
            // taken off: "condition 3 7 5 6 7" has six words and becomes 3, 7, 3, 5, 6, 7.
            std::vector<uint8_t> condition = {static_cast<uint8_t>(r.Int(1, 1, 15)),
                                              static_cast<uint8_t>(r.Int(2, 0, 255)),
                                              static_cast<uint8_t>(line.words.size() - 3)};
            for (size_t i = 3; i < line.words.size(); ++i) {
                condition.push_back(static_cast<uint8_t>(r.Int(i, 0, 255)));
            }
            conditions.push_back(std::move(condition));
        } else if (verb == "clue") {
            r.Expect(3);
            const std::string &kind = line.words[1];
            // Code 3 only marks an unknown kind and is refused before a clue is stored.
            const uint8_t code = kind == "picture" ? 0
                                 : kind == "text"  ? 1
                                 : kind == "sound" ? 2
                                                   : 3;
            if (code == 3) {
                r.Fail("a clue is a picture, a text or a sound");
            }
            if (clues.size() == kMaxClues) {
                r.Fail("at most 8 clues");
            }
            clues.emplace_back(code, static_cast<uint32_t>(r.Int(2, 1, kMaxId)));
        } else if (verb == "shown") {
            for (size_t i = 1; i < line.words.size(); ++i) {
                shown.push_back(static_cast<uint8_t>(r.Int(i, 1, 15)));
            }
        } else {
            r.Fail("unknown line \"" + verb + "\"");
        }
    }
    // Conditions and shown attributes share the rows: five conditions leave room for two shown
    // attributes.
    if (conditions.size() + shown.size() > kMaxRows) {
        throw GenError{source.string() +
                       ": the answer and the shown attributes name more than 7 rows"};
    }
    // The stream header: 00 01, then the byte-order mark 2, big-endian.
    std::vector<uint8_t> bytes = {0, 1, 0, 2};
    // The length counts the closing zero byte too: "Hi" is written as 00 00 00 03, 48 69, 00.
    PutU32(bytes, static_cast<uint32_t>(title.size() + 1));
    bytes.insert(bytes.end(), title.begin(), title.end());
    bytes.push_back(0);
    bytes.push_back(static_cast<uint8_t>(conditions.size()));
    for (const std::vector<uint8_t> &condition : conditions) {
        bytes.insert(bytes.end(), condition.begin(), condition.end());
    }
    bytes.push_back(static_cast<uint8_t>(clues.size()));
    for (const auto &[kind, id] : clues) {
        bytes.push_back(kind);
        PutU32(bytes, id);
    }
    bytes.push_back(static_cast<uint8_t>(shown.size()));
    bytes.insert(bytes.end(), shown.begin(), shown.end());
    return bytes;
}

} // namespace samplegen
