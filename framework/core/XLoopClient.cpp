#include "framework/core/XLoopClient.h"

#include "framework/core/XIdler.h"
#include "framework/core/XPostedCallback.h"
#include "framework/core/XTimerMgr.h"

bool XLoopClient::DispatchMessage(const platform::HostMessage &message) {
    if (message.message == platform::WM_COMMAND &&
        static_cast<int32_t>(message.wParam & 0xFFFF) == platform::ID_APP_EXIT) {
        if (CanQuit() != 0) {
            if (platform::Host *host = platform::GetHost()) {
                host->Quit(0);
            }
        }
        return true;
    }
    return false;
}

void XLoopClient::OnMessageDispatched() {
    RunPostedCallbacks();
}

void XLoopClient::OnTimerTick() {
    PollTimers();
}

void XLoopClient::OnIdlePassEnd() {
    RunPostedCallbacks();
}

void XLoopClient::OnActivate(bool) {}

void XLoopClient::PollTimers() {
    PollAllTimerManagers();
}

void XLoopClient::IdleBegin() {
    BeginIdlers();
}

void XLoopClient::Idle() {
    RunIdlers();
}

void XLoopClient::IdleEnd() {
    EndIdlers();
}

int XLoopClient::CanQuit() {
    return 1;
}
