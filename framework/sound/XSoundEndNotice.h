#pragma once
// XSoundEndNotice: lets something that waits for a sound to end sleep instead of polling. A
// notice is armed while its owner waits; the next time any sound ends (a device's "done" for a
// reader, or the end of a stream) every armed notice is disarmed and its action run once. The
// action should only look again (a spurious call is harmless: it may be another sound's end).
//
// Main thread only: the devices tell their ends from Play, Stop and Service.

#include <functional>

class XSoundEndNotice {
public:
    explicit XSoundEndNotice(std::function<void()> action);
    // Disarms.
    ~XSoundEndNotice();
    XSoundEndNotice(const XSoundEndNotice &) = delete;
    XSoundEndNotice &operator=(const XSoundEndNotice &) = delete;

    void Arm();
    void Disarm();
    bool IsArmed() const { return armed_; }

    // A sound ended: runs and disarms every armed notice; one armed by an action waits for
    // the next end.
    static void SoundEnded();

private:
    std::function<void()> action_;
    bool armed_ = false;
};
