#pragma once
// A scene for tests of the problem manager and the activities' problems: a child, "Owl", signed
// in on a fresh kid tracker, a memory fetcher at the head of the resource chain, a seeded random
// draw and a headless host; everything is put back afterwards.

#include "framework/core/Random.h"
#include "framework/core/XKidTracker.h"
#include "framework/media/ResourceChain.h"
#include "platform/HeadlessHost.h"
#include "platform/Host.h"
#include "tests/framework/core/PrefsTestSupport.h"
#include "tests/framework/media/ResourceTestSupport.h"

namespace problemtest {

class ProblemManagerScene : public testsupport::PrefsTest {
protected:
    void SetUp() override {
        testsupport::PrefsTest::SetUp();
        CreateKidTracker(1);
        GetKidTracker()->SetCurrentUser("Owl");
        fetcher_ = new restest::MemoryFetcher();
        AddResourceFetcher(fetcher_);
        RandomSeed(1234);
        previousHost_ = platform::SetHost(&host_);
    }
    void TearDown() override {
        ReleaseAllResourceFetchers();
        platform::SetHost(previousHost_);
        DeleteKidTracker();
        testsupport::PrefsTest::TearDown();
    }

    restest::MemoryFetcher *fetcher_ = nullptr;
    platform::HeadlessHost host_;
    platform::Host *previousHost_ = nullptr;
};

} // namespace problemtest
