#pragma once
// The files of the settings stores (ProfileFile, MachineStore): found by name, read whole,
// written whole and atomically, their folders made, and held by one change from its read to its
// write. The disk
// serves them (WholeFile.h, FileLock.h), unless a program puts another layer in its place: a
// fuzzer that feeds the stores thousands of damaged files a second keeps them in memory
// (MemoryStoreFiles), so that what it checks, the stores' own reading and writing, is not
// drowned by the file system's cost. The stores reach files through this layer only.

#include "platform/WholeFile.h"

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace platform {

class StoreFiles {
public:
    // One change's hold on a file; let go when destroyed.
    class Hold {
    public:
        virtual ~Hold() = default;
        // Why the hold could not be had; empty when it is held.
        virtual const std::string &GetError() const = 0;
        bool IsHeld() const { return GetError().empty(); }
    };

    virtual ~StoreFiles() = default;

    // The native path of a path text, as ResolvePath finds it on the disk.
    virtual std::filesystem::path Resolve(std::string_view text) = 0;

    // As ReadWholeFile.
    virtual ReadStatus Read(const std::filesystem::path &path, size_t maxBytes,
                            std::string &bytes) = 0;
    // As WriteFileAtomically: the whole file replaced or nothing, CFileException on failure.
    virtual void Write(const std::filesystem::path &path, std::string_view bytes) = 0;
    // Whether an entry of that name exists.
    virtual bool Exists(const std::filesystem::path &path) = 0;
    // Makes the folders the file will be written in; failures show at the write.
    virtual void MakeFolderFor(const std::filesystem::path &file) = 0;
    // Holds `file` for one change (on the disk a FileLock beside it).
    virtual std::unique_ptr<Hold> HoldForChange(const std::filesystem::path &file) = 0;
};

// The layer the stores use now: the disk unless SetStoreFiles put another in its place.
StoreFiles &GetStoreFiles();
// Puts `files` in the disk's place (null: the disk again); returns the one it replaces (null for
// the disk). The caller keeps `files` alive while it is in place.
StoreFiles *SetStoreFiles(StoreFiles *files);

} // namespace platform
