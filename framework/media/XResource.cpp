#include "framework/media/XResource.h"

#include "framework/media/ResourceChain.h"

XResource::XResource(uint32_t type, int32_t id) : ref_(GetResourceOrFail(type, id)) {
    ref_->AddUser();
}

XResource::XResource(XResourceRef *ref) : ref_(ref) {
    ref_->AddUser();
}

XResource::XResource(const XResource &other) : XLockable(other), ref_(other.ref_) {
    ref_->AddUser();
}

XResource &XResource::operator=(const XResource &other) {
    // Count the new use before giving up the old, so that a handle on the same reference
    // never takes it down to nothing on the way.
    XResourceRef *ref = other.ref_;
    ref->AddUser();
    ref_->ReleaseUser();
    ref_ = ref;
    return *this;
}

XResource::~XResource() {
    ref_->ReleaseUser();
}

void XResource::Lock(void *context) {
    ref_->Lock(context);
}

void XResource::Unlock() {
    ref_->Unlock();
}

bool XResource::IsLocked() const {
    return ref_->IsLocked();
}

int32_t XResource::GetSize() const {
    return ref_->GetSize();
}

void XResource::ReadRangeAsync(void *destination, int32_t offset, int32_t count,
                               XReadRangeCompletion completion, void *user) {
    ref_->ReadRangeAsync(destination, offset, count, completion, user);
}

void XResource::DoLock(void * /*context*/) {}

void XResource::DoUnlock() {}
