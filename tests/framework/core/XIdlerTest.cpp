/*
 * Checks the free functions that call every active idler in creation order. Constructing an idler
 * is enough to enrol it, and destroying it removes it, even in the middle of a run. Each task
 * appends to a shared log, which the tests compare whole.
 */
#include "framework/core/XIdler.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using Log = std::vector<std::string>;

class Task : public XIdler {
public:
    Task(std::string name, Log &log, int suspended = 0)
        : XIdler(suspended), name_(std::move(name)), log_(log) {}
    std::unique_ptr<XIdler> *destroyOnIdle = nullptr;
    void Idle() override {
        log_.push_back(name_ + ".Idle");
        if (destroyOnIdle != nullptr) {
            destroyOnIdle->reset();
        }
    }
    void IdleBegin() override { log_.push_back(name_ + ".IdleBegin"); }
    void IdleEnd() override { log_.push_back(name_ + ".IdleEnd"); }

private:
    std::string name_;
    Log &log_;
};

TEST(XIdlerTest, EachCallReachesTheActiveIdlersInCreationOrder) {
    Log log;
    RunIdlers(); // none exists: nothing happens
    // The 1 makes b start suspended, so it is absent from all three rounds until Resume().
    Task a("a", log), b("b", log, 1), c("c", log);
    BeginIdlers();
    RunIdlers();
    EndIdlers();
    EXPECT_EQ(log,
              (Log{"a.IdleBegin", "c.IdleBegin", "a.Idle", "c.Idle", "a.IdleEnd", "c.IdleEnd"}));
    log.clear();
    b.Resume();
    a.Suspend();
    RunIdlers();
    EXPECT_EQ(log, (Log{"b.Idle", "c.Idle"}));
}

TEST(XIdlerTest, IdlerDestroyedByAnotherBeforeItsTurnIsSkipped) {
    Log log;
    Task a("a", log);
    std::unique_ptr<XIdler> b = std::make_unique<Task>("b", log);
    Task c("c", log);
    // Running a destroys b, so the loop must not keep a pointer to b as its next stop.
    a.destroyOnIdle = &b;
    RunIdlers();
    EXPECT_EQ(log, (Log{"a.Idle", "c.Idle"}));
}

} // namespace
