#pragma once
// MSoundRecordOwner: what the sound dialog asks of the easel that opened it: whether the child
// may record, whether the pictures have a sound, and the end of the dialog with its take.

#include <memory>

class XMemorySound;

class MSoundRecordOwner {
public:
    virtual ~MSoundRecordOwner() = default;
    virtual bool IsRecordingAllowed() const = 0;
    virtual bool HasSound() const = 0;
    // The sound dialog closed: its take (given to the owner), and how it ended.
    virtual void OnRecordDone(std::unique_ptr<XMemorySound> take, bool cancelled, bool deleted) = 0;
};
