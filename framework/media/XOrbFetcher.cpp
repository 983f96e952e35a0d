/*
 * Opens an archive, checks its whole directory once and then answers lookups from the checked copy
 * in memory. The constructor opens the file and runs ReadOrbDirectory, which settles the byte
 * order before it decodes a number and throws through Refuse at the first bad one. Sizes, loads
 * and new references all go through FindEntry, whose binary search relies on the order that the
 * check enforced. The bytes themselves come from the shared ZOrbArchive by absolute offset, so no
 * read depends on an earlier one.
 */
#include "framework/media/XOrbFetcher.h"

#include "framework/media/XOrbResourceRef.h"
#include "platform/Exceptions.h"

#include <algorithm>
#include <limits>
#include <string>

namespace {

// Directory entries read and checked at a time.
constexpr int64_t kDirectorySlice = 4096;

constexpr uint32_t kOrbKind = ('O' << 24) | ('r' << 16) | ('b' << 8) | ' ';

// A strict order: equal keys answer false both ways, which is how the directory check catches a
// repeated key. Types compare unsigned and ids signed, so id -1 comes before id 0 of the same
// type.
bool KeyBefore(const SOrbEntry &entry, uint32_t type, int32_t id) {
    return entry.type != type ? entry.type < type : entry.id < id;
}

// The header's and the directory's numbers, in the archive's byte order.
class FieldReader {
public:
    // Holds a bare pointer without a length; the caller must keep the bytes in memory and `at`
    // inside them.
    FieldReader(const uint8_t *bytes, bool bigEndian) : bytes_(bytes), bigEndian_(bigEndian) {}

    uint16_t U16(size_t at) const {
        const uint16_t a = bytes_[at];
        const uint16_t b = bytes_[at + 1];
        return static_cast<uint16_t>(bigEndian_ ? (a << 8 | b) : (b << 8 | a));
    }
    // The bytes 12 34 56 78 give 0x12345678 in big-endian order and 0x78563412 in little-endian:
    // both the halves and the bytes within each half swap.
    uint32_t U32(size_t at) const {
        const uint32_t a = U16(at);
        const uint32_t b = U16(at + 2);
        return bigEndian_ ? (a << 16 | b) : (b << 16 | a);
    }
    // A type code is its four characters in reading order, whatever the byte order.
    uint32_t Type(size_t at) const {
        return uint32_t{bytes_[at]} << 24 | uint32_t{bytes_[at + 1]} << 16 |
               uint32_t{bytes_[at + 2]} << 8 | uint32_t{bytes_[at + 3]};
    }

private:
    const uint8_t *bytes_;
    bool bigEndian_;
};

// For messages: 0x50435820 becomes 'PCX ', and a byte outside printable ASCII becomes a question
// mark, so a damaged type can't garble the text.
std::string TypeText(uint32_t type) {
    std::string text = "'";
    for (int shift = 24; shift >= 0; shift -= 8) {
        const char c = static_cast<char>(type >> shift);
        text += c >= 0x20 && c < 0x7F ? c : '?';
    }
    return text + "'";
}

std::string EntryText(int32_t index, const SOrbEntry &entry) {
    return "entry " + std::to_string(index) + " (" + TypeText(entry.type) + " " +
           std::to_string(entry.id) + ")";
}

[[noreturn]] void Refuse(int32_t cause, const std::string &path, const std::string &what) {
    throw CFileException(cause, path, path + ": " + what);
}

} // namespace

ZOrbArchive::ZOrbArchive(const XFileSpec &fileSpec) : file_(fileSpec) {
    file_.Open(XFile::kRead);
}

std::string ZOrbArchive::GetPathText() const {
    const XString &path = file_.GetSpec().GetPath();
    return std::string(path.CStr(), path.GetLength());
}

XFileReader ZOrbArchive::GetReader() const {
    if (!file_.IsOpen()) {
        Refuse(CFileException::fileNotFound, GetPathText(), "the archive is closed");
    }
    return file_.GetReader();
}

void ZOrbArchive::ReadAt(int64_t offset, int32_t size, void *destination) const {
    GetReader().ReadAt(offset, destination, size);
}

int64_t ZOrbArchive::GetLength() const {
    return GetReader().GetLength();
}

XOrbFetcher::XOrbFetcher(const XFileSpec &fileSpec) : XResourceFetcher(0) {
    SetKind(kOrbKind);
    // The directory is read through archive_, so this must come before ReadOrbDirectory.
    archive_ = std::make_shared<ZOrbArchive>(fileSpec);
    ReadOrbDirectory();
}

XOrbFetcher::~XOrbFetcher() = default;

void XOrbFetcher::ReadOrbDirectory() {
    const std::string path = archive_->GetPathText();
    const int64_t length = archive_->GetLength();
    if (length < kOrbHeaderSize) {
        Refuse(CFileException::endOfFile, path,
               "too short for an Orb archive (" + std::to_string(length) +
                   " bytes; the header alone takes 92)");
    }
    uint8_t header[kOrbHeaderSize];
    archive_->ReadAt(0, kOrbHeaderSize, header);
    const std::string magic(reinterpret_cast<const char *>(header), 4);
    if (magic != "ORB " && magic != " BRO") {
        Refuse(CFileException::generic, path,
               "not an Orb archive (it does not begin with \"ORB \")");
    }
    // Only tested for zero, so the flag reads the same in either order.
    const bool swapped = header[4] != 0 || header[5] != 0;
    archive_->SetSwapped(swapped);
    const FieldReader fields(header, swapped);
    // The major version is the high byte: 0x0102 gives 1 and 2.
    const uint16_t version = fields.U16(12);
    versionMajor_ = version >> 8;
    versionMinor_ = version & 0xFF;
    headerValue_ = fields.U16(14);
    // A count of 2^31 or more turns negative here and is refused below.
    const int32_t count = static_cast<int32_t>(fields.U32(16));
    const uint32_t directoryOffset = fields.U32(24);
    if (count < 0) {
        Refuse(CFileException::generic, path,
               "damaged Orb archive: its directory claims " + std::to_string(count) + " entries");
    }
    // The sum is 64-bit because 20 bytes times a count near 2^31 would wrap in 32 bits and could
    // slip past the test. Three entries at offset 92 end at 152, which may equal the file's
    // length.
    const uint64_t directoryEnd =
        uint64_t{directoryOffset} + uint64_t{kOrbEntrySize} * static_cast<uint64_t>(count);
    if (directoryEnd > static_cast<uint64_t>(length)) {
        Refuse(CFileException::endOfFile, path,
               "damaged Orb archive: a directory of " + std::to_string(count) +
                   " entries at offset " + std::to_string(directoryOffset) +
                   " runs past the end of the file (" + std::to_string(length) + " bytes)");
    }

    // The count is only a claim: a sparse file can be long enough for any count without
    // holding a single good entry. So the directory is read and checked a slice at a time, and
    // memory grows only with entries that passed; a bad entry stops the read where it stands.
    std::vector<SOrbEntry> directory;
    std::vector<uint8_t> raw;
    // A count of 5000 is read as slices of 4096 and 904 entries, so raw never exceeds 81920 bytes.
    for (int64_t first = 0; first < count; first += kDirectorySlice) {
        const int64_t slice = std::min<int64_t>(kDirectorySlice, count - first);
        raw.resize(static_cast<size_t>(slice) * kOrbEntrySize);
        archive_->ReadAt(int64_t{directoryOffset} + first * kOrbEntrySize,
                         static_cast<int32_t>(raw.size()), raw.data());
        for (int64_t k = 0; k < slice; ++k) {
            const int32_t i = static_cast<int32_t>(first + k);
            const FieldReader entry(raw.data() + static_cast<size_t>(k) * kOrbEntrySize, swapped);
            SOrbEntry e;
            e.type = entry.Type(0);
            e.id = static_cast<int32_t>(entry.U32(4));
            e.reserved = entry.U32(8);
            const uint32_t size = entry.U32(12);
            e.offset = entry.U32(16);
            // The cap matters only for an entry about to be refused: the test below uses the
            // uncapped size.
            e.size = static_cast<int32_t>(std::min<uint32_t>(size, INT32_MAX));
            if (size > static_cast<uint32_t>(std::numeric_limits<int32_t>::max()) ||
                uint64_t{e.offset} + size > static_cast<uint64_t>(length)) {
                Refuse(CFileException::generic, path,
                       "damaged Orb archive: " + EntryText(i, e) + " of " + std::to_string(size) +
                           " bytes at offset " + std::to_string(e.offset) +
                           " lies outside the file (" + std::to_string(length) + " bytes)");
            }
            // Comparing with the previous entry is enough, since neighbours in strict order put
            // the whole directory in order.
            if (!directory.empty()) {
                const SOrbEntry &previous = directory.back();
                if (!KeyBefore(previous, e.type, e.id)) {
                    Refuse(CFileException::generic, path,
                           "damaged Orb archive: its directory is not in order at " +
                               EntryText(i, e) +
                               (previous.type == e.type && previous.id == e.id ? " (a second time)"
                                                                               : ""));
                }
            }
            directory.push_back(e);
        }
    }
    directory_ = std::move(directory);
}

bool XOrbFetcher::FindEntry(uint32_t type, int32_t id, SOrbEntry &entry) {
    // lastEntry_ is null until a first hit; without that test the zero defaults of lastType_ and
    // lastId_ would match a lookup of type 0, id 0.
    if (lastEntry_ != nullptr && lastType_ == type && lastId_ == id) {
        entry = *lastEntry_;
        return true;
    }
    auto found = std::lower_bound(directory_.begin(), directory_.end(),
                                  std::pair<uint32_t, int32_t>(type, id),
                                  [](const SOrbEntry &e, const std::pair<uint32_t, int32_t> &key) {
                                      return KeyBefore(e, key.first, key.second);
                                  });
    // lower_bound stops at the first key not before the wanted one, so with ids 1 and 5 a search
    // for 3 lands on 5 and must be rejected.
    if (found == directory_.end() || found->type != type || found->id != id) {
        return false;
    }
    lastType_ = type;
    lastId_ = id;
    // Points into directory_, which must therefore not change after construction. Misses aren't
    // remembered and leave the last hit in place.
    lastEntry_ = &*found;
    entry = *found;
    return true;
}

bool XOrbFetcher::HasResource(uint32_t type, int32_t id) {
    SOrbEntry entry;
    return FindEntry(type, id, entry);
}

namespace {

[[noreturn]] void NoSuchEntry(const std::string &path, uint32_t type, int32_t id) {
    throw CResourceException(path + " holds no resource " + TypeText(type) + " " +
                             std::to_string(id));
}

} // namespace

int32_t XOrbFetcher::GetResourceSize(uint32_t type, int32_t id) {
    SOrbEntry entry;
    if (!FindEntry(type, id, entry)) {
        NoSuchEntry(archive_->GetPathText(), type, id);
    }
    return entry.size;
}

// The destination needs room for the size GetResourceSize gives for the same key. Asking for that
// first also makes this lookup a repeat, which skips the search.
void XOrbFetcher::LoadResource(uint32_t type, int32_t id, void *destination) {
    SOrbEntry entry;
    if (!FindEntry(type, id, entry)) {
        NoSuchEntry(archive_->GetPathText(), type, id);
    }
    ReadAt(entry.offset, entry.size, destination);
}

// The reference copies the offset and size out of the entry and shares archive_, so it never looks
// into directory_ again.
XResourceRef *XOrbFetcher::MakeRef(uint32_t type, int32_t id) {
    SOrbEntry entry;
    if (!FindEntry(type, id, entry)) {
        NoSuchEntry(archive_->GetPathText(), type, id);
    }
    return new XOrbResourceRef(archive_, entry);
}

void XOrbFetcher::ReadAt(int64_t offset, int32_t size, void *destination) {
    archive_->ReadAt(offset, size, destination);
}

// directory_ stays, so lookups, sizes and new references still succeed; reads then throw from
// GetReader.
void XOrbFetcher::Close() {
    archive_->Close();
}

XOrbFetcher *MakeOrbFetcher(const XFileSpec &fileSpec) {
    return new XOrbFetcher(fileSpec);
}
