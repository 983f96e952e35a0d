#pragma once
// XResourceFetcher: a source of resources (an archive, a folder of loose files, an open
// resource set) with its cache of references.
//
// A resource is named by a four-character type and a signed 32-bit id. A fetcher answers
// whether it has one, its size, and a copy of its bytes, and hands out references
// (XResourceRef) through its cache, so every user of one resource shares one reference and one
// copy of the data. The cache is the first user of every reference in it. References that only
// the cache still uses leave it at a module's close (ReleaseUnusedRefs, which deletes them) or,
// once their data has been purged, at the next insertion (the sweep of AddCachedRef).
//
// A fetcher is reference counted: its maker holds the first reference and usually hands it to
// the chain (ResourceChain.h). The last release disposes of it: the cache lets go of every
// reference, which deletes those nobody else uses, then the fetcher deletes itself. A
// reference that must read through its fetcher later (an archive's) holds a count on the
// fetcher while it has users besides the cache, so a fetcher removed from the chain stays alive
// until those users are gone.
//
// Everything here runs on the main thread.

#include "framework/core/XReferenceCounted.h"

#include <cstdint>
#include <map>

class XResourceRef;

// A cache key: the type compared as an unsigned number, then the id as a signed one.
struct ZResCacheKey {
    uint32_t type;
    int32_t id;

    bool operator<(const ZResCacheKey &other) const {
        return type != other.type ? type < other.type : id < other.id;
    }
    bool operator==(const ZResCacheKey &other) const = default;
};

class XResourceFetcher : public XReferenceCounted {
public:
    // Reference count 1; a kind of 0 leaves the kind to the subclass.
    explicit XResourceFetcher(uint32_t kind);
    ~XResourceFetcher() override;

    // The last release: the cache lets go of its references, then the fetcher is deleted.
    void Dispose() override;

    virtual bool HasResource(uint32_t type, int32_t id) = 0;
    // The resource's size in bytes; negative when this fetcher can't tell.
    virtual int32_t GetResourceSize(uint32_t type, int32_t id) = 0;
    // Copies the whole resource into `destination`, which holds at least its size.
    virtual void LoadResource(uint32_t type, int32_t id, void *destination) = 0;
    // Removes and releases every cached reference that only the cache uses.
    virtual void ReleaseUnusedRefs();
    // Whether this fetcher's resources are stored in the other byte order.
    virtual bool IsSwapped() const { return false; }
    // Removes the reference from the cache and releases the cache's use of it; nothing when
    // it is not cached.
    virtual void ForgetRef(XResourceRef *ref);
    // A new reference with the cache's user count of 1.
    virtual XResourceRef *MakeRef(uint32_t type, int32_t id) = 0;
    // The cached reference, else a new one that is then cached. Not counted for the caller.
    virtual XResourceRef *GetRef(uint32_t type, int32_t id);
    // Sweeps purged references that only the cache uses, then caches `ref` under the key.
    virtual void AddCachedRef(uint32_t type, int32_t id, XResourceRef *ref);

    uint32_t GetKind() const { return kind_; }
    int32_t GetCachedRefCount() const { return static_cast<int32_t>(cache_.size()); }
    // The cached reference for the key, or null; makes nothing.
    XResourceRef *FindCachedRef(uint32_t type, int32_t id) const;

protected:
    void SetKind(uint32_t kind) { kind_ = kind; }

private:
    // Takes the entry out of the cache first, then releases it: a release may delete the
    // reference, and the cache must never hold a dead one.
    void Drop(std::map<ZResCacheKey, XResourceRef *>::iterator entry);

    uint32_t kind_;
    std::map<ZResCacheKey, XResourceRef *> cache_;
};
