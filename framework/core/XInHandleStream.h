#pragma once
// An input stream over the bytes of a memory handle (a copy of a resource, a blob, the output
// of an XOutHandleStream). A read past the end of the handle fails with XRangeException and
// leaves the position where it was.
//
// The stream can also be made over a copy of a resource by type and id. Resources live in the
// media layer, above this one, so the resource chain installs the copier the stream calls
// (SetResourceCopier); until it does, that constructor fails with CResourceException.
//
// The stream can also be made over a copy of a resource by type and id. Resources live in the
// media layer, above this one, so the resource chain installs the copier the stream calls
// (SetResourceCopier); until it does, that constructor fails with CResourceException.

#include "framework/core/XInStream.h"
#include "framework/core/XMemHandle.h"

class XInHandleStream : public XInStream {
public:
    // Reads `handle`'s bytes (shared, not copied) from `start`.
    explicit XInHandleStream(const XMemHandle &handle, int32_t start = 0, bool raw = false);
    // Reads a copy of the resource `type`/`id` from `start`.
    XInHandleStream(uint32_t type, int32_t id, int32_t start, bool raw);

    // Copies a resource's bytes into a new handle; throws CResourceException when no fetcher
    // has it.
    using ResourceCopier = XMemHandle (*)(uint32_t type, int32_t id);
    // Installs the copier (null for none) and returns the previous one.
    static ResourceCopier SetResourceCopier(ResourceCopier copier);

    bool AtEnd() override;
    int32_t GetPosition() override { return position_; }
    // Any position is taken; a read from outside the handle fails.
    void SetPosition(int32_t position) override { position_ = position; }

    const XMemHandle &GetHandle() const { return handle_; }

protected:
    void ReadBytes(void *buffer, int32_t count) override;
    bool CheckAvailable(uint32_t count) override;

private:
    XMemHandle handle_;
    int32_t position_;
};
