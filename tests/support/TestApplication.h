#pragma once
// A stand-in for the game's application object, for tests that need a launched XApplication on
// the headless host. The program's own loop client relays the host's hooks to it:
//
//   platform::HeadlessHost host;
//   XAppLoopClient loop;
//   host.SetLoopClient(&loop);
//   testsupport::TestApplication app;
//   app.Launch();
//
// Header-only: link the test with framework_core.

#include "framework/core/XApplication.h"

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

// A running application that keeps the messages it is asked to show.
class MessageApplication : public TestApplication {
public:
    void ShowMessage(const XString &text) override { shown.push_back(text); }
    std::vector<XString> shown;
};

} // namespace testsupport
