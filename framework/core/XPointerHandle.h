#pragma once
// XPointerHandle: a value handle on a shared block of plain memory.
//
// Copies of a handle share one ZPointerRef, so passing a handle by value costs a count change,
// not a copy of the bytes. Resizing changes the block for every handle that shares it;
// MakeUnique gives this handle a block of its own before it writes. The bytes come from the
// memory budget (XMemoryBudget.h).

#include "framework/core/XReferenceCounted.h"

#include <cstdint>

// The shared block: its bytes (null when empty) and their number.
class ZPointerRef : public XReferenceCounted {
public:
    ZPointerRef(int32_t size, bool zeroFill);
    ~ZPointerRef() override;

    void *GetData() const { return data_; }
    int32_t GetSize() const { return size_; }
    // A new block of `size` bytes (zeroed when asked) keeping the leading bytes of the old one.
    void Resize(int32_t size, bool zeroFill);

private:
    void *data_ = nullptr;
    int32_t size_ = 0;
};

class XPointerHandle {
public:
    explicit XPointerHandle(int32_t size = 0, bool zeroFill = false);
    XPointerHandle(const XPointerHandle &other);
    XPointerHandle &operator=(const XPointerHandle &other);
    ~XPointerHandle();

    void *GetData() { return ref_->GetData(); }
    const void *GetData() const { return ref_->GetData(); }
    int32_t GetSize() const { return ref_->GetSize(); }
    // Resizes the shared block: every handle sharing it sees the new size.
    void SetSize(int32_t size, bool zeroFill);
    // Gives this handle its own copy of the bytes when the block is shared.
    void MakeUnique();
    // Whether two handles share one block.
    bool SharesWith(const XPointerHandle &other) const { return ref_ == other.ref_; }

private:
    ZPointerRef *ref_;
};
