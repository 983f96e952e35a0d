#pragma once
// XOrbFetcher: the resource fetcher over one Orb archive file (".ORB"), the game's own format.
//
// The file holds a 92-byte header, a directory of 20-byte entries sorted by type (its first
// character the most significant byte, compared as an unsigned number) and then by id (signed),
// and the raw bytes of every resource. Either byte order may be used: the 16-bit flag at
// offset 4 says which (0 little-endian, anything else big-endian) and covers the header and the
// directory; a type code is always stored as its four characters in reading order. The magic
// is "ORB " or the same bytes reversed, and says nothing about the order. The fetcher tells
// the readers of the resources, through IsSwapped, that the data inside follows the other
// order too.
//
// The archive is opened and its whole directory read and checked when the fetcher is made;
// nothing read from it is trusted before that: the entry count must fit the file, every
// entry's bytes must lie inside it, and the entries must be in order with no key twice. A
// damaged archive is refused there with CFileException and a message naming the file (cause 1
// for a wrong magic, a bad entry or an unsorted directory; cause 14 for a header or a directory
// that runs past the end of the file), so no later read ever goes past the file's end. Lookups
// are a binary search, and a repeated lookup of the same type and id is answered from the last
// one.
//
// Reads go through positioned reads of the archive's open file, so the main thread and the
// reader threads of asynchronous loads never share a file position. The open file and its
// swap flag live in a counted ZOrbArchive that every reference of the archive shares: removing
// the fetcher from the chain, or letting it go altogether, leaves the references that are
// still used able to load.
//
// The fetcher and its lookups belong to the main thread.

#include "framework/core/XFile.h"
#include "framework/core/XFileSpec.h"
#include "framework/media/XResourceFetcher.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// One directory entry in native form.
struct SOrbEntry {
    uint32_t type; // 'PCX ' = 0x50435820
    int32_t id;
    uint32_t reserved;
    int32_t size;    // checked: 0 .. 2^31 - 1
    uint32_t offset; // checked: offset + size lies inside the file
};

inline constexpr uint32_t kOrbHeaderSize = 92;
inline constexpr uint32_t kOrbEntrySize = 20;

// The open archive file shared by a fetcher and its references.
class ZOrbArchive {
public:
    // Opens the file for reading; the open's CFileException goes on.
    explicit ZOrbArchive(const XFileSpec &fileSpec);

    // Reads `size` bytes at `offset`; a closed archive throws CFileException cause 2, a short
    // read cause 14.
    void ReadAt(int64_t offset, int32_t size, void *destination) const;
    // A positioned reader on the open file, for reader threads; a closed archive throws
    // CFileException cause 2.
    XFileReader GetReader() const;
    int64_t GetLength() const;
    void Close() { file_.Close(); }
    bool IsOpen() const { return file_.IsOpen(); }
    bool IsSwapped() const { return swapped_; }
    void SetSwapped(bool swapped) { swapped_ = swapped; }
    const XFileSpec &GetSpec() const { return file_.GetSpec(); }
    std::string GetPathText() const;

private:
    XFile file_;
    bool swapped_ = false;
};

class XOrbFetcher : public XResourceFetcher {
public:
    // Opens the archive and reads its directory; see above for what is refused.
    explicit XOrbFetcher(const XFileSpec &fileSpec);
    ~XOrbFetcher() override;

    bool HasResource(uint32_t type, int32_t id) override;
    // The entry's size; a missing entry throws CResourceException.
    int32_t GetResourceSize(uint32_t type, int32_t id) override;
    // Reads the entry's bytes; a missing entry throws CResourceException.
    void LoadResource(uint32_t type, int32_t id, void *destination) override;
    bool IsSwapped() const override { return archive_->IsSwapped(); }
    // A new XOrbResourceRef; a missing entry throws CResourceException.
    XResourceRef *MakeRef(uint32_t type, int32_t id) override;

    // Copies the entry for the type and id and answers true, or answers false.
    bool FindEntry(uint32_t type, int32_t id, SOrbEntry &entry);
    // Reads `size` bytes of the archive at `offset`.
    void ReadAt(int64_t offset, int32_t size, void *destination);
    // Closes the archive file for this fetcher and every reference it made.
    void Close();

    int32_t GetEntryCount() const { return static_cast<int32_t>(directory_.size()); }
    // The entry at `index` in directory order.
    const SOrbEntry &GetEntryAt(int32_t index) const { return directory_.at(index); }
    int32_t GetVersionMajor() const { return versionMajor_; }
    int32_t GetVersionMinor() const { return versionMinor_; }
    int32_t GetHeaderValue() const { return headerValue_; }
    const std::shared_ptr<ZOrbArchive> &GetArchive() const { return archive_; }

private:
    void ReadOrbDirectory();

    std::shared_ptr<ZOrbArchive> archive_;
    int32_t versionMajor_ = 0;
    int32_t versionMinor_ = 0;
    int32_t headerValue_ = 0;
    std::vector<SOrbEntry> directory_;
    uint32_t lastType_ = 0;
    int32_t lastId_ = 0;
    const SOrbEntry *lastEntry_ = nullptr;
};

// An archive fetcher with its first reference (for AddResourceFetcher); fails as the
// constructor does, and then no fetcher is made.
XOrbFetcher *MakeOrbFetcher(const XFileSpec &fileSpec);
