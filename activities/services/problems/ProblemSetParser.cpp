/*
 * Splits an export into lines, groups them by their first field and writes one text file per
 * group, plus an index from problem number to list id. ImportFile drives it: it reads the text,
 * strips quotes if asked and calls WriteProblemSets, which relies on Parse. OpenProblemsFolder
 * must have found the folder before that, since folder_ and source_ are set together there and an
 * import without folder_ ends at once. Parse, Export and StripQuotes keep no state and can be used
 * alone.
 */
#include "activities/services/problems/ProblemSetParser.h"

#include "framework/core/XFileSpec.h"
#include "framework/core/XLockable.h"
#include "framework/media/ResourceChain.h"
#include "framework/media/ResourceTypes.h"
#include "framework/media/XFileResourceFetcher.h"
#include "platform/Host.h"

#include <cstdlib>
#include <cstring>
#include <set>

namespace {

bool IsDefaultDelimiter(char c) {
    return c == '\t' || c == '\n' || c == '\r' || c == ' ' || c == ',' || c == '\0';
}

// The value 255 selects a mode and is not itself a separator. The cast matters where char is
// signed: a byte above 127 would otherwise compare as negative and never match.
bool IsSeparator(char c, unsigned char separator) {
    return separator == ProblemSetParser::kDefaultDelimiters
               ? IsDefaultDelimiter(c)
               : static_cast<unsigned char>(c) == separator;
}

// The lines of the text, without their line breaks (a CR, an LF or both end a line).
std::vector<std::string> Lines(const CTextBuffer &text) {
    std::vector<std::string> lines;
    std::string line;
    const char *chars = text.GetChars();
    for (int32_t i = 0; i < text.GetLength(); ++i) {
        const char c = chars[i];
        if (c == '\r' || c == '\n') {
            // A CR followed by an LF is one break; without this step each such pair would add an
            // empty line.
            if (c == '\r' && i + 1 < text.GetLength() && chars[i + 1] == '\n') {
                ++i;
            }
            lines.push_back(std::move(line));
            // A moved-from string has no guaranteed content, so it is cleared before the next line
            // is built.
            line.clear();
        } else {
            line += c;
        }
    }
    // Text after the last break still counts as a line.
    if (!line.empty()) {
        lines.push_back(std::move(line));
    }
    return lines;
}

// The first field of the line; `rest` gets what follows its separator (or the run of default
// delimiters).
std::string CutField(const std::string &line, unsigned char separator, std::string &rest) {
    // A single separator is skipped, so empty fields survive: with tabs, "a", tab, tab, "b" gives
    // "a" and leaves tab, "b". In default-delimiter mode the whole run goes and "b" is left.
    // `rest` must be a different string from `line`, because it is written before the field is cut
    // out.
    size_t end = 0;
    while (end < line.size() && !IsSeparator(line[end], separator)) {
        ++end;
    }
    size_t next = end;
    if (next < line.size()) {
        ++next;
        if (separator == ProblemSetParser::kDefaultDelimiters) {
            while (next < line.size() && IsDefaultDelimiter(line[next])) {
                ++next;
            }
        }
    }
    rest = line.substr(next);
    return line.substr(0, end);
}

// A list field: at least four characters, all digits, small enough for an id.
bool IsListField(const std::string &field) {
    // Nine digits reach at most 999999999, which fits an int32_t, so the later conversion cannot
    // overflow.
    if (field.size() < 4 || field.size() > 9) {
        return false;
    }
    for (const char c : field) {
        if (c < '0' || c > '9') {
            return false;
        }
    }
    return true;
}

CTextBuffer Text(const std::string &s) {
    return CTextBuffer(s.data(), static_cast<int32_t>(s.size()), nullptr, 0);
}

} // namespace

ProblemSetParser::ProblemSetParser(const XDirSpec &programFolder) : programFolder_(programFolder) {}

ProblemSetParser::~ProblemSetParser() {
    if (source_ != nullptr) {
        source_->Release();
    }
}

void ProblemSetParser::Init() {
    OpenProblemsFolder();
}

void ProblemSetParser::OpenProblemsFolder() {
    // A second call must not add another fetcher for the same folder to the chain.
    if (folder_ != nullptr) {
        return;
    }
    const XDirSpec base =
        programFolder_.GetPath().IsEmpty() ? XDirSpec::GetAppDirectory() : programFolder_;
    XDirSpec folder(base, XString("Problems"));
    // Nothing is set when the folder is missing, so a later call can look again.
    if (!XDirSpec::Exists(folder)) {
        return;
    }
    folder_ = std::make_unique<XDirSpec>(folder);
    source_ = MakeFileResourceFetcher(folder);
    // This reference keeps the fetcher usable through source_ until the destructor releases it,
    // whatever the chain does with its own.
    source_->AddRef();
    AddResourceFetcher(source_);
}

ProblemSetParser::ProblemSets ProblemSetParser::Parse(const CTextBuffer &text,
                                                      unsigned char separator) {
    ProblemSets sets;
    // Maps a list field to its index in sets.lists. An index stays right when the vector grows and
    // moves its elements; a pointer would not.
    std::map<std::string, size_t> byField;
    for (const std::string &line : Lines(text)) {
        std::string rest;
        const std::string field = CutField(line, separator, rest);
        // Headings, blank lines and other lines without a proper list number are passed over
        // without an error.
        if (!IsListField(field)) {
            continue;
        }
        auto found = byField.find(field);
        if (found == byField.end()) {
            ProblemSet set;
            set.field = field;
            set.listId = static_cast<int32_t>(std::strtol(field.c_str(), nullptr, 10));
            sets.lists.push_back(std::move(set));
            found = byField.emplace(field, sets.lists.size() - 1).first;
        }
        ProblemSet &set = sets.lists[found->second];
        // The row is stored without its list field, and its own separators stay as they were.
        set.rows += Text(rest);
        set.rows += '\r';

        std::string afterKeyword;
        const std::string keyword = CutField(rest, separator, afterKeyword);
        std::string unused;
        std::string number = CutField(afterKeyword, separator, unused);
        // With tabs, the fields 500000, Word, 012 store the row "Word", tab, "012" and the index
        // line "12", tab, "500000". Only one zero goes, so "007" becomes "07", and a lone "0" is
        // kept.
        if (keyword != "Review" && !number.empty()) {
            if (number.size() > 1 && number[0] == '0') {
                number.erase(0, 1);
            }
            sets.reviewIndex += Text(number + "\t" + std::to_string(set.listId) + "\r");
        }
    }
    return sets;
}

CTextBuffer ProblemSetParser::Export(const ProblemSets &sets, unsigned char separator) {
    // The default-delimiter mode is no character that could be written, so a tab stands for it.
    // Only the separator after the list field is added here; those inside the rows are copied
    // unchanged.
    const char sep = separator == kDefaultDelimiters ? '\t' : static_cast<char>(separator);
    CTextBuffer text;
    for (const ProblemSet &set : sets.lists) {
        int32_t start = 0;
        const char *rows = set.rows.GetChars();
        for (int32_t i = 0; i < set.rows.GetLength(); ++i) {
            if (rows[i] == '\r') {
                text += Text(set.field);
                text += sep;
                text.AppendRange(set.rows, start, i - start);
                text += "\r\n";
                start = i + 1;
            }
        }
    }
    return text;
}

void ProblemSetParser::StripQuotes(CTextBuffer &text) {
    CTextBuffer out;
    const char *chars = text.GetChars();
    const int32_t length = text.GetLength();
    int32_t start = 0;
    // Runs one step past the end, so that the last field is flushed even when no tab or line break
    // follows it.
    for (int32_t i = 0; i <= length; ++i) {
        const char c = i < length ? chars[i] : '\0';
        if (i < length && c != '\t' && c != '\r' && c != '\n') {
            continue;
        }
        int32_t from = start;
        int32_t to = i;
        if (to > from && chars[from] == '"') {
            ++from;
        }
        // Testing the length again keeps a field that is a single quote from having it removed
        // twice, which would give a negative length.
        if (to > from && chars[to - 1] == '"') {
            --to;
        }
        out.AppendRange(text, from, to - from);
        if (i < length) {
            out += c;
        }
        start = i + 1;
    }
    text = out;
}

void ProblemSetParser::WriteProblemSets(int32_t /*number*/, const CTextBuffer &text,
                                        const XDirSpec &folder, int32_t merge) {
    const ProblemSets sets = Parse(text, separator_);
    for (const ProblemSet &set : sets.lists) {
        CTextBuffer whole;
        // Merging asks the folder's own fetcher and not the whole resource chain, so a list found
        // only elsewhere in the chain is not copied in.
        if (merge != 0 && source_ != nullptr && source_->HasResource(kTextType, set.listId)) {
            const int32_t size = source_->GetResourceSize(kTextType, set.listId);
            std::vector<char> bytes(static_cast<size_t>(std::max(size, 0)));
            if (!bytes.empty()) {
                source_->LoadResource(kTextType, set.listId, bytes.data());
            }
            whole = CTextBuffer(bytes.data(), static_cast<int32_t>(bytes.size()), nullptr, 0);
        }
        // Without a merge `whole` is still empty here, and the file gets just the rows of this
        // text.
        whole += set.rows;
        whole.WriteFile(Text(set.field + ".TEX"), nullptr, &folder);
    }
    if (source_ != nullptr) {
        // The folder's files changed: no cached copy of an old list may be served.
        source_->ReleaseUnusedRefs();
    }
    // With no index rows, no index is written and the user is not asked for a file.
    if (sets.reviewIndex.GetLength() == 0) {
        return;
    }
    if (indexId_ == -1) {
        sets.reviewIndex.SaveWithDialog(nullptr);
    } else {
        // The merge flag plays no part here: the index holds the rows of this text alone.
        sets.reviewIndex.WriteFile(Text(std::to_string(indexId_) + ".TEX"), nullptr, &folder);
    }
}

void ProblemSetParser::ImportFile(int32_t merge, int32_t stripQuotes) {
    if (folder_ == nullptr) {
        return;
    }
    CTextBuffer text;
    if (text.OpenWithDialog(nullptr, 0) == 0 || text.GetLength() == 0) {
        return;
    }
    text += '\n';
    // Quotes must go before the parse, since a quoted list number such as "500000" would fail the
    // digits-only test.
    if (stripQuotes != 0) {
        StripQuotes(text);
    }
    // The export's number between "{{" and "}}" names it; nothing here uses it.
    int32_t number = 0;
    const std::string all(text.GetChars(), static_cast<size_t>(text.GetLength()));
    const size_t open = all.find("{{");
    if (open != std::string::npos && all.find("}}", open + 2) != std::string::npos) {
        number = static_cast<int32_t>(std::strtol(all.c_str() + open + 2, nullptr, 10));
    }
    WriteProblemSets(number, text, *folder_, merge);
}
