#include "framework/media/XResourceRef.h"

#include "framework/core/XPostedCallback.h"

XResourceRef::XResourceRef(bool purged) : XPurgeable(purged) {}

XResourceRef::~XResourceRef() = default;

void XResourceRef::MarkPurged() {
    XPurgeable::MarkPurged();
    FreeData();
}

void XResourceRef::MarkLoaded() {
    XPurgeable::MarkLoaded();
    SetPurgeLevel(kResourcePurgeLevel);
}

int64_t XResourceRef::Purge() {
    return kResourceRefOverhead;
}

void XResourceRef::AddUser() {
    if (++userCount_ == 2) {
        try {
            ForbidPurge();
        } catch (...) {
            // A subclass that could not get ready for users (a file that won't open) leaves
            // the count as it was: no user was added.
            --userCount_;
            throw;
        }
        Touch();
    }
}

void XResourceRef::ReleaseUser() {
    const int32_t count = --userCount_;
    if (count == 1) {
        PermitPurge();
    } else if (count == 0) {
        delete this;
    }
}

int32_t XResourceRef::LoadAsync(XPostedCallback *callback) {
    delete callback;
    return 0;
}

void XResourceRef::ReadRangeAsync(void *destination, int32_t /*offset*/, int32_t /*count*/,
                                  XReadRangeCompletion completion, void *user) {
    if (completion != nullptr) {
        completion(static_cast<char *>(destination), 0, user);
    }
}
