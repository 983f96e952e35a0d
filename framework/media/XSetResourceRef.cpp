/*
 * Presents one member of a set as a resource by asking the set for everything, with the index
 * choosing the bytes and the size. Load state, locks and purging belong to the whole set, so
 * loading or freeing through one member affects its siblings too.
 */
#include "framework/media/XSetResourceRef.h"

#include "framework/media/XResourceSet.h"

XSetResourceRef::XSetResourceRef(XResourceSet *set, int32_t index)
    : XResourceRef(false), set_(set), index_(index) {
    set_->AddMemberUser();
    SetPurgeLevel(kResourcePurgeLevel);
}

XSetResourceRef::~XSetResourceRef() {
    set_->ReleaseMemberUser();
}

bool XSetResourceRef::CanPurge(void *context) const {
    return set_->CanPurgeData(context);
}

void XSetResourceRef::MarkLoaded() {
    // A sibling may have loaded the data already; this reference still has to be marked loaded.
    if (!set_->IsDataLoaded()) {
        set_->LoadData();
    }
    XResourceRef::MarkLoaded();
}

void *XSetResourceRef::GetData() {
    return set_->GetMemberData(index_);
}

const void *XSetResourceRef::GetData() const {
    return set_->GetMemberData(index_);
}

bool XSetResourceRef::IsSwapped() const {
    return set_->IsSwapped();
}

int32_t XSetResourceRef::GetSize() const {
    return set_->GetMemberSize(index_);
}

bool XSetResourceRef::IsLoaded() const {
    return set_->IsDataLoaded();
}

int32_t XSetResourceRef::FreeData() {
    return set_->FreeData();
}

void XSetResourceRef::DoLock(void *) {
    set_->LockData();
}

void XSetResourceRef::DoUnlock() {
    set_->UnlockData();
}
