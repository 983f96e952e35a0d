/*
 * Carries out module switches through the running application and leaves other messages, or a
 * switch without an application, to XLoopClient.
 */
#include "framework/core/XAppLoopClient.h"

#include "framework/core/XApplication.h"
#include "platform/Host.h"

bool XAppLoopClient::DispatchMessage(const platform::HostMessage &message) {
    XApplication *app = XApplication::GetApplication();
    if (message.message == platform::WM_SWITCHMODULE && app != nullptr) {
        try {
            // An id that yields no module still counts as handled: InstallModule ignores null and
            // keeps the current module.
            app->InstallModule(app->CreateModule(window_, message.lParam));
        } catch (...) {
            // Clicks are dropped before the exception leaves, since the previous screen may be
            // gone by then.
            DropClicksOfSwitch();
            throw;
        }
        DropClicksOfSwitch();
        return true;
    }
    return XLoopClient::DispatchMessage(message);
}

void XAppLoopClient::DropClicksOfSwitch() {
    if (platform::Host *host = platform::GetHost()) {
        host->IgnoreEarlyClicks();
        host->RemoveMessages(platform::WM_LBUTTONDOWN, platform::WM_LBUTTONDBLCLK);
    }
}

MLoopHooks *XAppLoopClient::GetHooks() {
    if (XApplication *app = XApplication::GetApplication()) {
        return app;
    }
    return XLoopClient::GetHooks();
}
