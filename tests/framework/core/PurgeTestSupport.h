#pragma once
// Purgeable objects that report what happens to them, and a fixture that turns purging on
// under a settable clock.

#include "framework/core/XPurgeList.h"
#include "framework/core/XPurgeable.h"
#include "tests/support/TestClock.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace purgetest {

class Recorder : public XPurgeable {
public:
    Recorder(std::string name, int16_t level, int64_t bytes, std::vector<std::string> *log)
        : name_(std::move(name)), bytes_(bytes), log_(log) {
        SetPurgeLevel(level);
    }

    // Loads the data now: a first lock and its unlock.
    void Load() {
        Lock();
        Unlock();
    }

    int64_t Purge() override {
        if (log_ != nullptr) {
            log_->push_back(name_);
        }
        return bytes_;
    }
    bool CanPurge(void *context) const override {
        return allowed_ && XPurgeable::CanPurge(context);
    }

    void SetAllowed(bool allowed) { allowed_ = allowed; }
    int loads = 0;

protected:
    void DoLock(void *context) override {
        ++loads;
        XPurgeable::DoLock(context);
    }

private:
    std::string name_;
    int64_t bytes_;
    std::vector<std::string> *log_;
    bool allowed_ = true;
};

class PurgeFixture : public ::testing::Test {
protected:
    void SetUp() override { EnablePurging(0); }
    void TearDown() override { DisablePurging(); }

    testsupport::TestClock clock_{1000};
    std::vector<std::string> log_;
};

} // namespace purgetest
