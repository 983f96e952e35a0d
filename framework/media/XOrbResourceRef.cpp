/*
 * Loads one archive entry, either on the calling thread in MarkLoaded or on a reader thread
 * through LoadAsync. Both fill a memory handle, while ReadRangeAsync reads from the file into the
 * caller's buffer and leaves the handle alone. A load's functor holds a raw pointer to the
 * reference, which must therefore outlive the load.
 */
#include "framework/media/XOrbResourceRef.h"

#include "platform/Exceptions.h"

#include <algorithm>

void XOrbResRefFunctor::Call(char *reached, int32_t count) {
    // The data is unlocked before the callback is posted, so its receiver finds the load finished.
    // ref_ must not be used afterwards, as a waiting destructor may now go on.
    ref_->FinishAsyncLoad();
    XPostedCallbackFunctor::Call(reached, count);
}

XOrbResourceRef::XOrbResourceRef(std::shared_ptr<ZOrbArchive> archive, const SOrbEntry &entry)
    : archive_(std::move(archive)), dataOffset_(entry.offset) {
    SetSize(entry.size);
}

XOrbResourceRef::~XOrbResourceRef() {
    // The archive's file must stay open until a reader still filling the data is done.
    try {
        // The base destructor waits too, but runs after archive_ is released.
        WaitForLoad();
    } catch (const CResourceException &) {
    }
}

void XOrbResourceRef::MarkLoaded() {
    XMemHandleResourceRef::MarkLoaded();
    if (HasDataHandle()) {
        return;
    }
    auto data = std::make_unique<XMemHandle>(GetSize());
    {
        XLocker lock(*data);
        archive_->ReadAt(dataOffset_, GetSize(), data->GetPtr());
    }
    SetDataHandle(std::move(data));
}

int32_t XOrbResourceRef::LoadAsync(XPostedCallback *callback) {
    return BeginAsyncLoad(callback, [this](char *bytes, std::unique_ptr<XPostedCallback> posted) {
        const XFileReader reader = archive_->GetReader();
        StartFileRead(reader, dataOffset_, bytes, GetSize(),
                      std::make_unique<XOrbResRefFunctor>(posted.release(), this));
    });
}

void XOrbResourceRef::ReadRangeAsync(void *destination, int32_t offset, int32_t count,
                                     XReadRangeCompletion completion, void *user) {
    // With size 100, offset 90 and count 20 give 10, and offset 120 gives 0.
    count = offset < 0 ? 0 : std::max(std::min(count, GetSize() - offset), 0);
    try {
        StartFileRead(archive_->GetReader(), int64_t{dataOffset_} + offset, destination, count,
                      std::make_unique<ZWinBufComplete>(completion, user));
    } catch (const CException &) {
        // A closed archive: the read completes at once with nothing, as a failed read does.
        if (completion != nullptr) {
            completion(static_cast<char *>(destination), 0, user);
        }
    }
}
