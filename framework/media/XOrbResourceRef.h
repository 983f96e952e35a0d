#pragma once
// XOrbResourceRef: the reference to one resource of an Orb archive (see XOrbFetcher.h). It
// reads its bytes from the archive each time it loads, shares the archive's open file (so it
// stays usable after its fetcher has gone), and reports the archive's byte order.

#include "framework/core/XCompletionFunctor.h"
#include "framework/media/XMemHandleResourceRef.h"
#include "framework/media/XOrbFetcher.h"

#include <cstdint>
#include <memory>

class XOrbResourceRef;

// The completion of an archive reference's asynchronous load, on the reader thread: unlocks
// the data, ends the pending state and posts the callback.
class XOrbResRefFunctor : public XPostedCallbackFunctor {
public:
    XOrbResRefFunctor(XPostedCallback *callback, XOrbResourceRef *ref)
        : XPostedCallbackFunctor(callback), ref_(ref) {}
    void Call(char *reached, int32_t count) override;

private:
    XOrbResourceRef *ref_;
};

class XOrbResourceRef : public XMemHandleResourceRef {
public:
    XOrbResourceRef(std::shared_ptr<ZOrbArchive> archive, const SOrbEntry &entry);
    ~XOrbResourceRef() override;

    void MarkLoaded() override;
    bool IsSwapped() const override { return archive_->IsSwapped(); }
    int32_t LoadAsync(XPostedCallback *callback) override;
    // A count beyond the resource is cut to what the resource holds from the offset.
    void ReadRangeAsync(void *destination, int32_t offset, int32_t count,
                        XReadRangeCompletion completion, void *user) override;

    uint32_t GetDataOffset() const { return dataOffset_; }

private:
    friend class XOrbResRefFunctor;

    std::shared_ptr<ZOrbArchive> archive_;
    uint32_t dataOffset_;
};
