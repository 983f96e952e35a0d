#pragma once
// A reader carries one play request from a sound to the device: it holds (or reaches) the sound
// bytes, counts the device's uses of it, and carries a user object (the sound handle that the
// channel owns) until the device reports the play done. Each kind of reader knows which device
// operation plays it (PlayOnDevice).
//
// Ownership: from the moment a reader is handed to CSoundDevice::Play it belongs to the device,
// which deletes it once the play is over or has failed (after notifying "done", code 2).

#include <cstdint>

class CSoundDevice;

// What a reader carries for its owner; deleted through this base.
class MSoundUserObject {
public:
    virtual ~MSoundUserObject() = default;
};

class CSoundReader {
public:
    explicit CSoundReader(bool ownsData = false, MSoundUserObject *user = nullptr)
        : ownsData_(ownsData), user_(user) {}
    virtual ~CSoundReader() = default;
    CSoundReader(const CSoundReader &) = delete;
    CSoundReader &operator=(const CSoundReader &) = delete;

    virtual bool HasData() const = 0;
    // Frees owned data that no play uses any more.
    virtual void ReleaseData() = 0;
    // Starts the play on the device operation that suits the reader; 0 on success.
    virtual int32_t PlayOnDevice(CSoundDevice &device, int32_t channel, uint32_t flags) = 0;

    int32_t AddUse() { return ++useCount_; }
    int32_t EndUse() { return --useCount_; }
    bool IsInUse() const { return useCount_ > 0; }
    int32_t GetUseCount() const { return useCount_; }
    // EndUse; when no use is left, deletes the reader, nulls the pointer and answers 1.
    static int32_t EndUseAndDelete(CSoundReader *&reader);

    MSoundUserObject *GetUserObject() const { return user_; }
    void SetUserObject(MSoundUserObject *user) { user_ = user; }
    bool OwnsData() const { return ownsData_; }

private:
    int32_t useCount_ = 0;
    bool ownsData_;
    MSoundUserObject *user_;
};
