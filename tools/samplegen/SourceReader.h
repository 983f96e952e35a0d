#pragma once
// SourceReader: how samplegen reads a text source: its lines split into words, and a reader
// of one line's values that stops the tool with the file, the line and what is wrong.

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace samplegen {

// A mistake in a source; main() prints the message and exits with status 1.
struct GenError {
    std::string message;
};

constexpr int kMaxId = 0x7FFFFFFF;

// The whole source (at most a megabyte); GenError when it cannot be read.
std::string ReadSource(const std::filesystem::path &path);

// One line of a source, split into words, with its line number.
struct Line {
    int number;
    std::vector<std::string> words;
    std::string rest; // the line as written, for labels
};

// The lines of a source; blank lines and lines starting with '#' are dropped.
std::vector<Line> Lines(const std::string &text);

class Reader {
public:
    Reader(const std::filesystem::path &file, const Line &line) : file_(file), line_(line) {}

    [[noreturn]] void Fail(const std::string &what) const;
    // Fails unless the line has exactly `words` words, its verb included.
    void Expect(size_t words) const;
    // Word `index` as a whole number from `low` to `high`.
    int Int(size_t index, int low, int high) const;
    // Any text of the line (a part of a word) read the same way.
    int Number(const std::string &text, int low, int high) const;
    // The words from `index` on, as written.
    std::string Rest(size_t index) const;

private:
    const std::filesystem::path &file_;
    const Line &line_;
};

} // namespace samplegen
