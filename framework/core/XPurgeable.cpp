#include "framework/core/XPurgeable.h"

#include "framework/core/XMemoryBudget.h"
#include "framework/core/XPurgeList.h"
#include "platform/Clock.h"

XPurgeable::XPurgeable(bool purged) : lastUse_(platform::TickCount()), purged_(purged) {}

XPurgeable::XPurgeable(const XPurgeable &other)
    : XLockable(other), lastUse_(platform::TickCount()), purgeLevel_(other.purgeLevel_),
      purgePermission_(other.purgePermission_), purged_(other.purged_) {
    if (other.listed_) {
        listed_ = XPurgeList::Get().Join(this);
    }
}

XPurgeable &XPurgeable::operator=(const XPurgeable &other) {
    if (this == &other) {
        return *this;
    }
    XPurgeList::Get().Leave(this);
    XLockable::operator=(other);
    purgeLevel_ = other.purgeLevel_;
    purgePermission_ = other.purgePermission_;
    purged_ = other.purged_;
    listed_ = false;
    lastUse_ = platform::TickCount();
    if (other.listed_) {
        listed_ = XPurgeList::Get().Join(this);
    }
    return *this;
}

XPurgeable::~XPurgeable() {
    // Leave even when the listed flag was cleared behind the list's back: no dangling entry.
    XPurgeList::Get().Leave(this);
}

void XPurgeable::ForbidPurge() {
    --purgePermission_;
}

void XPurgeable::PermitPurge() {
    ++purgePermission_;
    lastUse_ = platform::TickCount();
}

void XPurgeable::SetPurgeLevel(int16_t level) {
    if (level == purgeLevel_) {
        return;
    }
    purgeLevel_ = level;
    if (listed_ && level == 0) {
        XPurgeList::Get().Leave(this);
        listed_ = false;
    } else if (level != 0 && !purged_) {
        // Joining an object already in the list changes nothing.
        listed_ = XPurgeList::Get().Join(this);
    }
}

bool XPurgeable::CanPurge(void * /*context*/) const {
    return !IsLocked();
}

int64_t XPurgeable::Purge() {
    return 0;
}

void XPurgeable::MarkPurged() {
    if (listed_) {
        XPurgeList::Get().Leave(this);
    }
    listed_ = false;
    purged_ = true;
}

void XPurgeable::MarkLoaded() {
    // Joining answers whether the object is in the list: an object loaded while purging was off
    // is not, and joins at its first lock after purging is turned on.
    listed_ = XPurgeList::Get().Join(this);
    purged_ = false;
    lastUse_ = platform::TickCount();
}

void XPurgeable::Touch() {
    lastUse_ = platform::TickCount();
}

bool XPurgeable::IsPurgeCandidate() const {
    return purgeLevel_ > 0 && purgePermission_ > 0 && !IsLocked();
}

void XPurgeable::DoLock(void * /*context*/) {
    MarkLoaded();
}

void XPurgeable::DoUnlock() {}

void *XPurgeable::operator new(std::size_t size) {
    return XMemoryBudget::Global().Allocate(size);
}

void XPurgeable::operator delete(void *block) noexcept {
    XMemoryBudget::Global().Free(block);
}

void *XPurgeable::operator new(std::size_t size, std::align_val_t align) {
    return ::operator new(size, align);
}

void XPurgeable::operator delete(void *block, std::align_val_t align) noexcept {
    ::operator delete(block, align);
}
