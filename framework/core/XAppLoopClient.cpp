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

void XAppLoopClient::PollTimers() {
    if (XApplication *app = XApplication::GetApplication()) {
        app->PollTimers();
    } else {
        XLoopClient::PollTimers();
    }
}

void XAppLoopClient::IdleBegin() {
    if (XApplication *app = XApplication::GetApplication()) {
        app->IdleBegin();
    } else {
        XLoopClient::IdleBegin();
    }
}

void XAppLoopClient::Idle() {
    if (XApplication *app = XApplication::GetApplication()) {
        app->Idle();
    } else {
        XLoopClient::Idle();
    }
}

void XAppLoopClient::IdleEnd() {
    if (XApplication *app = XApplication::GetApplication()) {
        app->IdleEnd();
    } else {
        XLoopClient::IdleEnd();
    }
}

int XAppLoopClient::CanQuit() {
    XApplication *app = XApplication::GetApplication();
    return app != nullptr ? app->CanQuit() : XLoopClient::CanQuit();
}
