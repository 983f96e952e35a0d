#include "platform/ProfileFile.h"

#include "platform/AsciiText.h"
#include "platform/Exceptions.h"
#include "platform/FileSystem.h"
#include "platform/StoreFiles.h"

#include <algorithm>
#include <cerrno>
#include <system_error>

namespace platform {

namespace fs = std::filesystem;

namespace {

enum class Kind { other, section, entry };

// What one line of the file is; `name` and `value` point into `line`.
Kind Classify(std::string_view line, std::string_view &name, std::string_view &value) {
    const std::string_view t = TrimBlanks(line);
    if (t.empty() || t.front() == ';') {
        return Kind::other;
    }
    if (t.front() == '[') {
        const std::string_view rest = t.substr(1);
        const size_t close = rest.rfind(']');
        name = TrimBlanks(close == std::string_view::npos ? rest : rest.substr(0, close));
        return Kind::section;
    }
    const size_t eq = t.find('=');
    if (eq == std::string_view::npos) {
        return Kind::other;
    }
    name = TrimBlanks(t.substr(0, eq));
    value = TrimBlanks(t.substr(eq + 1));
    return Kind::entry;
}

// The file as lines, each with its own ending ("\n", "\r\n", or none for a last line without
// one), so that lines a write does not touch go back byte for byte.
struct Document {
    std::vector<std::string> lines;
    std::string newline = "\r\n"; // for new lines; a new file gets the program's usual ending

    // Inserts a line before line `at`; a line added at the end first gives the old last line
    // the ending it lacked.
    void Insert(size_t at, const std::string &text) {
        if (at == lines.size() && !lines.empty() && lines.back().back() != '\n') {
            lines.back() += newline;
        }
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at), text + newline);
    }
};

Document Split(const std::string &bytes) {
    Document doc;
    const size_t firstBreak = bytes.find('\n');
    if (firstBreak != std::string::npos && (firstBreak == 0 || bytes[firstBreak - 1] != '\r')) {
        doc.newline = "\n";
    }
    size_t start = 0;
    while (start < bytes.size()) {
        size_t end = bytes.find('\n', start);
        end = end == std::string::npos ? bytes.size() : end + 1;
        doc.lines.emplace_back(bytes, start, end - start);
        start = end;
    }
    return doc;
}

// The file's lines; nothing when it is missing or unreadable.
std::optional<Document> ReadDocument(const fs::path &path) {
    std::string bytes;
    StoreFiles &files = GetStoreFiles();
    if (files.Read(files.Resolve(path.string()), ProfileFile::kMaxFileBytes, bytes) !=
        ReadStatus::ok) {
        return std::nullopt;
    }
    return Split(bytes);
}

std::string Join(const Document &doc) {
    std::string out;
    for (const std::string &line : doc.lines) {
        out += line;
    }
    return out;
}

// The line without its ending.
std::string_view Body(std::string_view line) {
    if (!line.empty() && line.back() == '\n') {
        line.remove_suffix(1);
    }
    if (!line.empty() && line.back() == '\r') {
        line.remove_suffix(1);
    }
    return line;
}

// Calls visit(index, kind, name, value, inSection) for every line, where inSection tells whether
// the line lies in a section named `section`. Stops when visit returns false.
template <typename Visit>
void Walk(const std::vector<std::string> &lines, std::string_view section, Visit visit) {
    bool inSection = false;
    for (size_t i = 0; i < lines.size(); ++i) {
        std::string_view name;
        std::string_view value;
        const Kind kind = Classify(Body(lines[i]), name, value);
        if (kind == Kind::section) {
            inSection = NamesMatch(name, section);
        }
        if (!visit(i, kind, name, value, inSection)) {
            return;
        }
    }
}

bool HasBadByte(std::string_view text) {
    return text.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

bool CanStoreKey(std::string_view key) {
    const std::string_view t = TrimBlanks(key);
    return !HasBadByte(key) && key.find('=') == std::string_view::npos &&
           (t.empty() || (t.front() != '[' && t.front() != ';'));
}

// The names of the lines `wanted(kind, inSection)` picks, each once: a name that matches an
// earlier one is left out. None when the file cannot be read.
template <typename Wanted>
std::vector<std::string> DistinctNames(const fs::path &path, std::string_view section,
                                       Wanted wanted) {
    std::vector<std::string> names;
    const std::optional<Document> doc = ReadDocument(path);
    if (!doc) {
        return names;
    }
    Walk(doc->lines, section,
         [&](size_t, Kind kind, std::string_view name, std::string_view, bool inSection) {
             if (wanted(kind, inSection) &&
                 std::none_of(names.begin(), names.end(),
                              [&](const std::string &n) { return NamesMatch(n, name); })) {
                 names.emplace_back(name);
             }
             return true;
         });
    return names;
}

} // namespace

ProfileFile::ProfileFile(fs::path path) : path_(std::move(path)) {}

std::optional<std::string> ProfileFile::Find(std::string_view section, std::string_view key) const {
    const std::optional<Document> doc = ReadDocument(path_);
    if (!doc) {
        return std::nullopt;
    }
    std::optional<std::string> found;
    Walk(doc->lines, TrimBlanks(section),
         [&](size_t, Kind kind, std::string_view name, std::string_view value, bool inSection) {
             if (kind == Kind::entry && inSection && NamesMatch(name, TrimBlanks(key))) {
                 found = std::string(value);
                 return false;
             }
             return true;
         });
    return found;
}

std::string ProfileFile::GetString(std::string_view section, std::string_view key,
                                   std::string_view defaultValue, size_t maxChars) const {
    std::string text = Find(section, key).value_or(std::string(defaultValue));
    if (text.size() > maxChars) {
        text.resize(maxChars);
    }
    return text;
}

int32_t ProfileFile::GetInt(std::string_view section, std::string_view key,
                            int32_t defaultValue) const {
    const std::optional<std::string> text = Find(section, key);
    return text ? ParseInt(*text, defaultValue) : defaultValue;
}

std::vector<std::string> ProfileFile::GetKeyNames(std::string_view section) const {
    return DistinctNames(path_, TrimBlanks(section), [](Kind kind, bool inSection) {
        return kind == Kind::entry && inSection;
    });
}

std::vector<std::string> ProfileFile::GetSectionNames() const {
    return DistinctNames(path_, {}, [](Kind kind, bool) { return kind == Kind::section; });
}

namespace {

// Loads the file for a change, applies `change` to its lines and writes it back when anything
// changed. `change` returns false to refuse. False when the file could not be read or written,
// with the reason in `error`.
template <typename Change>
bool Rewrite(const fs::path &path, bool createWhenMissing, std::string &error, Change change) {
    error.clear();
    // Held from the read to the write, so another program's change in between is not lost. The
    // name is found again under the lock: another writer may just have made the file.
    StoreFiles &files = GetStoreFiles();
    const std::unique_ptr<StoreFiles::Hold> hold =
        files.HoldForChange(files.Resolve(path.string()));
    const fs::path file = files.Resolve(path.string());
    if (!hold->IsHeld()) {
        if (!createWhenMissing && !files.Exists(file)) {
            return true;
        }
        error = hold->GetError();
        return false;
    }
    std::string bytes;
    const ReadStatus status = files.Read(file, ProfileFile::kMaxFileBytes, bytes);
    if (status == ReadStatus::unreadable) {
        error = file.string() + " cannot be read, so it is not rewritten";
        return false;
    }
    if (status == ReadStatus::missing && !createWhenMissing) {
        return true;
    }
    Document doc = Split(bytes);
    if (!change(doc)) {
        error = "the value cannot be kept in " + file.string();
        return false;
    }
    const std::string out = Join(doc);
    if (status == ReadStatus::ok && out == bytes) {
        return true;
    }
    try {
        files.Write(file, out);
    } catch (const CFileException &e) {
        error = e.what();
        return false;
    }
    return true;
}

} // namespace

namespace {

// Sets the key's line in the document, making the section when it is missing.
void SetEntry(Document &doc, std::string_view section, std::string_view key,
              std::string_view value) {
    const std::string_view wantSection = TrimBlanks(section);
    const std::string_view wantKey = TrimBlanks(key);
    std::optional<size_t> entry;
    std::optional<size_t> insertAt; // after the last non-blank line of the first section
    bool inFirst = false;
    std::string keyAsWritten(wantKey);
    Walk(doc.lines, wantSection,
         [&](size_t i, Kind kind, std::string_view name, std::string_view, bool inSection) {
             if (kind == Kind::section) {
                 inFirst = inSection && !insertAt;
                 if (inFirst) {
                     insertAt = i + 1;
                 }
             } else if (inFirst && !TrimBlanks(Body(doc.lines[i])).empty()) {
                 insertAt = i + 1;
             }
             if (kind == Kind::entry && inSection && NamesMatch(name, wantKey)) {
                 entry = i;
                 keyAsWritten = std::string(name);
                 return false;
             }
             return true;
         });
    const std::string line = keyAsWritten + "=" + std::string(value);
    if (entry) {
        std::string &old = doc.lines[*entry];
        old = line + old.substr(Body(old).size()); // keeps the line's own ending
    } else if (insertAt) {
        doc.Insert(*insertAt, line);
    } else {
        if (!doc.lines.empty() && !TrimBlanks(Body(doc.lines.back())).empty()) {
            doc.Insert(doc.lines.size(), "");
        }
        doc.Insert(doc.lines.size(), "[" + std::string(wantSection) + "]");
        doc.Insert(doc.lines.size(), line);
    }
}

bool CanStoreEntry(std::string_view section, std::string_view key, std::string_view value) {
    return !HasBadByte(section) && CanStoreKey(key) && !HasBadByte(value);
}

std::string UnstorableEntry(const fs::path &path) {
    return "a name or a value holds a character that " + path.string() + " cannot keep";
}

} // namespace

bool ProfileFile::WriteString(std::string_view section, std::string_view key,
                              std::string_view value) {
    if (!CanStoreEntry(section, key, value)) {
        error_ = UnstorableEntry(path_);
        return false;
    }
    return Rewrite(path_, true, error_, [&](Document &doc) {
        SetEntry(doc, section, key, value);
        return true;
    });
}

bool ProfileFile::WriteStrings(const std::vector<Entry> &entries) {
    for (const Entry &e : entries) {
        if (!CanStoreEntry(e.section, e.key, e.value)) {
            error_ = UnstorableEntry(path_);
            return false;
        }
    }
    return Rewrite(path_, true, error_, [&](Document &doc) {
        for (const Entry &e : entries) {
            SetEntry(doc, e.section, e.key, e.value);
        }
        return true;
    });
}

bool ProfileFile::DeleteKey(std::string_view section, std::string_view key) {
    return Rewrite(path_, false, error_, [&](Document &doc) {
        std::vector<std::string> kept;
        Walk(doc.lines, TrimBlanks(section),
             [&](size_t i, Kind kind, std::string_view name, std::string_view, bool inSection) {
                 if (!(kind == Kind::entry && inSection && NamesMatch(name, TrimBlanks(key)))) {
                     kept.push_back(doc.lines[i]);
                 }
                 return true;
             });
        doc.lines = std::move(kept);
        return true;
    });
}

bool ProfileFile::DeleteSection(std::string_view section) {
    return Rewrite(path_, false, error_, [&](Document &doc) {
        std::vector<std::string> kept;
        Walk(doc.lines, TrimBlanks(section),
             [&](size_t i, Kind, std::string_view, std::string_view, bool inSection) {
                 if (!inSection) {
                     kept.push_back(doc.lines[i]);
                 }
                 return true;
             });
        doc.lines = std::move(kept);
        return true;
    });
}

int32_t ProfileFile::ParseInt(std::string_view text, int32_t defaultValue) {
    text = TrimBlanks(text);
    if (text.empty()) {
        return defaultValue;
    }
    bool negative = false;
    if (text.front() == '-') {
        negative = true;
        text.remove_prefix(1);
    }
    uint32_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') {
            break;
        }
        value = value * 10u + static_cast<uint32_t>(c - '0');
    }
    return static_cast<int32_t>(negative ? 0u - value : value);
}

} // namespace platform
