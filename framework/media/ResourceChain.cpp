/*
 * Answers requests for a resource type and id by asking a process-wide list of fetchers in turn,
 * and gives back a size, a copy of the bytes, a reference or an exception. The list, the record of
 * reported damage and the table of type names are function-local statics that the free functions
 * share. The copying helpers work in layers: one lookup finds the size, a block of that size is
 * made, and a second lookup fills it. Inserting a fetcher also connects the list to the reader
 * lists and the input handle streams.
 */
#include "framework/media/ResourceChain.h"

#include "framework/core/FourCharCode.h"
#include "framework/core/NumberText.h"
#include "framework/core/XApplication.h"
#include "framework/core/XInHandleStream.h"
#include "framework/core/XMemHandle.h"
#include "framework/media/XResource.h"
#include "framework/media/XResourceFetcher.h"
#include "framework/media/XResourceReaderList.h"
#include "framework/media/XResourceRef.h"
#include "platform/DebugLog.h"
#include "platform/Exceptions.h"

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

// The chain, head (newest) first, as the reader lists see it.
class ZResourceChain : public MResourceChain {
public:
    int32_t GetFetcherCount() const override { return static_cast<int32_t>(fetchers.size()); }
    // An index outside the chain answers false, because GetResourceFetcherAt gives null for it.
    bool FetcherHasResource(int32_t index, uint32_t type, int32_t id) const override {
        XResourceFetcher *fetcher = GetResourceFetcherAt(index);
        return fetcher != nullptr && fetcher->HasResource(type, id);
    }

    // Each entry stands for one reference. Duplicates are not filtered out, so a fetcher added
    // twice is released twice.
    std::vector<XResourceFetcher *> fetchers;
    // The damaged resources already reported, as (type, id).
    std::set<std::pair<uint32_t, int32_t>> reported;
};

ZResourceChain &Chain() {
    static ZResourceChain chain;
    return chain;
}

std::map<uint32_t, XString> &TypeNames() {
    static std::map<uint32_t, XString> names;
    return names;
}

void InsertResourceFetcher(XResourceFetcher *fetcher, bool atHead) {
    ZResourceChain &chain = Chain();
    // With B, A in the chain, adding C at the head gives C, B, A and appending it gives B, A, C.
    chain.fetchers.insert(atHead ? chain.fetchers.begin() : chain.fetchers.end(), fetcher);
    // A reader chain that is already set stays in place. Chain() is static, so the pointer handed
    // over stays valid when the list becomes empty.
    if (GetReaderChain() == nullptr) {
        SetReaderChain(&chain);
    }
    XInHandleStream::SetResourceCopier(&CopyResourceToHandle);
}

} // namespace

void AddResourceFetcher(XResourceFetcher *fetcher) {
    InsertResourceFetcher(fetcher, true);
}

void AppendResourceFetcher(XResourceFetcher *fetcher) {
    InsertResourceFetcher(fetcher, false);
}

void RemoveResourceFetcher(XResourceFetcher *fetcher) {
    std::vector<XResourceFetcher *> &fetchers = Chain().fetchers;
    for (auto it = fetchers.rbegin(); it != fetchers.rend(); ++it) {
        if (*it == fetcher) {
            // base() of a reverse iterator lies one past the element it names, hence the step
            // before it. In A, B, A the first match is the last A: it.base() is the end, and
            // std::next(it).base() is index 2.
            fetchers.erase(std::next(it).base());
            // The entry is gone before the release, so code run by the fetcher's disposal no
            // longer meets it in the chain. The return matters too, since the erase has
            // invalidated the iterators.
            fetcher->Release();
            return;
        }
    }
}

int32_t GetResourceFetcherCount() {
    return Chain().GetFetcherCount();
}

XResourceFetcher *GetResourceFetcherAt(int32_t index) {
    const std::vector<XResourceFetcher *> &fetchers = Chain().fetchers;
    // The test is made on signed values, since -1 cast to size_t would become a huge index.
    if (index < 0 || index >= static_cast<int32_t>(fetchers.size())) {
        return nullptr;
    }
    return fetchers[static_cast<size_t>(index)];
}

void ReleaseAllResourceFetchers() {
    std::vector<XResourceFetcher *> &fetchers = Chain().fetchers;
    while (!fetchers.empty()) {
        XResourceFetcher *oldest = fetchers.back();
        // Unlinked before its release, as in RemoveResourceFetcher, and the loop looks at the list
        // afresh each time round.
        fetchers.pop_back();
        oldest->Release();
    }
    // With the record cleared, damage can be reported again for the fetchers added next.
    Chain().reported.clear();
}

void ReleaseUnusedResources() {
    // A fetcher may not leave the chain while this runs, but index by index keeps the walk
    // safe even if one did.
    for (int32_t index = 0; XResourceFetcher *fetcher = GetResourceFetcherAt(index); ++index) {
        fetcher->ReleaseUnusedRefs();
    }
}

int32_t FindResourceInChain(uint32_t type, int32_t id) {
    for (XResourceFetcher *fetcher : Chain().fetchers) {
        if (fetcher->HasResource(type, id)) {
            return 1;
        }
    }
    return 0;
}

int32_t GetResourceSizeInChain(uint32_t type, int32_t id) {
    int32_t size = -1;
    for (XResourceFetcher *fetcher : Chain().fetchers) {
        if (fetcher->HasResource(type, id)) {
            size = fetcher->GetResourceSize(type, id);
            // A negative size counts as unknown and the walk goes on: if the head answers -1 and
            // the next holder 40, the result is 40.
            if (size >= 0) {
                return size;
            }
        }
    }
    throw CResourceException(MissingResourceMessage(type, id).CStr());
}

// No length is passed, so the destination must already have room for the whole resource. An
// exception from the chosen fetcher goes straight to the caller; older fetchers are not tried.
void LoadResourceInChain(uint32_t type, int32_t id, void *destination) {
    for (XResourceFetcher *fetcher : Chain().fetchers) {
        if (fetcher->HasResource(type, id)) {
            fetcher->LoadResource(type, id, destination);
            return;
        }
    }
    throw CResourceException(MissingResourceMessage(type, id).CStr());
}

XResourceRef *GetResourceOrFail(uint32_t type, int32_t id) {
    for (XResourceFetcher *fetcher : Chain().fetchers) {
        if (fetcher->HasResource(type, id)) {
            // A fetcher that has the resource but gives no reference is passed over in favour of
            // the next one.
            if (XResourceRef *ref = fetcher->GetRef(type, id)) {
                return ref;
            }
        }
    }
    const XString message = MissingResourceMessage(type, id);
    if (XApplication *app = XApplication::GetApplication()) {
        app->ShowMessage(message);
    }
    throw CResourceException(message.CStr());
}

XResource *NewResource(uint32_t type, int32_t id) {
    return new XResource(GetResourceOrFail(type, id));
}

XString ResourceToXString(uint32_t type, int32_t id) {
    const int32_t size = GetResourceSizeInChain(type, id);
    // The spare byte keeps the block from being empty for a resource of size 0. It is not part of
    // the string, whose length is passed explicitly: 5 bytes allocate 6 and give a string of 5.
    std::unique_ptr<char[]> block(new char[static_cast<size_t>(size) + 1]);
    LoadResourceInChain(type, id, block.get());
    return XString(block.get(), static_cast<uint32_t>(size));
}

XMemHandle CopyResourceToHandle(uint32_t type, int32_t id) {
    XMemHandle block(GetResourceSizeInChain(type, id));
    XLocker lock(block);
    LoadResourceInChain(type, id, block.GetPtr());
    return block;
}

XTextHandle GetResourceHandle(uint32_t type, int32_t id) {
    return XTextHandle(CopyResourceToHandle(type, id));
}

XString ResourceTypeName(uint32_t type) {
    const std::map<uint32_t, XString> &names = TypeNames();
    if (auto entry = names.find(type); entry != names.end()) {
        return entry->second;
    }
    // The first character sits in the top byte, and the lowest byte, the fourth character, is
    // dropped. The array has no terminating zero, so the length goes with it.
    const char name[3] = {static_cast<char>(type >> 24), static_cast<char>(type >> 16),
                          static_cast<char>(type >> 8)};
    return XString(name, 3);
}

void RegisterResourceTypeName(uint32_t type, const char *name) {
    TypeNames()[type] = XString(name);
}

XString MissingResourceMessage(uint32_t type, int32_t id) {
    XString message("Unable to find or load a resource!\nID: ");
    message += LongToXString(id);
    message += ", Type: ";
    // A person reads the type's four characters; a code that is not printable text stays a
    // number.
    const std::string text = FourCharCodeToText(type);
    // Accepts 0x20 to 0x7E, so the trailing space of 'PCX ' passes. Bytes from 0x80 up fail
    // whether char is signed or not.
    const bool printable = text.size() == 4 && std::all_of(text.begin(), text.end(), [](char c) {
                               return c >= 0x20 && c < 0x7F;
                           });
    if (printable) {
        message += ("'" + text + "'").c_str();
    } else {
        message += LongToXString(static_cast<int32_t>(type));
    }
    return message;
}

void ReportDamagedResource(uint32_t type, int32_t id, const char *why) {
    // Without a running game (a tool reading an archive) the caller's exception says it all.
    XApplication *app = XApplication::GetApplication();
    // The application is tested first, so a report made without one is not recorded and can still
    // be shown later. insert gives false in second for a pair already there, which ends a repeat
    // here.
    if (app == nullptr || !Chain().reported.insert({type, id}).second) {
        return;
    }
    platform::DebugLog("The resource '" + FourCharCodeToText(type) + "' " + std::to_string(id) +
                       " can't be read: " + why + "\n");
    app->ShowMessage(MissingResourceMessage(type, id));
}
