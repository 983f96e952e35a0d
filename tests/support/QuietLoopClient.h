#pragma once
// A loop client that takes every message and does nothing with it or with the loop's other
// calls: a test derives from it and overrides only the calls it watches.

#include "platform/Host.h"

namespace testsupport {

class QuietLoopClient : public platform::LoopClient {
public:
    bool DispatchMessage(const platform::HostMessage &) override { return true; }
    void OnMessageDispatched() override {}
    void OnTimerTick() override {}
    void OnIdleBegin() override {}
    void OnIdle() override {}
    void OnIdleEnd() override {}
    void OnIdlePassEnd() override {}
    void OnActivate(bool) override {}
};

} // namespace testsupport
