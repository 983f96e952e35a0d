/*
 * Manages a counted memory block through handles that add a reference when copied and release it
 * when destroyed. A handle points to a ZPointerRef even at size 0; only the bytes inside may be
 * null.
 */
#include "framework/core/XPointerHandle.h"

#include "framework/core/XMemoryBudget.h"
#include "platform/Exceptions.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

// A budgeted block of `size` bytes, or null for none.
void *NewBlock(int32_t size, bool zeroFill) {
    if (size < 0) {
        throw CMemoryException("A memory block cannot have a negative size (" +
                               std::to_string(size) + " bytes).");
    }
    if (size == 0) {
        return nullptr;
    }
    void *block = XMemoryBudget::Global().Allocate(static_cast<std::size_t>(size));
    if (zeroFill) {
        std::memset(block, 0, static_cast<std::size_t>(size));
    }
    return block;
}

} // namespace

// The count starts at 1 for the handle that creates the block.
ZPointerRef::ZPointerRef(int32_t size, bool zeroFill)
    : XReferenceCounted(1), data_(NewBlock(size, zeroFill)), size_(size) {}

ZPointerRef::~ZPointerRef() {
    XMemoryBudget::Global().Free(data_);
}

// Allocates before freeing, so a failed allocation leaves the old block intact. Growing from 8 to
// 12 bytes copies 8; shrinking to 0 copies nothing and leaves null.
void ZPointerRef::Resize(int32_t size, bool zeroFill) {
    void *block = NewBlock(size, zeroFill);
    const int32_t kept = std::min(size, size_);
    if (kept > 0) {
        std::memcpy(block, data_, static_cast<std::size_t>(kept));
    }
    XMemoryBudget::Global().Free(data_);
    data_ = block;
    size_ = size;
}

XPointerHandle::XPointerHandle(int32_t size, bool zeroFill)
    : ref_(new ZPointerRef(size, zeroFill)) {}

XPointerHandle::XPointerHandle(const XPointerHandle &other) : ref_(other.ref_) {
    ref_->AddRef();
}

// Comparing the blocks covers self-assignment as well as two handles that already share.
XPointerHandle &XPointerHandle::operator=(const XPointerHandle &other) {
    if (ref_ != other.ref_) {
        other.ref_->AddRef();
        ref_->Release();
        ref_ = other.ref_;
    }
    return *this;
}

XPointerHandle::~XPointerHandle() {
    ref_->Release();
}

void XPointerHandle::SetSize(int32_t size, bool zeroFill) {
    ref_->Resize(size, zeroFill);
}

// The copy is complete before the shared block is released, so a failed allocation leaves this
// handle as it was.
void XPointerHandle::MakeUnique() {
    if (ref_->GetRefCount() <= 1) {
        return;
    }
    auto *copy = new ZPointerRef(ref_->GetSize(), false);
    if (copy->GetSize() > 0) {
        std::memcpy(copy->GetData(), ref_->GetData(), static_cast<std::size_t>(copy->GetSize()));
    }
    ref_->Release();
    ref_ = copy;
}
