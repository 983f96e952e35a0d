/*
 * Runs the framework application inside the host's event loop and keeps its sound device serviced.
 * InitInstance sets up purging, the message pump, the memory limits, the display and the sound
 * device before it launches the application, and ExitInstance takes these down again. Between the
 * two, the loop callbacks pass input and activation to the main frame, switch modules and service
 * the sound. GetWakeDelay reads the state that ServiceSound leaves behind, so the loop wakes in
 * time for the next service. The main frame may be absent, and the callbacks then fall back to the
 * framework window or the device itself.
 */
#include "shell/CWXApp.h"

#include "framework/core/XApplication.h"
#include "framework/core/XEvent.h"
#include "framework/core/XMemoryBudget.h"
#include "framework/core/XPrefs.h"
#include "framework/core/XPurgeList.h"
#include "framework/display/XCursorSaver.h"
#include "framework/display/XTracker.h"
#include "framework/display/XWindow.h"
#include "framework/media/CDibG.h"
#include "framework/media/CPalAnim.h"
#include "framework/sound/CSoundDevice.h"
#include "platform/Clock.h"
#include "shell/CWXMainFrame.h"

#include <algorithm>
#include <cstdio>
#include <limits>

namespace {

constexpr uint32_t kSpecialSection = 30013;
constexpr uint32_t kMemoryCapKey = 31015;
constexpr uint32_t kMemoryFloorKey = 31016;

// The busy waits' pump: one waiting message through the host.
PumpResult PumpOne() {
    platform::Host *host = platform::GetHost();
    // Having no host counts the same as having no message waiting, so a busy wait goes on instead
    // of ending.
    switch (host != nullptr ? host->PumpOneMessage() : 0) {
    case 1:
        return PumpResult::kHandledOne;
    case 2:
        return PumpResult::kQuitWaiting;
    default:
        return PumpResult::kNothing;
    }
}

} // namespace

CWXApp::CWXApp(XApplication *app) : app_(app) {}

CWXApp::~CWXApp() {
    DestroySoundDevice(&soundDevice_);
}

void CWXApp::SetSoundDevice(CSoundDevice *device) {
    // Passing the device already held must not destroy it, since the same pointer is stored again
    // below.
    if (device != soundDevice_) {
        DestroySoundDevice(&soundDevice_);
    }
    soundDevice_ = device;
}

bool CWXApp::InitInstance() {
    EnablePurging(kPurgeReserve);
    SetMessagePump(&PumpOne);
    XPrefs::RemoveSaveLeftovers();
    try {
        // Written back so the settings file shows them for a person to tune.
        XPrefs &prefs = GetAppPrefs();
        // The full int32 range is given as the bounds, so zero and negative settings are
        // acceptable and reach the limit conversion below.
        constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
        constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
        const int32_t cap =
            prefs.GetIntPref(kSpecialSection, kMemoryCapKey, kDefaultMemoryCap, kMin, kMax);
        const int32_t floor =
            prefs.GetIntPref(kSpecialSection, kMemoryFloorKey, kDefaultMemoryFloor, kMin, kMax);
        prefs.SetLongPref(kSpecialSection, kMemoryCapKey, cap);
        prefs.SetLongPref(kSpecialSection, kMemoryFloorKey, floor);
        // The sign is tested before the cast: -1 becomes 0, no limit, where a bare cast would give
        // 18446744073709551615. A positive 3145728 passes unchanged.
        const auto limit = [](int32_t value) {
            return value > 0 ? static_cast<uint64_t>(value) : uint64_t{0};
        };
        XMemoryBudget::Global().SetLimits(limit(floor), limit(cap), poolCeiling_);
        // Off-screen buffers from here on are top-down, as the screen is.
        CDibG::InitDisplay("Tovane is optimizing your display");
        if (soundDevice_ != nullptr) {
            SetCurrentSoundDevice(soundDevice_);
        }
        SetCursorById(XCursorID(kArrowCursor));
        if (app_ != nullptr) {
            app_->Launch();
            launched_ = true;
        }
        return true;
    } catch (const CException &e) {
        // Purging, the message pump and whatever was set up before the throw stay in force here;
        // ExitInstance is what undoes them.
        ReportException(e, 0);
        return false;
    }
}

int CWXApp::ExitInstance() {
    if (XApplication *app = XApplication::GetApplication()) {
        // An exception from Finish is reported and goes no further, so the teardown below still
        // runs.
        try {
            app->Finish();
        } catch (const CException &e) {
            ReportException(e, 0);
        }
    }
    launched_ = false;
    XMemoryBudget::Global().SetLimits(0, 0, 0);
    SetMessagePump(nullptr);
    // Cleared before the device is destroyed, so the current device never points at a dead object.
    // A different device that has become current is left alone.
    if (GetCurrentSoundDevice() == soundDevice_) {
        SetCurrentSoundDevice(nullptr);
    }
    DestroySoundDevice(&soundDevice_);
    DisablePurging();
    return 0;
}

void CWXApp::InstallNewModule(XWindow *window, int32_t moduleId) {
    if (app_ == nullptr) {
        return;
    }
    if (XModule *module = app_->CreateModule(window, moduleId)) {
        app_->InstallModule(module);
    }
}

void CWXApp::IgnoreEarlyClicks() {
    if (platform::Host *host = platform::GetHost()) {
        host->IgnoreEarlyClicks();
    }
}

namespace {

// Also while the device's output runs down to rest after the last sound: the service that puts
// it to sleep must come.
bool IsSoundPlaying(CSoundDevice &device) {
    if (device.HasStreams() != 0 || device.IsWindingDown() != 0) {
        return true;
    }
    for (int32_t channel = 0; channel < device.GetChannelCount(); ++channel) {
        if (device.GetChannelStatus(channel) != 0) {
            return true;
        }
    }
    return false;
}

} // namespace

void CWXApp::ServiceSound(uint32_t intervalMs) {
    // The comparison is strict: with an interval of 50, a service happens at 51 ms elapsed but not
    // at 50. GetWakeDelay counts on this.
    if (soundDevice_ != nullptr &&
        platform::TickCount() - soundDevice_->GetLastServiceTime() > intervalMs) {
        // A sound that ends during the service leaves its end to the next one.
        const bool before = IsSoundPlaying(*soundDevice_);
        soundDevice_->Service();
        soundBusy_ = before || IsSoundPlaying(*soundDevice_);
    }
}

// Starts from the framework's own delay and only ever shortens it.
uint32_t CWXApp::GetWakeDelay() {
    uint32_t delay = XAppLoopClient::GetWakeDelay();
    const platform::Host *host = platform::GetHost();
    // The same conditions let OnTimerTick poll the tracker, so the loop does not sleep while a
    // press is being tracked.
    if (host != nullptr && host->HasCapture() && XTracker::GetCurrent() != nullptr) {
        return 0;
    }
    // The device is asked as well because soundBusy_ dates from the last service and misses a
    // sound started since then.
    if (soundDevice_ != nullptr && (soundBusy_ || IsSoundPlaying(*soundDevice_))) {
        const uint32_t interval =
            frame_ != nullptr
                ? static_cast<uint32_t>(std::max<int32_t>(CWXMainFrame::GetSoundInterval(), 0))
                : kSoundServiceMs;
        // Unsigned subtraction stays right when the tick counter wraps: a last service at
        // 0xFFFFFFF0 and a present time of 0x10 give 32.
        const uint32_t since = platform::TickCount() - soundDevice_->GetLastServiceTime();
        // The extra 1 meets ServiceSound's strict test. With an interval of 50, 20 ms elapsed
        // gives a delay of 31, 50 gives 1 and 51 gives 0; waking at exactly 50 would service
        // nothing.
        delay = std::min(delay, since > interval ? 0 : interval + 1 - since);
    }
    return delay;
}

bool CWXApp::DispatchMessage(const platform::HostMessage &message) {
    const uint32_t m = message.message;
    if ((m >= platform::WM_KEYDOWN && m <= platform::WM_KEYUP) ||
        (m >= platform::WM_MOUSEMOVE && m <= platform::WM_MBUTTONDBLCLK)) {
        // Without a frame the input is answered as not handled and is not offered to the base
        // class.
        return frame_ != nullptr && frame_->GetView()->WindowProc(message);
    }
    if (message.message == platform::WM_SWITCHMODULE) {
        // The frame creates its window on the first request and binds it to the view, so the first
        // switch also makes the window the module is built in.
        XWindow *window = frame_ != nullptr ? frame_->GetFrameworkWindow() : GetWindow();
        SetWindow(window);
        try {
            InstallNewModule(window, message.lParam);
        } catch (const CException &e) {
            // Done before the rethrow below can leave the function, so a failed switch drops its
            // clicks just as a successful one does.
            DropClicksOfSwitch();
            // A switch that leaves no module open leaves nothing to show: the program ends.
            if (XApplication::GetCurrentModule() != nullptr) {
                // A module is still open, so the program can go on and the caller deals with the
                // exception.
                throw;
            }
            ReportException(e, 1);
            if (platform::Host *host = platform::GetHost()) {
                host->Quit(1);
            }
            return true;
        }
        DropClicksOfSwitch();
        return true;
    }
    return XAppLoopClient::DispatchMessage(message);
}

void CWXApp::OnMessageDispatched() {
    XAppLoopClient::OnMessageDispatched();
    ServiceSound(kSoundServiceMs);
}

void CWXApp::OnTimerTick() {
    XAppLoopClient::OnTimerTick();
    platform::Host *host = platform::GetHost();
    XWindow *window = GetWindow();
    if (host == nullptr || window == nullptr || !host->HasCapture() ||
        XTracker::GetCurrent() == nullptr) {
        return;
    }
    // The window system sends no move while the mouse stands still; a continuous tracker
    // still wants its poll.
    int32_t x = 0;
    int32_t y = 0;
    host->GetMousePosition(&x, &y);
    // The move is made up at the cursor's present position and handed straight to the framework
    // window, bypassing the view.
    const platform::HostMessage still{
        platform::WM_MOUSEMOVE, 0,
        platform::MakePointParam(static_cast<int16_t>(x), static_cast<int16_t>(y)),
        platform::TickCount()};
    window->MouseMove(XEvent::FromHostMessage(still, 1));
}

void CWXApp::OnCaptureLost() {
    if (frame_ != nullptr) {
        frame_->EndTracking();
    }
}

void CWXApp::OnTimerMessage() {
    ServiceSound(frame_ != nullptr ? CWXMainFrame::GetSoundInterval() : kSoundServiceMs);
}

void CWXApp::OnIdlePassEnd() {
    ServiceSound(kSoundServiceMs);
    XAppLoopClient::OnIdlePassEnd();
}

void CWXApp::OnActivate(bool active) {
    if (frame_ != nullptr) {
        // The frame also ends tracking on deactivation and leaves the sound alone while a movie
        // owns it; the branch without a frame only switches the sound.
        frame_->OnActivateApp(active);
    } else {
        SetSoundActive(soundDevice_, active ? 1 : 0);
    }
}

void CWXApp::OnPaint() {
    // The view has no window until the frame's GetFrameworkWindow binds one, so an earlier paint
    // goes to the loop's own window, if there is one.
    if (frame_ != nullptr && frame_->GetView()->GetWindow() != nullptr) {
        frame_->GetView()->OnDraw();
    } else if (XWindow *window = GetWindow()) {
        window->Update();
    }
}

// Nothing shows the user a message for it: an event that failed counts as handled. It is
// written to the terminal so that whoever runs the program can see it.
void CWXApp::ReportException(const CException &exception, int) {
    std::fprintf(stderr, "harrowmere: %s\n", exception.what());
}
