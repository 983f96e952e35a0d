/*
 * Converts set-ups, machine rules and problem lists from text into resource bytes.
 * MakeStadiumSource picks the converter by the file name's ending and, for ".TEX.txt", by the
 * first word; the converter returns its whole result before anything is written, so a GenError
 * leaves no partial output. SetUp and Rules collect their values in a StreamBytes, while Problems
 * gathers each problem in a Problem, runs CheckHints on it and lets ProblemText lay it out. A
 * Problem stores indexes into the list of lines, so it has a meaning only together with that list.
 */
#include "tools/samplegen/StadiumSources.h"

#include "platform/WholeFile.h"
#include "tools/samplegen/SourceReader.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <string>
#include <vector>

namespace samplegen {
namespace {

namespace fs = std::filesystem;

constexpr int kSide = 7;
constexpr int kColumns = 25;
constexpr int kGrids = 11;
constexpr int kShortLow = -32768;
constexpr int kShortHigh = 32767;

// Compares backwards from both ends, ignoring case. The size test comes first because equal reads
// tail.size() characters of the name.
bool HasSuffix(const std::string &name, const std::string &tail) {
    return name.size() >= tail.size() &&
           std::equal(tail.rbegin(), tail.rend(), name.rbegin(), [](char a, char b) {
               return std::toupper(static_cast<unsigned char>(a)) ==
                      std::toupper(static_cast<unsigned char>(b));
           });
}

// A framework stream in this machine's (little-endian) order: its header, then the values.
class StreamBytes {
public:
    // The length is given because the literal starts with a zero byte and would otherwise count as
    // empty.
    StreamBytes() : bytes_("\x00\x01\x02\x00", 4) {}
    // Low byte first; a negative value keeps its two's complement bits, so -1 becomes FF FF.
    void Short(int value) {
        bytes_.push_back(static_cast<char>(value & 0xFF));
        bytes_.push_back(static_cast<char>((value >> 8) & 0xFF));
    }
    void Long(int32_t value) {
        for (int shift = 0; shift < 32; shift += 8) {
            bytes_.push_back(static_cast<char>((static_cast<uint32_t>(value) >> shift) & 0xFF));
        }
    }
    const std::string &Bytes() const { return bytes_; }

private:
    std::string bytes_;
};

// A stol exception, leftover characters and a value outside 16 bits all reach Fail, which throws,
// so no return follows it.
int Number(const Reader &reader, const std::string &word) {
    try {
        size_t used = 0;
        const long value = std::stol(word, &used);
        if (used == word.size() && value >= kShortLow && value <= kShortHigh) {
            return static_cast<int>(value);
        }
    } catch (const std::exception &) {
    }
    reader.Fail("\"" + word + "\" is no 16-bit number");
}

std::string Rules(const fs::path &source, const std::vector<Line> &lines) {
    StreamBytes out;
    for (size_t i = 1; i < lines.size(); ++i) {
        const Reader reader(source, lines[i]);
        const std::vector<std::string> &words = lines[i].words;
        // One machine, one from value, eight conditions and four closing values make 14 words. A
        // condition gives two shorts, so a record has 2 + 16 + 4 = 22.
        reader.Expect(14);
        out.Short(reader.Int(0, 1, 18));
        out.Short(Number(reader, words[1]));
        for (size_t c = 2; c < 10; ++c) {
            const size_t colon = words[c].find(':');
            // "5:2" writes 5 and 2, a bare "5" writes 5 and 0. Without a colon, substr(0, npos)
            // takes the whole word; "5:" fails because nothing follows the colon.
            out.Short(Number(reader, words[c].substr(0, colon)));
            out.Short(colon == std::string::npos ? 0 : Number(reader, words[c].substr(colon + 1)));
        }
        for (size_t v = 10; v < 14; ++v) {
            out.Short(Number(reader, words[v]));
        }
    }
    return out.Bytes();
}

// One problem's seven lines as the problem reader takes them.
struct Problem {
    std::vector<std::string> values;
    std::array<std::array<std::string, kSide * kSide>, kGrids> grids;
    size_t valuesAt = 0;                 // the index of its "values" line
    // Index 0 is the line with the form word, so no "grid" line can have it and 0 is free to mean
    // absent.
    std::array<size_t, kGrids> gridAt{}; // the index of each "grid G" line, 0 when left out
};

// Positions in Problem::grids, one less than the grid number in the source: 3 is "grid 4".
constexpr size_t kStartMarks = 0;
constexpr size_t kHintMachines = 3;
constexpr size_t kHintMarks = 4;

// The mark the game reads from a cell of a mark grid: 1 to 4, else 0 (no tint).
int MarkOf(const std::string &cell) {
    // The position in this string plus one is the mark, so the order matters. Only the cell's
    // first character counts, in either case: "r" gives 3.
    const std::string marks = "YBRA";
    const size_t at =
        cell.empty()
            ? std::string::npos
            : marks.find(static_cast<char>(std::toupper(static_cast<unsigned char>(cell[0]))));
    return at == std::string::npos ? 0 : static_cast<int>(at) + 1;
}

bool IsMachineLetter(const std::string &cell) {
    return !cell.empty() &&
           std::string("UESLFHCVBPKA")
                   .find(static_cast<char>(std::toupper(static_cast<unsigned char>(cell[0])))) !=
               std::string::npos;
}

// The hints must show something: the first tints the seats of the hint marks (grid 5) in place
// of the start's (grid 1), the later ones flash the machines of grid 4 on their seats. A mark
// that tints nothing, a machine that is none, a hinted seat left untinted or a hint that changes
// no seat's tint stops the build at its line.
void CheckHints(const fs::path &source, const std::vector<Line> &lines, const Problem &problem) {
    const Reader values(source, lines[problem.valuesAt]);
    const auto rowReader = [&](size_t grid, int cell) {
        // Cell 16 lies in row 2, which is three lines after the "grid" line. This holds only for a
        // grid that was given, hence the test below before the first use.
        return Reader(source, lines[problem.gridAt[grid] + 1 + static_cast<size_t>(cell / kSide)]);
    };
    if (problem.gridAt[kHintMachines] == 0 || problem.gridAt[kHintMarks] == 0) {
        values.Fail("a problem needs its hints: \"grid 4\" (the machines the later hints flash) "
                    "and \"grid 5\" (the seats the first hint tints)");
    }
    bool flashes = false;
    bool tintChanges = false;
    for (int cell = 0; cell < kSide * kSide; ++cell) {
        const size_t i = static_cast<size_t>(cell);
        const std::string &mark = problem.grids[kHintMarks][i];
        const std::string &machine = problem.grids[kHintMachines][i];
        const std::string seat = "seat (row " + std::to_string(cell / kSide) + ", column " +
                                 std::to_string(cell % kSide) + ")";
        if (!mark.empty() && MarkOf(mark) == 0) {
            rowReader(kHintMarks, cell)
                .Fail("the hint mark \"" + mark + "\" of " + seat +
                      " tints nothing: a mark is Y, B, R or A");
        }
        if (!machine.empty() && !IsMachineLetter(machine)) {
            rowReader(kHintMachines, cell)
                .Fail("\"" + machine + "\" at " + seat + " is no machine letter");
        }
        if (!machine.empty()) {
            flashes = true;
            // An empty mark passes the first test but not this one: a machine needs a tint, while
            // a mark may stand without a machine.
            if (MarkOf(mark) == 0) {
                rowReader(kHintMarks, cell)
                    .Fail("the hint mark of " + seat +
                          " tints nothing, though grid 4 hints a machine there");
            }
        }
        // Compares marks, not text: "y" against "Y" is no change, while leaving out a start mark
        // is one. A missing grid 1 counts as no tint on any seat.
        tintChanges = tintChanges || MarkOf(mark) != MarkOf(problem.grids[kStartMarks][i]);
    }
    if (!flashes) {
        Reader(source, lines[problem.gridAt[kHintMachines]])
            .Fail("the hints name no machine: the later hints would flash nothing");
    }
    if (!tintChanges) {
        Reader(source, lines[problem.gridAt[kHintMarks]])
            .Fail("the hint marks tint nothing the start's marks (grid 1) do not: the first "
                  "hint would change no seat");
    }
}

std::string ProblemText(const Problem &problem) {
    std::string text;
    for (int row = 0; row < kSide; ++row) {
        // Only the first line carries the values; the others start with 25 empty columns so that
        // the grid cells keep their place. Each line has 25 + 11 * 7 = 102 columns, grids left out
        // included.
        std::vector<std::string> columns(kColumns);
        if (row == 0) {
            columns = problem.values;
        }
        for (const auto &grid : problem.grids) {
            for (int column = 0; column < kSide; ++column) {
                columns.push_back(grid[static_cast<size_t>(row * kSide + column)]);
            }
        }
        for (size_t c = 0; c < columns.size(); ++c) {
            text += (c != 0 ? "\t" : "") + columns[c];
        }
        text += "\r\n";
    }
    return text;
}

// Seven rows of seven cells after line `at`; "." stands for an empty cell.
std::array<std::string, kSide * kSide> Cells(const fs::path &source, const std::vector<Line> &lines,
                                             size_t at) {
    std::array<std::string, kSide * kSide> cells{};
    for (int row = 0; row < kSide; ++row) {
        // Tested before each row is read, so a source that ends early fails at the grid's own line
        // instead of reading past the list.
        if (at + 1 + static_cast<size_t>(row) >= lines.size()) {
            Reader(source, lines[at]).Fail("seven rows of seven cells must follow");
        }
        const Line &line = lines[at + 1 + static_cast<size_t>(row)];
        Reader(source, line).Expect(kSide);
        for (int column = 0; column < kSide; ++column) {
            const std::string &word = line.words[static_cast<size_t>(column)];
            cells[static_cast<size_t>(row * kSide + column)] = word == "." ? "" : word;
        }
    }
    return cells;
}

std::string Problems(const fs::path &source, const std::vector<Line> &lines) {
    std::string text;
    Problem problem;
    bool open = false;
    for (size_t i = 1; i < lines.size(); ++i) {
        const Reader reader(source, lines[i]);
        const std::string &verb = lines[i].words[0];
        if (verb == "values") {
            // A problem is complete only at the next "values" line or the end of the source. Its
            // grids may come in any order, and CheckHints needs them all.
            if (open) {
                CheckHints(source, lines, problem);
                text += ProblemText(problem);
            }
            problem = Problem{};
            problem.valuesAt = i;
            open = true;
            const std::string rest = lines[i].rest.substr(lines[i].rest.find("values") + 6);
            std::string field;
            // The added "|" closes the last field: "a | b|" gives "a", "b" and an empty third one.
            // Spaces around a field go, spaces inside it stay.
            for (char c : rest + "|") {
                if (c == '|') {
                    const size_t first = field.find_first_not_of(' ');
                    const size_t last = field.find_last_not_of(' ');
                    problem.values.push_back(
                        first == std::string::npos ? "" : field.substr(first, last - first + 1));
                    field.clear();
                } else {
                    field += c;
                }
            }
            if (problem.values.size() != kColumns) {
                reader.Fail("\"values\" takes 25 columns separated by |");
            }
        } else if (verb == "grid") {
            if (!open) {
                reader.Fail("a grid comes after its problem's \"values\"");
            }
            reader.Expect(2);
            const size_t grid = static_cast<size_t>(reader.Int(1, 1, kGrids) - 1);
            // A grid given twice keeps the later cells and line. Cells has checked that seven rows
            // follow, so the skip below stays within the list.
            problem.grids[grid] = Cells(source, lines, i);
            problem.gridAt[grid] = i;
            // Passes the seven rows; the loop's own ++i then reaches the line after them.
            i += kSide;
        } else {
            reader.Fail("unknown line \"" + verb + "\"");
        }
    }
    if (open) {
        CheckHints(source, lines, problem);
        text += ProblemText(problem);
    }
    return text;
}

std::string SetUp(const fs::path &source) {
    const std::vector<Line> lines = Lines(ReadSource(source));
    int32_t tag = 100010;
    size_t first = 0;
    if (!lines.empty() && lines[0].words[0] == "tag") {
        const Reader reader(source, lines[0]);
        reader.Expect(2);
        tag = reader.Int(1, 0, kMaxId);
        first = 1;
    }
    // Names only the file, since an empty source has no line to point at.
    if (lines.size() != first + kSide) {
        throw GenError{source.string() + ": a set-up is seven rows of seven seats"};
    }
    StreamBytes out;
    // The four header bytes, four for the tag and 49 * 2 for the seats make 106 bytes. The default
    // tag 100010 is written as AA 86 01 00.
    out.Long(tag);
    for (size_t row = first; row < lines.size(); ++row) {
        const Reader reader(source, lines[row]);
        reader.Expect(kSide);
        for (const std::string &word : lines[row].words) {
            out.Short(word == "." ? -1 : Number(reader, word));
        }
    }
    return out.Bytes();
}

} // namespace

bool MakeStadiumSource(const fs::path &outDir, const fs::path &source) {
    const std::string name = source.filename().string();
    std::string bytes;
    if (HasSuffix(name, ".SAV.txt")) {
        bytes = SetUp(source);
    } else if (HasSuffix(name, ".TEX.txt")) {
        const std::vector<Line> lines = Lines(ReadSource(source));
        const std::string form = lines.empty() ? "" : lines[0].words[0];
        if (form == "rules") {
            bytes = Rules(source, lines);
        } else if (form == "problems") {
            bytes = Problems(source, lines);
        } else {
            return false; // a plain text of rows
        }
    } else {
        return false;
    }
    // Cuts ".txt" from the name, so "12.SAV.txt" is written as "12.SAV".
    platform::WriteFileAtomically(outDir / name.substr(0, name.size() - 4), bytes);
    return true;
}

} // namespace samplegen
