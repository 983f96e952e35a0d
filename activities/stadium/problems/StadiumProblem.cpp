/*
 * Turns the tab-separated text block of one problem into an `SProblemData`. `Parse` takes the
 * block line by line and puts a fresh `ColumnReader` on each pass over a line; the first line is
 * passed over twice, once for the single values and once for row 0 of the tables. Fields are found
 * purely by the order of reads, so a read added, dropped or moved in `ReadValues` or `ReadRow`
 * shifts all that follow it on the line.
 */
#include "activities/stadium/problems/StadiumProblem.h"

#include "activities/stadium/machines/FSMVocabulary.h"
#include "text/CTextBuffer.h"
#include "text/CTextScanner.h"

#include <cctype>
#include <string_view>

namespace {

constexpr int32_t kValueColumns = 25;
constexpr int32_t kGridCount = 11;
constexpr int32_t kLines = 7;

char Upper(char c) {
    // The cast matters because `toupper` is undefined for negative values, which a plain char
    // above 127 can have.
    return static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
}

std::string_view View(const XString &s) {
    // Does not own the characters: the string must outlive the view.
    return {s.CStr(), s.GetLength()};
}

// Reads the columns of one line in turn; past the last column every read is empty.
class ColumnReader {
public:
    // The scanner keeps a pointer to the line, so the line must outlive the reader and should not
    // be refilled while the reader is in use.
    explicit ColumnReader(CTextBuffer &line) : scanner_(&line, &kTab, 1) {}

    XString Text() {
        // `Text`, `First` and `Number` share `position_`, so each call uses up one column,
        // whatever type it reads.
        XString out;
        scanner_.ReadString(position_, out, kTab, 1, 1);
        return out;
    }
    // The first character; 0 for an empty column.
    char First() {
        char out = 0;
        scanner_.ReadChar(position_, out, kTab, 1, 1);
        return out;
    }
    // The leading decimal number; 0 when there is none.
    int32_t Number() {
        int32_t out = 0;
        scanner_.ReadLong(position_, out, kTab, 1, 1);
        return out;
    }
    // 1 when the column starts with 'y' or 'Y'.
    int32_t Yes() { return Upper(First()) == 'Y' ? 1 : 0; }

private:
    static constexpr char kTab = '\t';
    CTextScanner scanner_;
    int32_t position_ = 0;
};

void ReadValues(ColumnReader &columns, SProblemData &data) {
    // The result is dropped, but the read is needed to step over the column.
    columns.Text(); // 1: not kept
    columns.Text(); // 2: the problem's number, which the problem manager reads itself
    const char kind = columns.First();
    // An empty or unknown letter falls to kind 2, so `kind` is 1 or 2 whatever the text holds.
    data.kind = kind == 'a' || kind == 'A' ? 1 : 2;
    data.text = columns.Text();
    data.introMedia = columns.Number();
    data.hintMedia = columns.Number();
    data.solvedMedia = columns.Number();
    data.arrangementLetter = Upper(columns.First());
    data.stepLimit = columns.Number();
    // One column per slot, columns 10 to 15, each stored as 1 or 0.
    for (int32_t &slot : data.paletteSlots) {
        slot = columns.Yes();
    }
    data.requiredCount = columns.Number();
    data.judgeTarget = columns.Number();
    data.judgeKind = Upper(columns.First());
    data.judgeStep = columns.Number();
    data.judgeCollisions = columns.Yes();
    data.judgeState1 = columns.Text();
    data.judgeState2 = columns.Text();
    data.judgeTransition1 = columns.Text();
    data.judgeTransition2 = columns.Text();
    data.resultMediaFlag = columns.Yes();
}

// Row `row` of every table from columns 26 on.
void ReadRow(ColumnReader &columns, int32_t row, SProblemData &data) {
    for (int32_t grid = 1; grid <= kGridCount; ++grid) {
        for (int32_t column = 0; column < SProblemData::kSide; ++column) {
            // Row 2, column 4 gives cell 18; in table 3 that entry is read from text column 25 + 2
            // x 7 + 5 = 44.
            const auto cell = static_cast<size_t>(row * SProblemData::kSide + column);
            const XString text = columns.Text();
            const char first = text.IsEmpty() ? 0 : text.GetAt(0);
            // Whatever character other than a blank starts the column puts the cell in the set,
            // not just 'x'.
            const char set = first != 0 && first != ' ' ? 'x' : ' ';
            switch (grid) {
            case 1:
                data.startMarks[cell] = StadiumProblem::MarkOfLetter(first);
                break;
            case 2:
                data.startMachines[cell] = StadiumProblem::MachineOfLetter(first);
                break;
            case 3:
                data.expectedMachines[cell] = StadiumProblem::MachineOfLetter(first);
                break;
            case 4:
                data.hintMachines[cell] = StadiumProblem::MachineOfLetter(first);
                break;
            case 5:
                data.hintMarks[cell] = StadiumProblem::MarkOfLetter(first);
                break;
            case 6:
                data.fixedCells[cell] = set;
                break;
            case 7:
                data.countedCells[cell] = set;
                break;
            case 8:
                data.judgedCells[cell] = set;
                break;
            case 9:
                data.finalTransitions[cell] = LookupTransitionName(View(text));
                break;
            case 10:
                data.finalMachines[cell] = StadiumProblem::MachineOfLetter(first);
                break;
            default:
                data.finalStates[cell] = LookupStateName(View(text));
                break;
            }
        }
    }
}

} // namespace

int32_t StadiumProblem::MachineOfLetter(char letter) {
    static constexpr std::string_view kLetters = "UESLFHCVBPKA";
    // The order of the letters sets the numbers: 'U' is at 0 and gives 1, 'b' is at 8 and gives 9,
    // 'A' is at 11 and gives 12.
    const size_t at = letter == 0 ? std::string_view::npos : kLetters.find(Upper(letter));
    return at == std::string_view::npos ? -1 : static_cast<int32_t>(at) + 1;
}

int32_t StadiumProblem::MarkOfLetter(char letter) {
    static constexpr std::string_view kLetters = "YBRA";
    // Numbered in the same way: 'Y' gives 1 and 'r' gives 3.
    const size_t at = letter == 0 ? std::string_view::npos : kLetters.find(Upper(letter));
    return at == std::string_view::npos ? 0 : static_cast<int32_t>(at) + 1;
}

void StadiumProblem::Parse(const CTextBuffer &text) {
    // Scanning works on a copy, so the caller's const buffer is not touched.
    CTextBuffer source(text);
    CTextScanner lines(&source, nullptr, 0);
    int32_t position = 0;
    CTextBuffer line;
    // A text without a first line leaves `data_` as it was.
    if (lines.ReadLine(position, line, 1, 1) == 0) {
        return;
    }
    {
        ColumnReader columns(line);
        ReadValues(columns, data_);
    }
    for (int32_t row = 0; row < kLines; ++row) {
        ColumnReader columns(line);
        // The tables start at column 26 on each line, so the value columns are skipped here, on
        // the later lines too.
        for (int32_t column = 1; column <= kValueColumns; ++column) {
            columns.Text();
        }
        ReadRow(columns, row, data_);
        // A block that ends early leaves the rows after it empty rather than repeating this one.
        if (row + 1 < kLines && lines.ReadLine(position, line, 1, 1) == 0) {
            line = "";
        }
    }
}
