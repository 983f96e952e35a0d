#include "framework/media/XFileResourceRef.h"

#include "platform/Exceptions.h"

#include <algorithm>
#include <limits>
#include <string>

namespace {

int32_t CheckedSize(int64_t length, const XFileSpec &fileSpec) {
    if (length > std::numeric_limits<int32_t>::max()) {
        throw CResourceException("The resource file " + std::string(fileSpec.GetPath().CStr()) +
                                 " is larger than a resource may be (2 GB).");
    }
    return static_cast<int32_t>(length);
}

} // namespace

void XFileResRefFunctor::Call(char *reached, int32_t count) {
    if (closeAfter_ != nullptr) {
        closeAfter_->Close();
    }
    ref_->FinishAsyncLoad();
    XPostedCallbackFunctor::Call(reached, count);
}

XFileResourceRef::XFileResourceRef(const XFileSpec &fileSpec) : file_(fileSpec) {
    SetSize(CheckedSize(file_.GetLength(), fileSpec));
}

XFileResourceRef::~XFileResourceRef() {
    // The data must not be freed under a reader still filling it; the base waits for that
    // too, but the file is closed only once the reader is done with it.
    try {
        WaitForLoad();
    } catch (const CResourceException &) {
    }
    file_.Close();
}

void XFileResourceRef::ForbidPurge() {
    if (keepOpen_ && !file_.IsOpen()) {
        file_.Open(XFile::kRead);
    }
    XMemHandleResourceRef::ForbidPurge();
}

void XFileResourceRef::PermitPurge() {
    if (file_.IsOpen()) {
        file_.Close();
    }
    XMemHandleResourceRef::PermitPurge();
}

void XFileResourceRef::MarkLoaded() {
    XMemHandleResourceRef::MarkLoaded();
    if (HasDataHandle()) {
        return;
    }
    auto data = std::make_unique<XMemHandle>(GetSize());
    try {
        XLocker lock(*data);
        if (!file_.IsOpen()) {
            file_.Open(XFile::kRead);
        }
        file_.Seek(XFile::kFromStart, offset_);
        file_.Read(data->GetPtr(), GetSize());
        if (!keepOpen_) {
            file_.Close();
        }
    } catch (...) {
        if (!keepOpen_) {
            file_.Close();
        }
        throw;
    }
    SetDataHandle(std::move(data));
}

int32_t XFileResourceRef::LoadAsync(XPostedCallback *callback) {
    return BeginAsyncLoad(callback, [this](char *bytes, std::unique_ptr<XPostedCallback> posted) {
        if (!file_.IsOpen()) {
            file_.Open(XFile::kRead);
        }
        auto functor = std::make_unique<XFileResRefFunctor>(posted.release(), this,
                                                            keepOpen_ ? nullptr : &file_);
        StartFileRead(file_.GetReader(), offset_, bytes, GetSize(), std::move(functor));
    });
}

void XFileResourceRef::ReadRangeAsync(void *destination, int32_t offset, int32_t count,
                                      XReadRangeCompletion completion, void *user) {
    count = offset < 0 ? 0 : std::max(std::min(count, GetSize() - offset), 0);
    try {
        // Open while the reference has users besides the cache (a stream reading it has);
        // a read without one opens it here, on the main thread.
        if (!file_.IsOpen()) {
            file_.Open(XFile::kRead);
        }
        StartFileRead(file_.GetReader(), int64_t{offset_} + offset, destination, count,
                      std::make_unique<ZWinBufComplete>(completion, user));
    } catch (const CException &) {
        // The file is gone: the read completes at once with nothing, as a failed read does.
        if (completion != nullptr) {
            completion(static_cast<char *>(destination), 0, user);
        }
    }
}
