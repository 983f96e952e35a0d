#pragma once
// XFileResourceRef: the reference to a loose resource file, the whole file being the resource.
//
// The size is taken when the reference is made and never changes, so a file that grows later
// still reads as it was. The file opens when the first user besides the fetcher's cache
// arrives and closes when the last one leaves; the first lock reads the data. An asynchronous
// load (LoadAsync) and ranged reads (the buffered resource stream's) read on reader threads
// through positioned reads of their own, so they never share the main thread's file position.

#include "framework/core/XCompletionFunctor.h"
#include "framework/core/XFile.h"
#include "framework/core/XFileSpec.h"
#include "framework/media/XMemHandleResourceRef.h"

#include <cstdint>

class XFileResourceRef;

// The completion of a file reference's asynchronous load, on the reader thread: unlocks the
// data, closes the file when it was given one, ends the pending state and posts the callback.
class XFileResRefFunctor : public XPostedCallbackFunctor {
public:
    XFileResRefFunctor(XPostedCallback *callback, XFileResourceRef *ref, XFile *closeAfter)
        : XPostedCallbackFunctor(callback), ref_(ref), closeAfter_(closeAfter) {}
    void Call(char *reached, int32_t count) override;

private:
    XFileResourceRef *ref_;
    XFile *closeAfter_;
};

class XFileResourceRef : public XMemHandleResourceRef {
public:
    // Takes the file's length as the size; a missing file throws CFileException cause 2 and
    // no reference is made.
    explicit XFileResourceRef(const XFileSpec &fileSpec);
    ~XFileResourceRef() override;

    // The first outside user opens the file.
    void ForbidPurge() override;
    // The last outside user's leaving closes it.
    void PermitPurge() override;
    // Marks the data loaded and reads the file when there is no data yet.
    void MarkLoaded() override;
    int32_t LoadAsync(XPostedCallback *callback) override;
    void ReadRangeAsync(void *destination, int32_t offset, int32_t count,
                        XReadRangeCompletion completion, void *user) override;

    const XFile &GetFile() const { return file_; }

private:
    friend class XFileResRefFunctor;

    XFile file_;
    int32_t offset_ = 0;
    bool keepOpen_ = true;
};
