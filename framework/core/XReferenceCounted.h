#pragma once
// XReferenceCounted: an object that lives as long as someone holds a reference to it.
//
// The count starts at the value given to the constructor (1 for "the maker holds one",
// 0 for objects whose first holder comes later). The rise to 1 calls OnFirstReference and the
// fall to 0 calls Dispose, which deletes the object; a subclass may dispose differently (close a
// handle first, leave a registry). The count is atomic so a reference may be dropped on a reader
// thread, but the object itself is still used by one thread at a time.

#include <atomic>
#include <cstdint>

class XReferenceCounted {
public:
    explicit XReferenceCounted(int32_t count) : refCount_(count) {}
    virtual ~XReferenceCounted() = default;
    // A counted object is shared, never copied: a copy would inherit the holders of another.
    XReferenceCounted(const XReferenceCounted &) = delete;
    XReferenceCounted &operator=(const XReferenceCounted &) = delete;

    void AddRef();
    void Release();
    int32_t GetRefCount() const { return refCount_.load(std::memory_order_acquire); }

    virtual void OnFirstReference() {}
    // Run by the last release: deletes the object.
    virtual void Dispose();

private:
    std::atomic<int32_t> refCount_;
};
