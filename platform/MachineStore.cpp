/*
 * Keeps a tree of keys and typed values in one text file and gives callers registry-like access to
 * it. No tree is held between calls: a read goes through Load and Parse, then searches the fresh
 * Model, while a change goes through Update, which reads, parses, lets a small function edit the
 * Model, formats it and writes it back. Parse and Format must stay inverses of each other, because
 * each change passes the whole file through both. Paths pass NormalizeKeyPath before they are
 * looked up, so the Model holds one spelling of the separators. Changes leave their failure reason
 * in error_; reads only answer nothing.
 */
#include "platform/MachineStore.h"

#include "platform/AsciiText.h"
#include "platform/Exceptions.h"
#include "platform/FileSystem.h"
#include "platform/StoreFiles.h"
#include "platform/UserFolders.h"

#include <cstdio>

namespace platform {

namespace fs = std::filesystem;

namespace {

// The name may be empty, which is a storable name of its own. The first spelling is kept: setting
// the value again under another letter case replaces only the data.
struct NamedValue {
    std::string name;
    MachineStore::Value value;
};

// The path is the full normalized path, never empty, and not a link to a parent. The tree exists
// only through path prefixes, so a parent need not have a node of its own.
struct KeyNode {
    std::string path;
    std::vector<NamedValue> values;
};

// Keys and values stay in file order with new ones at the end, so Format gives the same text for
// the same Model. Update relies on that when it compares texts.
struct Model {
    std::vector<KeyNode> keys;
    bool damaged = false; // some line could not be read
};

// The key path with empty components dropped; nothing when a component can't be a key name.
std::optional<std::string> NormalizeKeyPath(std::string_view path) {
    std::string out;
    size_t start = 0;
    // The test is `<=` so that a path ending in a backslash gets one last, empty part, which is
    // dropped. "\Software\\App\" becomes "Software\App", and "" or "\" becomes the empty path,
    // meaning the root; each caller decides whether the root is acceptable.
    while (start <= path.size()) {
        size_t end = path.find('\\', start);
        if (end == std::string_view::npos) {
            end = path.size();
        }
        const std::string_view part = path.substr(start, end - start);
        if (!part.empty()) {
            // The limit holds for one component, not for the whole path.
            if (part.size() > MachineStore::kMaxKeyNameChars) {
                return std::nullopt;
            }
            // Key paths are written between brackets without escapes, so a line feed in one would
            // break its line in two when the file is read again.
            for (const char c : part) {
                if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) {
                    return std::nullopt;
                }
            }
            if (!out.empty()) {
                out += '\\';
            }
            out += part;
        }
        start = end + 1;
    }
    return out;
}

// Value names are quoted in the file, so control characters other than zero can be kept as
// escapes. The empty name passes.
bool IsValueNameStorable(std::string_view name) {
    return name.size() <= MachineStore::kMaxValueNameChars &&
           name.find('\0') == std::string_view::npos;
}

// True when `path` is `key` or lies below it.
bool IsAtOrBelow(std::string_view path, std::string_view key) {
    // The backslash test keeps siblings apart: for the key "Software\App", "Software\App\General"
    // is below it but "Software\Apple" is not. A path shorter than the key fails both size tests,
    // and the size is checked before path[key.size()] is read.
    return NamesMatch(path.substr(0, key.size()), key) &&
           (path.size() == key.size() || (path.size() > key.size() && path[key.size()] == '\\'));
}

// Finds only a key with its own node. A parent known just from a longer path gives null here,
// though KeyExists answers true for it.
KeyNode *FindKey(Model &model, std::string_view path) {
    for (KeyNode &key : model.keys) {
        if (NamesMatch(key.path, path)) {
            return &key;
        }
    }
    return nullptr;
}

// The reference points into model.keys, so adding or erasing a key may invalidate it. Callers
// finish with it before changing the key list.
KeyNode &FindOrAddKey(Model &model, std::string_view path) {
    if (KeyNode *key = FindKey(model, path)) {
        return *key;
    }
    model.keys.push_back(KeyNode{std::string(path), {}});
    return model.keys.back();
}

// The pointer is into key.values and is good only until that list changes.
NamedValue *FindValue(KeyNode &key, std::string_view name) {
    for (NamedValue &value : key.values) {
        if (NamesMatch(value.name, name)) {
            return &value;
        }
    }
    return nullptr;
}

// --- the text form ---------------------------------------------------------------------------

const char kHexDigits[] = "0123456789abcdef";

// Control characters must be escaped because Parse splits the file at line feeds before it looks
// at quotes: a line feed becomes \x0a. Bytes from 0x80 up pass unchanged, so UTF-8 text stays
// readable. Unquote undoes exactly these escapes.
std::string Quote(std::string_view text) {
    std::string out = "\"";
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\\' || c == '"') {
            out += '\\';
            out += c;
        } else if (byte < 0x20 || byte == 0x7f) {
            out += "\\x";
            out += kHexDigits[byte >> 4];
            out += kHexDigits[byte & 15];
        } else {
            out += c;
        }
    }
    out += '"';
    return out;
}

// Answers -1 for anything but a hex digit; callers test for that before they use the result in
// arithmetic.
int HexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    return (c >= 'A' && c <= 'F') ? c - 'A' + 10 : -1;
}

// Reads a quoted text at the start of `s` and moves `s` past it.
std::optional<std::string> Unquote(std::string_view &s) {
    // On failure `s` is left where it was; it moves only once the closing quote has been found.
    if (s.empty() || s.front() != '"') {
        return std::nullopt;
    }
    std::string out;
    size_t i = 1;
    while (i < s.size() && s[i] != '"') {
        if (s[i] == '\\' && i + 1 < s.size()) {
            const char e = s[i + 1];
            if (e == 'x' && i + 3 < s.size() && HexValue(s[i + 2]) >= 0 &&
                HexValue(s[i + 3]) >= 0) {
                out += static_cast<char>(HexValue(s[i + 2]) * 16 + HexValue(s[i + 3]));
                i += 4;
                continue;
            }
            out += e;
            i += 2;
            continue;
        }
        out += s[i++];
    }
    if (i >= s.size()) {
        return std::nullopt; // no closing quote
    }
    s.remove_prefix(i + 1);
    return out;
}

// Reads pairs of hex digits parted by commas, with blanks allowed around them: "01, 02,ff" gives
// 1, 2, 255. An empty list is a valid value of no bytes, and a comma after the last pair is
// accepted.
std::optional<std::vector<uint8_t>> ParseHexList(std::string_view s) {
    std::vector<uint8_t> out;
    s = TrimBlanks(s);
    while (!s.empty()) {
        if (s.size() < 2 || HexValue(s[0]) < 0 || HexValue(s[1]) < 0) {
            return std::nullopt;
        }
        out.push_back(static_cast<uint8_t>(HexValue(s[0]) * 16 + HexValue(s[1])));
        s = TrimBlanks(s.substr(2));
        if (!s.empty()) {
            if (s.front() != ',') {
                return std::nullopt;
            }
            s = TrimBlanks(s.substr(1));
        }
        // Checked after each byte, so an oversized list stops one byte past the limit instead of
        // being collected whole.
        if (out.size() > MachineStore::kMaxValueBytes) {
            return std::nullopt;
        }
    }
    return out;
}

// Chooses the form by its start: a quote, "dword:", "hex:" or "hex(type):". The prefixes are
// case-sensitive, the digits are not. Anything else gives nothing, which Parse counts as damage.
std::optional<MachineStore::Value> ParseData(std::string_view s) {
    s = TrimBlanks(s);
    MachineStore::Value value;
    if (!s.empty() && s.front() == '"') {
        std::optional<std::string> text = Unquote(s);
        // Only blanks may follow the closing quote; other trailing text makes the line unreadable
        // rather than being dropped unnoticed.
        if (!text || !TrimBlanks(s).empty()) {
            return std::nullopt;
        }
        value.type = MachineStore::typeString;
        value.data.assign(text->begin(), text->end());
        // The terminating zero is not written in the quoted form, so it is put back here: "ab"
        // becomes the bytes 61 62 00. FormatData takes it off again.
        value.data.push_back(0);
        return value;
    }
    if (s.substr(0, 6) == "dword:") {
        const std::string_view digits = s.substr(6);
        // At most eight digits, so the sum below can't overflow 32 bits. Fewer are accepted:
        // dword:2a reads as 42.
        if (digits.empty() || digits.size() > 8) {
            return std::nullopt;
        }
        uint32_t n = 0;
        for (const char c : digits) {
            if (HexValue(c) < 0) {
                return std::nullopt;
            }
            n = n * 16u + static_cast<uint32_t>(HexValue(c));
        }
        value.type = MachineStore::typeDword;
        // Lowest byte first, whatever the machine's own byte order: 0000002a becomes 2a 00 00 00.
        value.data = {static_cast<uint8_t>(n), static_cast<uint8_t>(n >> 8),
                      static_cast<uint8_t>(n >> 16), static_cast<uint8_t>(n >> 24)};
        return value;
    }
    if (s.substr(0, 4) == "hex:" || s.substr(0, 4) == "hex(") {
        value.type = MachineStore::typeBinary;
        // Removes just "hex", leaving ':' or '(' in front, so both forms meet at the colon test
        // below.
        s.remove_prefix(3);
        if (s.front() == '(') {
            const size_t close = s.find(')');
            // With the parenthesis at index 0, a `close` of 2 to 9 means one to eight type digits.
            // "(7):" has `close` 2 and gives type 7.
            if (close == std::string_view::npos || close < 2 || close > 9) {
                return std::nullopt;
            }
            uint32_t type = 0;
            for (const char c : s.substr(1, close - 1)) {
                if (HexValue(c) < 0) {
                    return std::nullopt;
                }
                type = type * 16u + static_cast<uint32_t>(HexValue(c));
            }
            value.type = type;
            s.remove_prefix(close + 1);
        }
        if (s.empty() || s.front() != ':') {
            return std::nullopt;
        }
        std::optional<std::vector<uint8_t>> bytes = ParseHexList(s.substr(1));
        if (!bytes) {
            return std::nullopt;
        }
        value.data = std::move(*bytes);
        return value;
    }
    return std::nullopt;
}

// Uses the readable string and dword forms only when ParseData would rebuild the very same type
// and bytes. Everything else falls back to hex, with the type number in parentheses unless it is
// typeBinary.
std::string FormatData(const MachineStore::Value &value) {
    const std::vector<uint8_t> &d = value.data;
    if (value.type == MachineStore::typeString && !d.empty() && d.back() == 0) {
        bool plain = true;
        for (size_t i = 0; i + 1 < d.size(); ++i) {
            // A zero before the last byte rules out the quoted form, so a string value with bytes
            // 61 00 62 00 is written as hex(1):61,00,62,00.
            plain = plain && d[i] != 0;
        }
        if (plain) {
            return Quote(std::string_view(reinterpret_cast<const char *>(d.data()), d.size() - 1));
        }
    }
    // A dword value of any other length would lose that length in the short form; two bytes 01 02
    // are written as hex(4):01,02 instead.
    if (value.type == MachineStore::typeDword && d.size() == 4) {
        char text[16];
        std::snprintf(text, sizeof text, "dword:%08x",
                      static_cast<unsigned>(d[0] | d[1] << 8 | d[2] << 16 | uint32_t{d[3]} << 24));
        return text;
    }
    std::string out;
    if (value.type == MachineStore::typeBinary) {
        out = "hex:";
    } else {
        char text[24];
        std::snprintf(text, sizeof text, "hex(%x):", static_cast<unsigned>(value.type));
        out = text;
    }
    for (size_t i = 0; i < d.size(); ++i) {
        if (i > 0) {
            out += ',';
        }
        out += kHexDigits[d[i] >> 4];
        out += kHexDigits[d[i] & 15];
    }
    return out;
}

// Never fails as a whole: a line it can't read sets `damaged` and is skipped, and the rest is
// still used. Of two lines for the same value, the later one's data wins.
Model Parse(const std::string &bytes) {
    Model model;
    KeyNode *current = nullptr;
    size_t start = 0;
    while (start < bytes.size()) {
        size_t end = bytes.find('\n', start);
        if (end == std::string::npos) {
            end = bytes.size();
        }
        // Every line the programs write ends with a line ending: a last line without one may
        // be a file cut short.
        const bool unended = end == bytes.size();
        std::string_view line = TrimBlanks(std::string_view(bytes).substr(start, end - start));
        start = end + 1;
        // Blank lines and comment lines are no damage, but the Model doesn't hold them, so Format
        // writes only its own heading comment.
        if (line.empty() || line.front() == ';') {
            continue;
        }
        if (line.front() == '[') {
            // Searching from the end lets a key name contain ']': "[A]B]" names the key "A]B".
            const size_t close = line.rfind(']');
            const std::optional<std::string> path =
                close == std::string_view::npos ? std::nullopt
                                                : NormalizeKeyPath(line.substr(1, close - 1));
            if (!path || path->empty()) {
                model.damaged = true;
                // Without a current key the value lines that follow are skipped as damaged,
                // instead of landing in the key before the bad heading.
                current = nullptr;
                continue;
            }
            // A pointer into the vector stays valid only until the next key is added.
            FindOrAddKey(model, *path);
            current = FindKey(model, *path);
            continue;
        }
        std::optional<std::string> name = Unquote(line);
        line = TrimBlanks(line);
        std::optional<MachineStore::Value> value;
        // A value is parsed only when there is a name and a current key, which is what makes the
        // dereferences of `name` and `current` further down valid.
        if (name && current != nullptr && !line.empty() && line.front() == '=') {
            value = ParseData(line.substr(1));
        }
        // A number cut short would read as another number (dword:0000002a cut to dword:00000
        // reads 0): on such a line only a number with all its eight digits is taken.
        const std::string_view data = TrimBlanks(line.substr(std::min<size_t>(1, line.size())));
        // 14 is the six characters of "dword:" plus eight digits. A quoted string needs no such
        // test, since one cut short has no closing quote and Unquote refuses it.
        if (value && unended && data.substr(0, 6) == "dword:" && data.size() != 14) {
            value.reset();
        }
        if (!value) {
            model.damaged = true;
            continue;
        }
        if (NamedValue *existing = FindValue(*current, *name)) {
            existing->value = std::move(*value);
        } else {
            current->values.push_back(NamedValue{std::move(*name), std::move(*value)});
        }
    }
    return model;
}

// Each key gets a heading even without values, so an empty key survives a rewrite.
std::string Format(const Model &model) {
    std::string out =
        "; Settings of the Tovane programs. Written by the programs; keep the form.\n";
    for (const KeyNode &key : model.keys) {
        out += "\n[" + key.path + "]\n";
        for (const NamedValue &value : key.values) {
            out += Quote(value.name) + "=" + FormatData(value.value) + "\n";
        }
    }
    return out;
}

// A missing file is an empty store, while an unreadable one gives nothing. The read methods answer
// "not found" in both cases.
std::optional<Model> Load(const fs::path &file) {
    std::string bytes;
    switch (GetStoreFiles().Read(file, MachineStore::kMaxFileBytes, bytes)) {
    case ReadStatus::missing:
        return Model{};
    case ReadStatus::unreadable:
        return std::nullopt;
    case ReadStatus::ok:
        break;
    }
    return Parse(bytes);
}

std::string UnstorableName(const fs::path &file) {
    return "a key name, a value name or a value that " + file.string() + " cannot keep";
}

// Loads the model, applies `change` (which returns false to refuse) and writes the result back.
// False when the file could not be read or written, with the reason in `error`.
template <typename Change> bool Update(const fs::path &file, std::string &error, Change change) {
    error.clear();
    StoreFiles &files = GetStoreFiles();
    // Done before the hold is taken, because the lock file lives in the same folder as the store.
    files.MakeFolderFor(file);
    // Held from the read to the write, so another program's change in between is not lost.
    const std::unique_ptr<StoreFiles::Hold> hold = files.HoldForChange(file);
    if (!hold->IsHeld()) {
        error = hold->GetError();
        return false;
    }
    std::string bytes;
    const ReadStatus status = files.Read(file, MachineStore::kMaxFileBytes, bytes);
    // Treating an unreadable file as empty would replace all its contents with just the new
    // change.
    if (status == ReadStatus::unreadable) {
        error = file.string() + " cannot be read, so it is not rewritten";
        return false;
    }
    Model model = status == ReadStatus::ok ? Parse(bytes) : Model{};
    if (!change(model)) {
        error = "the value cannot be kept in " + file.string();
        return false;
    }
    const std::string out = Format(model);
    // A change that alters nothing, such as setting a value to what it already holds, writes
    // nothing. A file in a different layout still gets rewritten, as the comparison is on the
    // exact text.
    if (status == ReadStatus::ok && out == bytes) {
        return true;
    }
    try {
        // The copy comes first and holds the original bytes. If writing it throws, the store file
        // has not been touched and the damaged lines are still in it.
        if (model.damaged) {
            files.Write(fs::path(file.string() + ".bad"), bytes);
        }
        files.Write(file, out);
    } catch (const CFileException &e) {
        error = e.what();
        return false;
    }
    return true;
}

} // namespace

// Touches no file, so a store can be made for a path that does not exist yet.
MachineStore::MachineStore(fs::path file) : file_(std::move(file)) {}

MachineStore MachineStore::ForRoot(RegistryRoot root) {
    const fs::path folder = MakerConfigFolder();
    switch (root) {
    case RegistryRoot::localMachine:
        return MachineStore(folder / "machine.reg");
    case RegistryRoot::currentUser:
        return MachineStore(folder / "user.reg");
    case RegistryRoot::classesRoot:
        return MachineStore(folder / "classes.reg");
    case RegistryRoot::users:
        return MachineStore(folder / "users.reg");
    }
    // Any other root value gets a file named by its number: 0x80000005 gives "root-80000005.reg".
    char name[32];
    std::snprintf(name, sizeof name, "root-%08x.reg", static_cast<unsigned>(root));
    return MachineStore(folder / name);
}

bool MachineStore::KeyExists(std::string_view keyPath) const {
    const std::optional<std::string> path = NormalizeKeyPath(keyPath);
    const std::optional<Model> model = Load(file_);
    if (!path || !model) {
        return false;
    }
    // The root exists whenever the file can be loaded, even with no keys in it.
    if (path->empty()) {
        return true;
    }
    for (const KeyNode &key : model->keys) {
        if (IsAtOrBelow(key.path, *path)) {
            return true;
        }
    }
    return false;
}

bool MachineStore::CreateKey(std::string_view keyPath) {
    const std::optional<std::string> path = NormalizeKeyPath(keyPath);
    if (!path) {
        error_ = UnstorableName(file_);
        return false;
    }
    if (path->empty()) {
        return true;
    }
    return Update(file_, error_, [&](Model &model) {
        for (const KeyNode &key : model.keys) {
            if (IsAtOrBelow(key.path, *path)) {
                return true; // already there, perhaps as the parent of another key
            }
        }
        // Adds a node for the full path only. Parents get none, since IsAtOrBelow already finds
        // them through this path.
        FindOrAddKey(model, *path);
        return true;
    });
}

bool MachineStore::DeleteKey(std::string_view keyPath) {
    const std::optional<std::string> path = NormalizeKeyPath(keyPath);
    // The root can't be deleted, so an empty path is refused before the file is touched.
    if (!path || path->empty()) {
        error_ = UnstorableName(file_);
        return false;
    }
    return Update(file_, error_, [&](Model &model) {
        // Parents and children are separate nodes in one flat list, so a single pass takes the key
        // and all below it. Deleting a key that isn't there succeeds.
        std::erase_if(model.keys, [&](const KeyNode &key) { return IsAtOrBelow(key.path, *path); });
        return true;
    });
}

std::optional<MachineStore::Value> MachineStore::QueryValue(std::string_view keyPath,
                                                            std::string_view name) const {
    const std::optional<std::string> path = NormalizeKeyPath(keyPath);
    std::optional<Model> model = Load(file_);
    if (!path || !model) {
        return std::nullopt;
    }
    // An empty path finds nothing here, because no node has an empty path.
    KeyNode *key = FindKey(*model, *path);
    NamedValue *value = key != nullptr ? FindValue(*key, name) : nullptr;
    if (value == nullptr) {
        return std::nullopt;
    }
    return value->value;
}

bool MachineStore::SetValue(std::string_view keyPath, std::string_view name, const Value &value) {
    const std::optional<std::string> path = NormalizeKeyPath(keyPath);
    // Checked before Update, so a refused value causes neither a read nor a write.
    if (!path || path->empty() || !IsValueNameStorable(name) ||
        value.data.size() > kMaxValueBytes) {
        error_ = UnstorableName(file_);
        return false;
    }
    return Update(file_, error_, [&](Model &model) {
        KeyNode &key = FindOrAddKey(model, *path);
        if (NamedValue *existing = FindValue(key, name)) {
            // Replaces type and data together, so a value may change its type; its place in the
            // file stays the same.
            existing->value = value;
        } else {
            key.values.push_back(NamedValue{std::string(name), value});
        }
        return true;
    });
}

bool MachineStore::DeleteValue(std::string_view keyPath, std::string_view name) {
    const std::optional<std::string> path = NormalizeKeyPath(keyPath);
    if (!path) {
        error_ = UnstorableName(file_);
        return false;
    }
    return Update(file_, error_, [&](Model &model) {
        if (KeyNode *key = FindKey(model, *path)) {
            // The key stays even when its last value goes, and a missing key or value counts as
            // success.
            std::erase_if(key->values,
                          [&](const NamedValue &v) { return NamesMatch(v.name, name); });
        }
        return true;
    });
}

std::vector<std::string> MachineStore::GetValueNames(std::string_view keyPath) const {
    std::vector<std::string> names;
    const std::optional<std::string> path = NormalizeKeyPath(keyPath);
    std::optional<Model> model = Load(file_);
    // A missing key, a key without values and an unreadable file all give the same empty list.
    if (path && model) {
        if (KeyNode *key = FindKey(*model, *path)) {
            for (const NamedValue &value : key->values) {
                names.push_back(value.name);
            }
        }
    }
    return names;
}

bool MachineStore::SetDword(std::string_view keyPath, std::string_view name, uint32_t value) {
    return SetValue(keyPath, name,
                    Value{typeDword,
                          {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
                           static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 24)}});
}

bool MachineStore::SetString(std::string_view keyPath, std::string_view name,
                             std::string_view text) {
    Value value{typeString, std::vector<uint8_t>(text.begin(), text.end())};
    // The terminator counts towards kMaxValueBytes, so the longest text that fits is one byte
    // shorter than the limit.
    value.data.push_back(0);
    return SetValue(keyPath, name, value);
}

bool MachineStore::SetBinary(std::string_view keyPath, std::string_view name,
                             const std::vector<uint8_t> &bytes) {
    return SetValue(keyPath, name, Value{typeBinary, bytes});
}

std::optional<uint32_t> MachineStore::GetDword(std::string_view keyPath,
                                               std::string_view name) const {
    const std::optional<Value> value = QueryValue(keyPath, name);
    if (!value || value->data.empty() || value->data.size() > 4) {
        return std::nullopt;
    }
    std::vector<uint8_t> d = value->data;
    // Short values are filled with zeros at the high end: the bytes 34 12 read as 0x1234.
    d.resize(4, 0);
    // The top byte is widened to unsigned before the shift, since 0x80 or more shifted by 24 would
    // not fit a signed int.
    return d[0] | d[1] << 8 | d[2] << 16 | uint32_t{d[3]} << 24;
}

std::optional<std::string> MachineStore::GetString(std::string_view keyPath,
                                                   std::string_view name) const {
    const std::optional<Value> value = QueryValue(keyPath, name);
    if (!value) {
        return std::nullopt;
    }
    std::string text(value->data.begin(), value->data.end());
    // A value with no zero in it is returned whole, so data stored without a terminator still
    // reads as text.
    const size_t zero = text.find('\0');
    if (zero != std::string::npos) {
        text.resize(zero);
    }
    return text;
}

} // namespace platform
