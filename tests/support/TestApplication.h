#pragma once
// A stand-in for the game's application object and for the program's side of the message loop,
// for tests that need a launched XApplication on the headless host.
//
//   platform::HeadlessHost host;
//   testsupport::TestAppLoopClient loop;        // relays the host's hooks to the application
//   host.SetLoopClient(&loop);
//   testsupport::TestApplication app;
//   app.Launch();
//
// Header-only: link the test with framework_core.

#include "framework/core/XApplication.h"
#include "framework/core/XLoopClient.h"
#include "platform/Messages.h"

#include <cstdint>
#include <vector>

namespace testsupport {

class TestApplication : public XApplication {
public:
    ~TestApplication() override {
        if (GetApplication() == this) {
            Finish();
        }
    }

    // Knows no module: records the id and answers none.
    XModule *CreateModule(XWindow *, int32_t moduleId) override {
        createdIds.push_back(moduleId);
        return nullptr;
    }
    XString GetArchiveName() override { return archiveName; }
    // Like the game's: quits only while the game allows it.
    int Quit() override { return gameAllowsQuit ? XApplication::Quit() : 0; }
    // Stands for an open module that may refuse to be left.
    int CanQuit() override { return moduleMayLeave ? XApplication::CanQuit() : 0; }

    XString archiveName;
    bool gameAllowsQuit = true;
    bool moduleMayLeave = true;
    std::vector<int32_t> createdIds;
};

// The program's application as the loop sees it: the host's timer, idle and exit hooks go to
// the running application, and the module-switch message to its CreateModule.
class TestAppLoopClient : public XLoopClient {
public:
    bool DispatchMessage(const platform::HostMessage &message) override {
        XApplication *app = XApplication::GetApplication();
        if (message.message == platform::WM_SWITCHMODULE && app != nullptr) {
            app->CreateModule(nullptr, message.lParam);
            return true;
        }
        return XLoopClient::DispatchMessage(message);
    }

protected:
    void PollTimers() override { Relay(&XApplication::PollTimers); }
    void IdleBegin() override { Relay(&XApplication::IdleBegin); }
    void Idle() override { Relay(&XApplication::Idle); }
    void IdleEnd() override { Relay(&XApplication::IdleEnd); }
    int CanQuit() override {
        XApplication *app = XApplication::GetApplication();
        return app != nullptr ? app->CanQuit() : 1;
    }

private:
    static void Relay(void (XApplication::*hook)()) {
        if (XApplication *app = XApplication::GetApplication()) {
            (app->*hook)();
        }
    }
};

} // namespace testsupport
