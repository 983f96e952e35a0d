#include "framework/core/MSafePtrTarget.h"

XSortedByPtrList<ZBaseSafePtr *> &GetSafePtrList() {
    // Made by the first safe pointer, so it outlives every static safe pointer.
    static XSortedByPtrList<ZBaseSafePtr *> list;
    return list;
}

MSafePtrTarget::~MSafePtrTarget() {
    XSortedByPtrList<ZBaseSafePtr *> &list = GetSafePtrList();
    ZRBNode *position = list.First();
    while (ZBaseSafePtr *pointer = list.Next(position)) {
        if (pointer->target_ == this) {
            pointer->target_ = nullptr;
            list.Remove(pointer); // `position` already stands on the next entry
        }
    }
}

ZBaseSafePtr::ZBaseSafePtr(MSafePtrTarget *target) : target_(target) {
    GetSafePtrList().Insert(this);
}

ZBaseSafePtr::ZBaseSafePtr(const ZBaseSafePtr &other) : ZBaseSafePtr(other.target_) {}

ZBaseSafePtr &ZBaseSafePtr::operator=(const ZBaseSafePtr &other) {
    SetTarget(other.target_);
    return *this;
}

ZBaseSafePtr::~ZBaseSafePtr() {
    GetSafePtrList().Remove(this);
}

void ZBaseSafePtr::SetTarget(MSafePtrTarget *target) {
    XSortedByPtrList<ZBaseSafePtr *> &list = GetSafePtrList();
    if (!list.Contains(this)) {
        list.Insert(this); // its last target died and unlisted it
    }
    target_ = target;
}
