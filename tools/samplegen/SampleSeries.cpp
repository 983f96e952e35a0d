/*
 * Expands one series source into a numbered family of members and writes them out beside a list of
 * their files. The "axis" lines span a grid of whole numbers. For each point of it the remaining
 * lines have their {...} expressions worked out, top to bottom, against one table of names, which
 * "set" lines extend as they are met. The finished lines go to the caller's maker, which returns
 * the member's bytes, unless a "keep" line came to zero. Parsing faults travel as plain strings
 * until the substitution step adds the source and line to them. Nothing is written until every
 * member has been made.
 */
#include "tools/samplegen/SampleSeries.h"

#include "platform/WholeFile.h"
#include "tools/samplegen/SamplePicture.h"
#include "tools/samplegen/SourceReader.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace samplegen {

namespace {

namespace fs = std::filesystem;

// Counts the combinations of axis values before any "keep" line drops some, so a sparse series can
// reach the limit with few members to show for it.
constexpr int64_t kMaxFrames = 10000;
// Two values within this limit multiply to at most 2^60, so an int64_t holds the result until
// Checked has looked at it.
constexpr int64_t kMaxValue = 1 << 30;

using Names = std::map<std::string, int64_t>;

// Whole-number expressions over the series' names; any fault throws the message to report.
class Expression {
public:
    // Keeps a view of the text and a reference to the names, so both must outlive the object.
    Expression(std::string_view text, const Names &names) : text_(text), names_(names) {}

    // The whole text must be used up: "2 3" stops after the 2 and is reported for its 3. The read
    // position is not reset, so an Expression serves for one call.
    int64_t Evaluate() {
        const int64_t value = Comparison();
        Skip();
        if (at_ != text_.size()) {
            throw std::string("unexpected \"") + text_[at_] + "\"";
        }
        return value;
    }

private:
    void Skip() {
        while (at_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[at_]))) {
            ++at_;
        }
    }
    // Steps over white space even when the character does not match, so a failed try costs nothing
    // and the next one starts at the same symbol.
    bool Take(char c) {
        Skip();
        if (at_ < text_.size() && text_[at_] == c) {
            ++at_;
            return true;
        }
        return false;
    }
    // Applied after +, - and *, and to literals. Division and remainder cannot enlarge a value,
    // and the limit is the same on both sides of zero, so negation needs no check either.
    static int64_t Checked(int64_t value) {
        if (value > kMaxValue || value < -kMaxValue) {
            throw std::string("a value grows too large");
        }
        return value;
    }
    // A comparison is 1 when it holds, else 0.
    int64_t Comparison() {
        const int64_t left = Sum();
        Skip();
        // The two-character operators come first; otherwise "<=" would match as "<" and leave a
        // stray "=" for Sum to stumble on.
        static constexpr std::string_view kOperators[] = {"<=", ">=", "==", "!=", "<", ">"};
        for (std::string_view op : kOperators) {
            if (text_.substr(at_, op.size()) == op) {
                at_ += op.size();
                const int64_t right = Sum();
                const bool holds = op == "<="   ? left <= right
                                   : op == ">=" ? left >= right
                                   : op == "==" ? left == right
                                   : op == "!=" ? left != right
                                   : op == "<"  ? left < right
                                                : left > right;
                return holds ? 1 : 0;
            }
        }
        // At most one comparison is taken at each level, so "a < b < c" is refused at its second
        // "<", while "(a < b) < c" compares the 0 or 1 with c.
        return left;
    }
    // Calls Product for each operand, so 1 + 2 * 3 is 7, and works from the left, so 10 - 3 - 2 is
    // 5.
    int64_t Sum() {
        int64_t value = Product();
        for (;;) {
            if (Take('+')) {
                value = Checked(value + Product());
            } else if (Take('-')) {
                value = Checked(value - Product());
            } else {
                return value;
            }
        }
    }
    int64_t Product() {
        int64_t value = Unary();
        for (;;) {
            const bool times = Take('*');
            const bool divide = !times && Take('/');
            const bool remainder = !times && !divide && Take('%');
            if (!times && !divide && !remainder) {
                return value;
            }
            const int64_t right = Unary();
            if ((divide || remainder) && right == 0) {
                throw std::string("division by zero");
            }
            if (times) {
                value = Checked(value * right);
            } else if (divide) {
                // Rounds toward zero: -7 / 2 is -3.
                value /= right;
            } else {
                // The result is never negative, which lets an index wrap round: -1 % 8 gives (-1 +
                // 8) % 8 = 7, where plain C++ would give -1.
                value = ((value % right) + std::abs(right)) % std::abs(right);
            }
        }
    }
    int64_t Unary() {
        if (Take('-')) {
            return -Unary();
        }
        return Primary();
    }
    int64_t Primary() {
        Skip();
        if (Take('(')) {
            const int64_t value = Comparison();
            if (!Take(')')) {
                throw std::string("a \")\" is missing");
            }
            return value;
        }
        // Digits are tried before names, so a name cannot begin with one: "3a" reads as 3 and
        // leaves the "a" to be reported.
        const size_t start = at_;
        if (at_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[at_]))) {
            while (at_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[at_]))) {
                ++at_;
            }
            return Checked(std::stoll(std::string(text_.substr(start, at_ - start))));
        }
        while (at_ < text_.size() &&
               (std::isalnum(static_cast<unsigned char>(text_[at_])) || text_[at_] == '_')) {
            ++at_;
        }
        const std::string name(text_.substr(start, at_ - start));
        if (name.empty()) {
            throw std::string("a value is missing");
        }
        if (Take('(')) {
            // Every argument is worked out before the call, so a division by zero in a value that
            // "pick" would not choose still fails.
            std::vector<int64_t> args{Comparison()};
            while (Take(',')) {
                args.push_back(Comparison());
            }
            if (!Take(')')) {
                throw std::string("a \")\" is missing");
            }
            return Call(name, args);
        }
        const auto found = names_.find(name);
        if (found == names_.end()) {
            throw "\"" + name + "\" is not named";
        }
        return found->second;
    }
    static int64_t Call(const std::string &name, const std::vector<int64_t> &args) {
        constexpr double kRadians = 3.14159265358979323846 / 180.0;
        const auto want = [&](size_t count) {
            if (args.size() != count) {
                throw "\"" + name + "\" takes " + std::to_string(count) + " values";
            }
        };
        if (name == "cos" || name == "sin") {
            want(1);
            const double radians = static_cast<double>(args[0]) * kRadians;
            // Whole numbers cannot hold a fraction, so the result is in hundredths: cos(60) is 50,
            // and a radius r is applied as r * cos(a) / 100.
            return std::llround(100.0 * (name == "cos" ? std::cos(radians) : std::sin(radians)));
        }
        if (name == "abs") {
            want(1);
            return std::abs(args[0]);
        }
        if (name == "min" || name == "max") {
            want(2);
            return name == "min" ? std::min(args[0], args[1]) : std::max(args[0], args[1]);
        }
        if (name == "pick") {
            if (args.size() < 2 || args[0] < 0 ||
                args[0] >= static_cast<int64_t>(args.size()) - 1) {
                throw std::string("\"pick\" has no value at that index");
            }
            // The first argument is the index, counted from 0 over those after it: pick(1, 5, 7)
            // is 7.
            return args[static_cast<size_t>(args[0]) + 1];
        }
        throw "unknown function \"" + name + "\"";
    }

    std::string_view text_;
    const Names &names_;
    size_t at_ = 0;
};

// The text of one {...}: the expression's value, or with "EXPRESSION|W0|W1|...", the word at
// the value's index.
std::string Value(const std::string &inside, const Names &names) {
    // With no bar, substr takes the whole text as the expression.
    const size_t bar = inside.find('|');
    const int64_t value = Expression(std::string_view(inside).substr(0, bar), names).Evaluate();
    if (bar == std::string::npos) {
        return std::to_string(value);
    }
    std::vector<std::string> words;
    for (size_t at = bar + 1;;) {
        const size_t next = inside.find('|', at);
        // Words are kept as written, empty ones included, so "n||s" gives nothing for 0 and "s"
        // for 1. For the last word, the oversized length is cut at the end of the text.
        words.push_back(inside.substr(at, next - at));
        if (next == std::string::npos) {
            break;
        }
        at = next + 1;
    }
    if (value < 0 || value >= static_cast<int64_t>(words.size())) {
        throw std::string("there is no word at that index");
    }
    return words[static_cast<size_t>(value)];
}

// The line with each {EXPRESSION} replaced by its value, split into words again.
Line Substitute(const fs::path &file, const Line &line, const Names &names) {
    std::string text;
    for (size_t at = 0; at < line.rest.size();) {
        const size_t open = line.rest.find('{', at);
        text += line.rest.substr(at, open - at);
        if (open == std::string::npos) {
            break;
        }
        // The first "}" closes the expression, so braces do not nest. Text put in is not searched
        // again for braces.
        const size_t close = line.rest.find('}', open);
        if (close == std::string::npos) {
            Reader(file, line).Fail("a \"}\" is missing");
        }
        try {
            text += Value(line.rest.substr(open + 1, close - open - 1), names);
        } catch (const std::string &what) {
            Reader(file, line)
                .Fail(what + " in {" + line.rest.substr(open + 1, close - open - 1) + "}");
        }
        at = close + 1;
    }
    Line out{line.number, {}, text};
    // Splitting comes after the values are in, so an expression may contain spaces and still count
    // as one word, as in "set half {w / 2}", while a chosen word that has a space becomes two.
    std::istringstream words(text);
    for (std::string word; words >> word;) {
        out.words.push_back(word);
    }
    return out;
}

// Both ends are included. Each step along the axis adds idStep to the member's id: 0 to 3 with a
// step of 10 gives offsets 0, 10, 20 and 30.
struct Axis {
    std::string name;
    int first;
    int last;
    int idStep;
};

// Accepts only words that Primary can read back as a name, so whatever an "axis" or "set" line
// defines can be used in an expression.
bool IsName(const std::string &word) {
    return !word.empty() && std::isalpha(static_cast<unsigned char>(word[0])) &&
           std::all_of(word.begin(), word.end(), [](char c) {
               return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
           });
}

} // namespace

// Returns the members in the order of the combinations, which need not be the order of their ids.
SeriesMembers MakeSeries(const fs::path &source, const SeriesMaker &make) {
    const std::string name = source.filename().string();
    int64_t firstId = 0;
    {
        const std::string idText = name.substr(0, name.find('.'));
        size_t used = 0;
        try {
            firstId = std::stoll(idText, &used);
        } catch (const std::exception &) {
            used = 0;
        }
        // The number must fill everything before the first dot: "1200.SERIES.txt" gives 1200,
        // while "12a.SERIES.txt" is refused because only two of three characters were used.
        if (used == 0 || used != idText.size() || firstId < 0 || firstId > kMaxId) {
            throw GenError{source.string() + ": a series is named <firstid>.SERIES.txt"};
        }
    }
    std::vector<Axis> axes;
    std::vector<Line> lines;
    std::string type = "PCX";
    int64_t frames = 1;
    for (const Line &line : Lines(ReadSource(source))) {
        const Reader r(source, line);
        if (line.words[0] == "type") {
            r.Expect(2);
            type = line.words[1];
            if (type != "PCX" && type != "IMG" && type != "WAVE" && type != "IMA") {
                r.Fail("a series is of type PCX, WAVE, IMA or IMG");
            }
            continue;
        }
        if (line.words[0] != "axis") {
            lines.push_back(line);
            continue;
        }
        r.Expect(5);
        if (!IsName(line.words[1])) {
            r.Fail("\"" + line.words[1] + "\" is not a name");
        }
        for (const Axis &axis : axes) {
            if (axis.name == line.words[1]) {
                r.Fail("axis \"" + axis.name + "\" comes twice");
            }
        }
        const int first = r.Int(2, -kMaxPictureSide, kMaxPictureSide);
        // The last value may not be below the first, so each axis adds at least one value and the
        // count of combinations never falls to zero.
        const Axis axis{line.words[1], first, r.Int(3, first, kMaxPictureSide),
                        r.Int(4, 1, kMaxId)};
        frames *= axis.last - axis.first + 1;
        // Tested after each axis, which keeps the running product small enough not to overflow.
        if (frames > kMaxFrames) {
            r.Fail("a series makes at most " + std::to_string(kMaxFrames) + " members");
        }
        axes.push_back(axis);
    }
    if (axes.empty()) {
        throw GenError{source.string() + ": the series has no \"axis\""};
    }

    std::vector<std::pair<int64_t, std::string>> made;
    std::set<int64_t> ids;
    std::vector<int> values;
    for (const Axis &axis : axes) {
        values.push_back(axis.first);
    }
    for (int64_t frame = 0; frame < frames; ++frame) {
        // A fresh table for each combination, so a "set" from one member cannot leak into the
        // next.
        Names names;
        int64_t id = firstId;
        for (size_t a = 0; a < axes.size(); ++a) {
            names[axes[a].name] = values[a];
            id += static_cast<int64_t>(values[a] - axes[a].first) * axes[a].idStep;
        }
        // Lets a line use its member's own number as {id}.
        names["id"] = id;
        std::vector<Line> memberLines;
        bool keep = true;
        for (const Line &raw : lines) {
            // Works on the raw line each time, so it sees the axes, the id and the "set" lines
            // above it, but none below.
            const Line line = Substitute(source, raw, names);
            const Reader r(source, line);
            if (line.words.empty()) {
                r.Fail("the line is empty once its values are put in");
            }
            if (line.words[0] == "set") {
                r.Expect(3);
                if (!IsName(line.words[1])) {
                    r.Fail("\"" + line.words[1] + "\" is not a name");
                }
                // Giving an axis name or "id" a new value changes only what later lines read; the
                // member's number and the walk over the axes use their own variables.
                names[line.words[1]] =
                    r.Int(2, -static_cast<int>(kMaxValue), static_cast<int>(kMaxValue));
            } else if (line.words[0] == "keep") {
                r.Expect(2);
                // Several "keep" lines must all hold. Lines after a failed one are still
                // substituted, so their mistakes are reported even for a member that is dropped.
                keep = keep &&
                       r.Int(1, -static_cast<int>(kMaxValue), static_cast<int>(kMaxValue)) != 0;
            } else {
                memberLines.push_back(line);
            }
        }
        if (keep) {
            // Steps that overlap would give two members one id: with a from 0 to 2 by 1 and b from
            // 0 to 1 by 2, both (2, 0) and (0, 1) land on offset 2. Dropped members do not count
            // here.
            if (id > kMaxId || !ids.insert(id).second) {
                throw GenError{source.string() + ": member " + std::to_string(id) +
                               (id > kMaxId ? " is past the last id" : " comes twice")};
            }
            made.emplace_back(id, make(source, type, memberLines));
        }
        // The next combination: the last axis runs fastest.
        for (size_t a = axes.size(); a-- > 0;) {
            if (++values[a] <= axes[a].last) {
                break;
            }
            // This axis has run out, so it starts again and the one before it moves on: two axes 0
            // to 1 and 0 to 2 go (0, 0), (0, 1), (0, 2), (1, 0).
            values[a] = axes[a].first;
        }
    }
    return {type, std::move(made)};
}

// From "1200.SERIES.txt" come the list "1200.SERIES" and the folder "1200.SERIES.d", with members
// such as "1200.SERIES.d/1200.PCX". The source's name must end in a four-character extension,
// which is cut off unchecked.
void WriteSeries(const fs::path &outDir, const fs::path &source, const SeriesMaker &make) {
    const std::string name = source.filename().string();
    const std::string listName = name.substr(0, name.size() - 4); // less ".txt"
    // Every member first, so that a mistake leaves the last good series in place.
    const auto [type, made] = MakeSeries(source, make);
    // A fresh folder, so that no member of an older version of the series lingers.
    const std::string folder = listName + ".d";
    std::error_code error;
    fs::remove_all(outDir / folder, error);
    fs::create_directories(outDir / folder, error);
    std::string list;
    for (const auto &[id, bytes] : made) {
        const std::string file = folder + "/" + std::to_string(id) + "." + type;
        platform::WriteFileAtomically(outDir / file, bytes);
        list += file + "\n";
    }
    // Written after the files it names; its paths are relative to outDir and use "/" on every
    // platform.
    platform::WriteFileAtomically(outDir / listName, list);
}

} // namespace samplegen
