#pragma once
// The stand-in for the Windows registry: a tree of keys, each holding named, typed values, kept
// in one text file per registry root under the maker's config folder ("machine.reg" for
// HKEY_LOCAL_MACHINE, "user.reg" for HKEY_CURRENT_USER).
//
// The program's settings live in HKEY_LOCAL_MACHINE\Software\Tovane\<title>\<section>\<value>
// and a few maker-wide values in Software\Tovane; here a key is named by its path below the
// root, components joined by backslashes ("Software\Tovane\Harrowmere\General"). Key paths and
// value names match without regard to ASCII case, as the registry's do.
//
// A value keeps its registry type and its raw bytes, so the registry's looseness survives: an
// integer read of a string value sees the string's first four bytes. Strings are stored, as in
// the registry, with their terminating zero.
//
// The file looks like a registry export, so a person can read and mend it:
//
//     [Software\Tovane\Harrowmere\General]
//     "Current User"="Anna"
//     "Nest Pad"=dword:00000000
//     "Window"=hex:01,02,ff
//
// Every call reads the file afresh and every change rewrites it with WriteFileAtomically, so an
// interrupted write leaves the old file whole. A change holds a FileLock (".machine.reg.lock"
// beside the file) from its read to its write, so the game and the companion programs changing
// the store at once lose none of each other's values. All of it goes through the stores' file
// layer (StoreFiles.h). Lines that can't be read are skipped; before the first rewrite of such a
// damaged file, a copy of it is kept beside it as "<name>.bad", so a rewrite never silently
// drops what a person may still want. A file over kMaxFileBytes is
// treated as unreadable: reads find nothing and writes refuse.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Registry roots, with the system's handle values, so stores can be compared and chosen by them.
enum class RegistryRoot : uint32_t {
    classesRoot = 0x80000000u,
    currentUser = 0x80000001u,
    localMachine = 0x80000002u,
    users = 0x80000003u,
};

class MachineStore {
public:
    // Value types, with the registry's numbers.
    enum Type : uint32_t { typeNone = 0, typeString = 1, typeBinary = 3, typeDword = 4 };

    struct Value {
        uint32_t type = typeNone;
        std::vector<uint8_t> data;
    };

    static constexpr size_t kMaxFileBytes = 16u * 1024u * 1024u;
    static constexpr size_t kMaxValueBytes = 1024u * 1024u;
    static constexpr size_t kMaxKeyNameChars = 255;
    static constexpr size_t kMaxValueNameChars = 16383;

    // A store over `file`. The folder is made at the first change.
    explicit MachineStore(std::filesystem::path file);

    // The store of a registry root in the maker's config folder (platform/UserFolders.h), which
    // tests redirect with SetUserFoldersRootForTesting.
    static MachineStore ForRoot(RegistryRoot root);

    const std::filesystem::path &GetFile() const { return file_; }

    // Keys. A key exists when it was created, or when a key below it exists.
    bool KeyExists(std::string_view keyPath) const;
    // Creates the key (an empty key is kept in the file). True when it exists afterwards.
    bool CreateKey(std::string_view keyPath);
    // Deletes the key with every key below it and all their values. True when it is gone.
    bool DeleteKey(std::string_view keyPath);

    // Values. A change creates the key when it is missing. False when the file can't be read or
    // written, or a name is empty where a key name is needed, too long, or holds a control
    // character (names only), or the data exceeds kMaxValueBytes; the file is then unchanged.
    std::optional<Value> QueryValue(std::string_view keyPath, std::string_view name) const;
    bool SetValue(std::string_view keyPath, std::string_view name, const Value &value);
    bool DeleteValue(std::string_view keyPath, std::string_view name);
    // The value names of the key, in the order they were first set.
    std::vector<std::string> GetValueNames(std::string_view keyPath) const;

    // Typed helpers over SetValue and QueryValue.
    bool SetDword(std::string_view keyPath, std::string_view name, uint32_t value);
    bool SetString(std::string_view keyPath, std::string_view name, std::string_view text);
    bool SetBinary(std::string_view keyPath, std::string_view name,
                   const std::vector<uint8_t> &bytes);
    // The value's bytes as a little-endian integer, whatever its type, as a 4-byte registry
    // query gives them; nothing when the value is missing, empty or longer than 4 bytes.
    std::optional<uint32_t> GetDword(std::string_view keyPath, std::string_view name) const;
    // The value's bytes up to the first zero, whatever its type; nothing when it is missing.
    std::optional<std::string> GetString(std::string_view keyPath, std::string_view name) const;

    // Why the last change of this object failed, naming the file and the system's reason
    // ("Cannot write <path>: No space left on device"); empty after a success.
    const std::string &GetLastError() const { return error_; }

private:
    std::filesystem::path file_;
    std::string error_;
};

} // namespace platform
