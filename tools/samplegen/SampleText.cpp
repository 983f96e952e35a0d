#include "tools/samplegen/SampleText.h"

#include "tools/samplegen/SourceReader.h"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace samplegen {

namespace {

size_t Columns(const std::string &row) {
    return static_cast<size_t>(std::count(row.begin(), row.end(), '|')) + 1;
}

// A reader takes as many columns as the widest row has and treats only the last as the note,
// so a shorter row would hand its note over as a word: each row must reach the last column,
// and hold its note there.
void CheckNotes(const std::filesystem::path &file, const std::vector<Line> &rows) {
    size_t widest = 0;
    for (const Line &row : rows) {
        widest = std::max(widest, Columns(row.rest));
    }
    for (const Line &row : rows) {
        const Reader r(file, row);
        const size_t columns = Columns(row.rest);
        // The last cell (the whole row when it has one).
        const std::string note = row.rest.substr(row.rest.rfind('|') + 1);
        if (widest < 2) {
            r.Fail("a table of notes needs a column for its notes after the others");
        }
        if (columns < widest) {
            r.Fail("the note \"" + note + "\" stands in column " + std::to_string(columns) +
                   ", not in the last column, " + std::to_string(widest) +
                   ", and would be read as a word: leave the columns before it empty");
        }
        if (note.find_first_not_of(' ') == std::string::npos) {
            r.Fail("the row has no note in the table's last column");
        }
    }
}

} // namespace

std::string ReadTextRows(const std::filesystem::path &file) {
    std::vector<Line> lines = Lines(ReadSource(file));
    for (Line &line : lines) {
        while (!line.rest.empty() && (line.rest.back() == '\r' || line.rest.back() == ' ')) {
            line.rest.pop_back();
        }
    }
    if (!lines.empty() && lines.front().words.size() == 1 && lines.front().words[0] == "notes") {
        lines.erase(lines.begin());
        CheckNotes(file, lines);
    }
    std::string text;
    for (const Line &line : lines) {
        std::string row = line.rest;
        std::replace(row.begin(), row.end(), '|', '\t');
        text += row + "\r\n";
    }
    return text;
}

} // namespace samplegen
