/*
 * Caches resource references by type and id, with the cache itself counting as one user of each.
 * GetRef answers from the cache or stores what MakeRef builds, and entries leave through Drop,
 * which gives up the cache's use.
 */
#include "framework/media/XResourceFetcher.h"

#include "framework/media/XResourceRef.h"

#include <iterator>

XResourceFetcher::XResourceFetcher(uint32_t kind) : XReferenceCounted(1), kind_(kind) {}

XResourceFetcher::~XResourceFetcher() = default;

void XResourceFetcher::Drop(std::map<ZResCacheKey, XResourceRef *>::iterator entry) {
    XResourceRef *ref = entry->second;
    // The pointer is read before the erase, which invalidates the iterator, and the entry is gone
    // before the release, so the map never holds a reference already let go.
    cache_.erase(entry);
    ref->ReleaseUser();
}

void XResourceFetcher::Dispose() {
    while (!cache_.empty()) {
        Drop(cache_.begin());
    }
    XReferenceCounted::Dispose();
}

void XResourceFetcher::ReleaseUnusedRefs() {
    for (auto entry = cache_.begin(); entry != cache_.end();) {
        auto next = std::next(entry);
        // A count of 1 means that only the cache still uses the reference.
        if (entry->second->GetUserCount() == 1) {
            Drop(entry);
        }
        entry = next;
    }
}

void XResourceFetcher::ForgetRef(XResourceRef *ref) {
    for (auto entry = cache_.begin(); entry != cache_.end(); ++entry) {
        if (entry->second == ref) {
            Drop(entry);
            return;
        }
    }
}

XResourceRef *XResourceFetcher::GetRef(uint32_t type, int32_t id) {
    if (XResourceRef *cached = FindCachedRef(type, id)) {
        return cached;
    }
    XResourceRef *ref = MakeRef(type, id);
    AddCachedRef(type, id, ref);
    return ref;
}

// Adds no user of its own: the cache takes over one use from the caller. Each call first sweeps
// out purged references nobody else uses.
void XResourceFetcher::AddCachedRef(uint32_t type, int32_t id, XResourceRef *ref) {
    for (auto entry = cache_.begin(); entry != cache_.end();) {
        auto next = std::next(entry);
        if (entry->second->GetUserCount() == 1 && entry->second->IsPurged()) {
            Drop(entry);
        }
        entry = next;
    }
    auto [entry, inserted] = cache_.emplace(ZResCacheKey{type, id}, ref);
    if (!inserted && entry->second != ref) {
        // A second reference for a cached key replaces the first; the cache lets the old go.
        XResourceRef *old = entry->second;
        entry->second = ref;
        old->ReleaseUser();
    }
}

XResourceRef *XResourceFetcher::FindCachedRef(uint32_t type, int32_t id) const {
    auto entry = cache_.find(ZResCacheKey{type, id});
    return entry != cache_.end() ? entry->second : nullptr;
}
