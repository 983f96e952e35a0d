/*
 * Serves the members of one packed set by finding them in an index in memory and reading them out
 * of the set's data. The constructor loads the data to build keys_, which stays when the data is
 * freed, so a lookup needs no load. Methods that read a member's entry call LoadData first, which
 * reloads, converts and checks the table as needed, and then lock data_ around ReadEntry. Open and
 * Close move the set in and out of the fetcher chain.
 */
#include "framework/media/XResourceSet.h"

#include "framework/core/FourCharCode.h"
#include "framework/core/XInStream.h"
#include "framework/core/XString.h"
#include "framework/media/ResourceChain.h"
#include "framework/media/XSetResourceRef.h"
#include "platform/Exceptions.h"

#include <cstring>
#include <string>

namespace {

constexpr int32_t kEntrySize = 12;

int32_t ReadInt(const char *at) {
    int32_t value;
    std::memcpy(&value, at, sizeof value);
    return value;
}

void WriteInt(char *at, int32_t value) {
    std::memcpy(at, &value, sizeof value);
}

void SwapInt(char *at) {
    int32_t value = ReadInt(at);
    SwapLong(value);
    WriteInt(at, value);
}

std::string SetName(uint32_t type, int32_t id) {
    return std::string("The resource set '") + FourCharCodeToText(type) + "' " + std::to_string(id);
}

} // namespace

void XResourceSet::ThrowNoMember(uint32_t type, int32_t id) const {
    throw CResourceException(SetName(setType_, setId_) + " has no member '" +
                             FourCharCodeToText(type) + "' " + std::to_string(id) + ".");
}

uint32_t XResourceSet::MemberTypeOf(uint32_t setType) {
    switch (setType) {
    case kSpriteSetType:
        return kGcdImageType;
    case kImaSoundSetType:
        return kImaSoundType;
    case kWaveSoundSetType:
        return kWaveSoundType;
    // An unlisted set type serves as its own member type.
    default:
        return setType;
    }
}

XResourceSet::XResourceSet(uint32_t setType, int32_t setId)
    : XResourceFetcher(setType), setType_(setType), setId_(setId),
      memberType_(MemberTypeOf(setType)), data_(NewResource(setType, setId)) {
    // During construction the virtual calls in BuildIndex and LoadData resolve to this class, so a
    // subclass's overrides take no part.
    BuildIndex();
}

// An open set is held by the fetcher chain, so a set is never destroyed open.
XResourceSet::~XResourceSet() = default;

bool XResourceSet::HasResource(uint32_t type, int32_t id) {
    return FindMember(type, id) != -1;
}

int32_t XResourceSet::GetResourceSize(uint32_t type, int32_t id) {
    int32_t size = 0;
    if (GetMemberInfo(type, id, &size, nullptr) == -1) {
        ThrowNoMember(type, id);
    }
    return size;
}

void XResourceSet::LoadResource(uint32_t type, int32_t id, void *destination) {
    const int32_t index = FindMember(type, id);
    if (index == -1) {
        ThrowNoMember(type, id);
    }
    // Comes before the lock: a lock that loaded the data itself would skip the table's conversion
    // and check, and LoadData would then return early.
    LoadData();
    XLocker lock(*data_);
    const Entry entry = ReadEntry(index);
    // An empty member may come with no destination at all.
    if (entry.size > 0) {
        std::memcpy(destination, static_cast<const char *>(data_->GetData()) + entry.offset,
                    static_cast<size_t>(entry.size));
    }
}

// Without data_ the answer is the byte order recorded at the last load, so asking does not load
// the set.
bool XResourceSet::IsSwapped() const {
    return data_ ? data_->IsSwapped() : swapped_;
}

XResourceRef *XResourceSet::MakeRef(uint32_t type, int32_t id) {
    const int32_t index = FindMember(type, id);
    if (index == -1) {
        ThrowNoMember(type, id);
    }
    // The reference gets the table position, not the id, so a repeated id means its first entry.
    return new XSetResourceRef(this, index);
}

void XResourceSet::LockData() {
    LoadData();
    data_->Lock();
}

void XResourceSet::UnlockData() {
    if (data_) {
        data_->Unlock();
    }
}

bool XResourceSet::IsDataLocked() const {
    return data_ && data_->IsLocked();
}

bool XResourceSet::CanPurgeData(void *context) const {
    return !data_ || data_->CanPurge(context);
}

bool XResourceSet::IsDataLoaded() const {
    return data_ && data_->IsLoaded();
}

// Data that is still loaded returns at once, since converting its table a second time would swap
// it back. After a purge IsLoaded is false, and the fresh bytes are converted and checked anew.
void XResourceSet::LoadData() {
    if (!data_) {
        data_.reset(NewResource(setType_, setId_));
    }
    if (data_->IsLoaded()) {
        return;
    }
    data_->Load();
    std::string problem;
    {
        // The lock ends with this block, before FreeData is called on damaged data.
        XLocker lock(*data_);
        swapped_ = data_->IsSwapped();
        if (swapped_) {
            ConvertTable();
        }
        problem = TableProblem();
    }
    if (!problem.empty()) {
        // Damaged data is not kept: the next load reads (and refuses) it again.
        data_->FreeData();
        data_.reset();
        throw CResourceException(problem);
    }
}

// The count first, then (by the converted count) the three fields of each entry. A count that
// does not fit the resource converts nothing more; CheckTable refuses it.
void XResourceSet::ConvertTable() {
    char *bytes = static_cast<char *>(data_->GetData());
    const int32_t size = data_->GetSize();
    if (size < 4) {
        return;
    }
    SwapInt(bytes);
    const int32_t count = ReadInt(bytes);
    // A 40-byte set has room for (40 - 4) / 12 = 3 entries, so a count of 4 stops here.
    if (count < 0 || count > (size - 4) / kEntrySize) {
        return;
    }
    for (int32_t i = 0; i < count; ++i) {
        char *entry = bytes + 4 + kEntrySize * i;
        SwapInt(entry);
        SwapInt(entry + 4);
        SwapInt(entry + 8);
    }
}

std::string XResourceSet::TableProblem() const {
    const char *bytes = static_cast<const char *>(data_->GetData());
    const int64_t size = data_->GetSize();
    const std::string name = SetName(setType_, setId_);
    if (size < 4) {
        return name + " is too short to hold its member count.";
    }
    const int32_t count = ReadInt(bytes);
    // Worked out in 64 bits: a count of 400,000,000 needs 4,800,000,004 bytes, more than 32 bits
    // can hold.
    if (count < 0 || 4 + int64_t{kEntrySize} * count > size) {
        return name + " is damaged: its member table of " + std::to_string(count) +
               " entries does not fit in it.";
    }
    for (int32_t i = 0; i < count; ++i) {
        const char *entry = bytes + 4 + kEntrySize * i;
        const int64_t memberSize = ReadInt(entry + 4);
        const int64_t memberOffset = ReadInt(entry + 8);
        // A member may reach exactly to the end: in a 100-byte set, offset 90 with size 10 passes
        // and size 11 is refused.
        if (memberSize < 0 || memberOffset < 0 || memberOffset + memberSize > size) {
            return name + " is damaged: member " + std::to_string(ReadInt(entry)) +
                   " lies outside the set.";
        }
    }
    return {};
}

// Checks no bounds: callers pass an index from FindMember or one below memberCount_. Entry 2
// starts at byte 4 + 12 * 2 = 28.
XResourceSet::Entry XResourceSet::ReadEntry(int32_t index) const {
    const char *entry = static_cast<const char *>(data_->GetData()) + 4 + kEntrySize * index;
    return {ReadInt(entry), ReadInt(entry + 4), ReadInt(entry + 8)};
}

int32_t XResourceSet::FreeData() {
    if (!data_ || openCount_ > 0 || data_->IsLocked()) {
        return 0;
    }
    // Measured before the reset gives up the handle. keys_ and memberCount_ stay, so lookups go on
    // working and the next LoadData makes a new handle.
    const int32_t freed = static_cast<int32_t>(data_->GetMemorySize());
    data_.reset();
    return freed;
}

void XResourceSet::BuildIndex() {
    LoadData();
    XLocker lock(*data_);
    memberCount_ = ReadInt(static_cast<const char *>(data_->GetData()));
    keys_.clear();
    keys_.reserve(static_cast<size_t>(memberCount_));
    for (int32_t i = 0; i < memberCount_; ++i) {
        keys_.emplace_back(memberType_, ReadEntry(i).id);
    }
}

// Positions in keys_ match those in the table, so the result can go straight to ReadEntry.
int32_t XResourceSet::FindMember(uint32_t type, int32_t id) const {
    for (size_t i = 0; i < keys_.size(); ++i) {
        if (keys_[i].first == type && keys_[i].second == id) {
            return static_cast<int32_t>(i);
        }
    }
    return -1;
}

int32_t XResourceSet::GetMemberInfo(uint32_t type, int32_t id, int32_t *size, int32_t *offset) {
    const int32_t index = FindMember(type, id);
    // A caller who wants just the index gets it without loading the data.
    if (index == -1 || (size == nullptr && offset == nullptr)) {
        return index;
    }
    LoadData();
    XLocker lock(*data_);
    const Entry entry = ReadEntry(index);
    if (size != nullptr) {
        *size = entry.size;
    }
    if (offset != nullptr) {
        *offset = entry.offset;
    }
    return index;
}

void *XResourceSet::GetMemberData(int32_t index) {
    if (index < 0 || index >= memberCount_) {
        return nullptr;
    }
    LoadData();
    XLocker lock(*data_);
    return static_cast<char *>(data_->GetData()) + ReadEntry(index).offset;
}

int32_t XResourceSet::GetMemberSize(int32_t index) {
    if (index < 0 || index >= memberCount_) {
        return 0;
    }
    LoadData();
    XLocker lock(*data_);
    return ReadEntry(index).size;
}

void XResourceSet::AddMemberUser() {
    // Loading comes before the count, so a load that throws adds no user.
    if (memberUsers_ == 0) {
        LoadData();
    }
    ++memberUsers_;
}

void XResourceSet::ReleaseMemberUser() {
    --memberUsers_;
}

// Takes a further count before joining the chain, so the maker's own count is not the one handed
// over.
void XResourceSet::Install() {
    AddRef();
    AddResourceFetcher(this);
}

void XResourceSet::Uninstall() {
    RemoveResourceFetcher(this);
    ReleaseUnusedRefs();
}

void XResourceSet::Open() {
    if (openCount_++ == 0) {
        Install();
    }
}

// Calls must pair with Open: one Close too many leaves -1, and the next Open then reaches 0
// without installing the set.
void XResourceSet::Close() {
    if (openCount_-- == 1) {
        Uninstall();
    }
}
