#pragma once
// INI files read and written the way the program's Windows code expected its private-profile
// calls to behave, on a parser of our own.
//
// The file is a list of lines. "[name]" starts a section; "key=value" inside a section is an
// entry; lines starting with ';' are comments; anything else (blank lines, garbage) is kept but
// never matched. Section and key names match without regard to ASCII case, and names and
// values are read with the white space around them dropped. When a name occurs twice, the
// first occurrence wins for reads and is the one a write changes.
//
// Every call reads the file afresh, so what another program (or an adult with a text editor)
// changed is seen at once; nothing is cached and nothing is pending. A write reads the file,
// changes the one line it concerns, and puts the whole file back with WriteFileAtomically, so
// comments, order, unknown lines and the file's line ending survive, and a crash or a full disk
// can never leave a half-written file. The read, the change and the write happen under a
// FileLock (".<name>.lock" beside the file), so two programs writing one file at once lose
// nothing. All of it goes through the stores' file layer (StoreFiles.h), the disk unless a
// program put memory in its place.
//
// Damaged files are read, never trusted: binary bytes, very long lines, a missing last line
// ending or a stray '\r' only make the lines in question fail to match. A file larger than
// kMaxFileBytes is treated as unreadable: reads give their defaults and writes refuse, so such
// a file is never cut short by a rewrite.
//
// The file is found whatever the case of its name (a child's file is made as "name.ini" and a
// rename moves it to "name.INI"), and a write to a file that exists under another case goes to
// that file rather than making a second one.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class ProfileFile {
public:
    static constexpr size_t kMaxFileBytes = 16u * 1024u * 1024u;
    static constexpr size_t kNoLimit = static_cast<size_t>(-1);

    explicit ProfileFile(std::filesystem::path path);

    // The path as given; the file actually used may differ in case (see above).
    const std::filesystem::path &GetPath() const { return path_; }

    // The value of `key` in `section`; nothing when the file, the section or the key is missing.
    std::optional<std::string> Find(std::string_view section, std::string_view key) const;

    // The value, else `defaultValue`; either cut to its first `maxChars` characters (a caller
    // that read into a 256-character buffer passes 255).
    std::string GetString(std::string_view section, std::string_view key,
                          std::string_view defaultValue, size_t maxChars = kNoLimit) const;

    // The value read as an integer (ParseInt), else `defaultValue`.
    int32_t GetInt(std::string_view section, std::string_view key, int32_t defaultValue) const;

    // The key names of the section, in file order, each once.
    std::vector<std::string> GetKeyNames(std::string_view section) const;
    // The section names, in file order, each once.
    std::vector<std::string> GetSectionNames() const;

    // Sets the key's value, making the file and the section when they are missing. False when the
    // file can't be read or written, or when a name or the value can't be stored so that it
    // reads back the same (a line break or a zero byte anywhere, '=' in a key, a key starting
    // with '[' or ';'); the file is then unchanged.
    bool WriteString(std::string_view section, std::string_view key, std::string_view value);
    // One key of WriteStrings.
    struct Entry {
        std::string section;
        std::string key;
        std::string value;
    };
    // Sets every key, in order, in one rewrite of the file: a crash midway leaves all of them
    // written or none. False, with the file unchanged, when any of them can't be stored (as
    // WriteString) or the file can't be read or written.
    bool WriteStrings(const std::vector<Entry> &entries);
    // Removes the key from the section. True when the key is gone afterwards.
    bool DeleteKey(std::string_view section, std::string_view key);
    // Removes the section with all its keys. True when the section is gone afterwards.
    bool DeleteSection(std::string_view section);
    // Why the last write, delete or refusal of this object failed, naming the file and the
    // system's reason ("Cannot write <path>: No space left on device"); empty after a success.
    const std::string &GetLastError() const { return error_; }

    // The system's profile integer rule: the text's leading decimal integer with an optional
    // minus sign, wrapping modulo 2^32 as the system's reader does; 0 when the text starts
    // with anything else; `defaultValue` for an empty text (the system treats an empty value
    // as a missing one).
    static int32_t ParseInt(std::string_view text, int32_t defaultValue);

private:
    std::filesystem::path path_;
    std::string error_;
};

} // namespace platform
