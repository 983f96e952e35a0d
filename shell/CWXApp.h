#pragma once
// CWXApp: the framework's host application. It is the loop client of the program's host (the
// Qt host in the game, the headless host in tests): on top of the framework's loop calls it
// services the sound device, performs module switches through the main frame, passes the main
// window's activation to the frame, repaints the framework window on the host's paint, and
// reports the exceptions the host caught.
//
// It owns the sound device it is given. InitInstance turns purging on, reads the memory cap and
// floor settings ("Zenta Memory Cap", "Zenta Memory Floor"; each written back, so the settings
// show them for a person to tune) and limits the memory budget with them and the pool ceiling
// (a value of 0 or less is no limit), sets up the off-screen buffers,
// installs the window seams (the message pump of busy waits) and launches the framework
// application; ExitInstance finishes the application, destroys the sound device and turns purging
// off.
//
// Input messages from the host go to the main frame's view, which makes the framework's events.
//
// The sound device is serviced when more than 50 ms have passed since its last service, after
// every message, tick and idle pass, active or not; on a tick the frame's "Sound Idle Interval"
// is the measure.

#include "framework/core/XAppLoopClient.h"

#include <cstdint>

class CSoundDevice;
class CWXMainFrame;
class XApplication;

class CWXApp : public XAppLoopClient {
public:
    static constexpr uint64_t kPurgeReserve = 0x40000;
    static constexpr uint32_t kSoundServiceMs = 50;
    static constexpr int32_t kDefaultMemoryCap = 12582912;
    static constexpr int32_t kDefaultMemoryFloor = 3145728;

    explicit CWXApp(XApplication *app);
    ~CWXApp() override;
    CWXApp(const CWXApp &) = delete;
    CWXApp &operator=(const CWXApp &) = delete;

    // False when the framework application could not start (a CException during launch).
    virtual bool InitInstance();
    virtual int ExitInstance();

    XApplication *GetFrameworkApp() const { return app_; }
    // The most the memory budget may be, whatever the settings say (0: no ceiling); set before
    // InitInstance. ExitInstance lifts every limit again.
    void SetPoolCeiling(uint64_t bytes) { poolCeiling_ = bytes; }
    // Takes over the device (null: none); a device held before is destroyed.
    void SetSoundDevice(CSoundDevice *device);
    CSoundDevice *GetSoundDevice() const { return soundDevice_; }
    // The screen is a palette device: the movie players map their colours through it.
    bool IsPaletteDevice() const { return true; }
    void SetMainFrame(CWXMainFrame *frame) { frame_ = frame; }
    CWXMainFrame *GetMainFrame() const { return frame_; }
    // Asks the framework application for the module and installs it; an id the factory does
    // not make leaves the current module in place.
    void InstallNewModule(XWindow *window, int32_t moduleId);
    // The current host's click barrier.
    static void IgnoreEarlyClicks();
    // Services the sound device when more than `intervalMs` passed since its last service.
    void ServiceSound(uint32_t intervalMs);

    bool DispatchMessage(const platform::HostMessage &message) override;
    void OnMessageDispatched() override;
    // The framework timers' poll; a running tracker of a held press is then polled at the
    // cursor too, so a button held with the mouse standing still goes on repeating.
    void OnTimerTick() override;
    // The press's release will not come: a running tracker ends as on deactivation.
    void OnCaptureLost() override;
    void OnTimerMessage() override;
    // The framework's wake-ups, a held press's tracker (each tick) and the sound device's next
    // service while it has something playing or just finished.
    uint32_t GetWakeDelay() override;
    void OnIdlePassEnd() override;
    void OnActivate(bool active) override;
    void OnPaint() override;
    void ReportException(const CException &exception, int flag) override;

private:
    XApplication *app_;
    CSoundDevice *soundDevice_ = nullptr;
    CWXMainFrame *frame_ = nullptr;
    bool launched_ = false;
    // Whether the sound device had something playing at its last service, so its end is
    // serviced too.
    bool soundBusy_ = false;
    uint64_t poolCeiling_ = 0;
};
