/*
 * Answers the host's loop moments by asking the hooks for timers and idle work and by running the
 * posted callbacks. In the modal passes timers and idle tasks wait for an active main window while
 * posted callbacks run regardless, and GetWakeDelay works out how long the loop may sleep by the
 * same rule.
 */
#include "framework/core/XLoopClient.h"

#include "framework/core/XApplication.h"
#include "framework/core/XIdler.h"
#include "framework/core/XPostedCallback.h"
#include "framework/core/XTimerMgr.h"

bool XLoopClient::DispatchMessage(const platform::HostMessage &message) {
    if (message.message == platform::WM_COMMAND &&
        static_cast<int32_t>(message.wParam & 0xFFFF) == platform::ID_APP_EXIT) {
        if (Hooks().CanQuit() != 0) {
            if (platform::Host *host = platform::GetHost()) {
                host->Quit(0);
            }
        }
        // The exit command counts as handled even when CanQuit refuses it.
        return true;
    }
    return false;
}

void XLoopClient::OnMessageDispatched() {
    RunPostedCallbacks();
}

void XLoopClient::OnIdlePassEnd() {
    RunPostedCallbacks();
}

void XLoopClient::OnActivate(bool) {}

uint32_t XLoopClient::GetWakeDelay() {
    if (HasPostedCallbacks()) {
        return 0;
    }
    const platform::Host *host = platform::GetHost();
    if (host == nullptr || !host->IsMainWindowActive()) {
        return kNothingDue;
    }
    // Idle tasks run on the idle pass every tick brings.
    if (HasRunningIdlers()) {
        return 0;
    }
    const uint32_t timer = GetMsUntilNextTimer();
    return timer == UINT32_MAX ? kNothingDue : timer;
}

void XLoopClient::RunModalIdle() {
    const platform::Host *host = platform::GetHost();
    if (host != nullptr && host->IsMainWindowActive()) {
        Hooks().PollTimers();
        Hooks().Idle();
    }
    RunPostedCallbacks();
}

// Asks GetHooks again at each call, so a subclass may answer with a different object from one
// moment to the next.
MLoopHooks &XLoopClient::Hooks() {
    MLoopHooks *hooks = GetHooks();
    return hooks != nullptr ? *hooks : MLoopHooks::Defaults();
}

void RunModalIdlePass() {
    platform::Host *host = platform::GetHost();
    if (auto *client =
            host != nullptr ? dynamic_cast<XLoopClient *>(host->GetLoopClient()) : nullptr) {
        client->RunModalIdle();
        return;
    }
    // No framework loop client: the running application's hooks, else the framework's own.
    MLoopHooks *app = XApplication::GetApplication();
    MLoopHooks &hooks = app != nullptr ? *app : MLoopHooks::Defaults();
    // Without a host the window counts as active here, whereas RunModalIdle then runs the posted
    // callbacks alone.
    if (host == nullptr || host->IsMainWindowActive()) {
        hooks.PollTimers();
        hooks.Idle();
    }
    RunPostedCallbacks();
}
