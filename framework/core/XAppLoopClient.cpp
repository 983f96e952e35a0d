#include "framework/core/XAppLoopClient.h"

#include "framework/core/XApplication.h"

bool XAppLoopClient::DispatchMessage(const platform::HostMessage &message) {
    XApplication *app = XApplication::GetApplication();
    if (message.message == platform::WM_SWITCHMODULE && app != nullptr) {
        app->InstallModule(app->CreateModule(window_, message.lParam));
        return true;
    }
    return XLoopClient::DispatchMessage(message);
}

MLoopHooks *XAppLoopClient::GetHooks() {
    if (XApplication *app = XApplication::GetApplication()) {
        return app;
    }
    return XLoopClient::GetHooks();
}
