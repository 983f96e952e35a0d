/*
 * Turns a text source into lines of words and checks the values taken from them. Text goes from
 * ReadSource to Lines, and a Reader is then built over one Line. The Reader's checks end in Fail,
 * which throws GenError, so callers use a returned value without testing it. It keeps references
 * only, so the path and the Line must outlive it.
 */
#include "tools/samplegen/SourceReader.h"

#include "platform/WholeFile.h"

#include <sstream>
#include <stdexcept>

namespace samplegen {

namespace {

constexpr size_t kMaxSourceBytes = 1 << 20;

} // namespace

std::string ReadSource(const std::filesystem::path &path) {
    std::string bytes;
    if (platform::ReadWholeFile(path, kMaxSourceBytes, bytes) != platform::ReadStatus::ok) {
        throw GenError{path.string() + ": cannot be read"};
    }
    return bytes;
}

std::vector<Line> Lines(const std::string &text) {
    std::vector<Line> lines;
    std::istringstream in(text);
    std::string raw;
    for (int number = 1; std::getline(in, raw); ++number) {
        std::istringstream words(raw);
        Line line{number, {}, raw};
        for (std::string word; words >> word;) {
            line.words.push_back(word);
        }
        // Skipped lines still advance the number, so messages match the source. A kept line has at
        // least one word, which callers rely on when they read words[0].
        if (!line.words.empty() && line.words[0][0] != '#') {
            lines.push_back(std::move(line));
        }
    }
    return lines;
}

void Reader::Fail(const std::string &what) const {
    throw GenError{file_.string() + ":" + std::to_string(line_.number) + ": " + what};
}

void Reader::Expect(size_t words) const {
    if (line_.words.size() != words) {
        Fail("\"" + line_.words[0] + "\" takes " + std::to_string(words - 1) + " values");
    }
}

int Reader::Int(size_t index, int low, int high) const {
    if (index >= line_.words.size()) {
        Fail("a value is missing");
    }
    return Number(line_.words[index], low, high);
}

int Reader::Number(const std::string &text, int low, int high) const {
    size_t used = 0;
    int value = 0;
    try {
        value = std::stoi(text, &used);
    } catch (const std::exception &) {
        used = 0;
    }
    // Empty text needs its own test, because used would be 0 and equal its size. Comparing used
    // with the size refuses "12x", where stoi stops after two characters.
    if (text.empty() || used != text.size() || value < low || value > high) {
        Fail("\"" + text + "\" is not a number from " + std::to_string(low) + " to " +
             std::to_string(high));
    }
    return value;
}

std::string Reader::Rest(size_t index) const {
    std::istringstream in(line_.rest);
    std::string word;
    for (size_t i = 0; i < index; ++i) {
        in >> word;
    }
    std::string rest;
    std::getline(in >> std::ws, rest);
    return rest;
}

} // namespace samplegen
