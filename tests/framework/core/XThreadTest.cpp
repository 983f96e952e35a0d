/*
 * Tests the life of a reference-counted thread object, from its suspended creation to its removal
 * from the registry. Two references exist at first: the maker's, given up with Release, and one
 * for the running thread, handed back when the work ends or the thread is killed before it
 * started. A test that still wants to look at the object after the work must therefore keep the
 * maker's reference until its last check.
 */
#include "framework/core/XThread.h"

#include "tests/support/WaitUntil.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <future>
#include <stdexcept>

namespace {

// A thread whose work is a function, and which tells when it is gone.
class Worker : public XThread {
public:
    // The promise may be left null. If given, it must outlive the worker, which may be destroyed
    // on another thread after the maker has let go.
    explicit Worker(std::function<void(Worker &)> work, std::promise<void> *gone = nullptr)
        : work_(std::move(work)), gone_(gone) {}
    ~Worker() override {
        if (gone_ != nullptr) {
            gone_->set_value();
        }
    }
    void Run() override {
        ran = true;
        work_(*this);
    }
    std::atomic<bool> ran{false};

private:
    std::function<void(Worker &)> work_;
    std::promise<void> *gone_;
};

// Waits, without sleeping, until the thread has handed back its running reference.
bool WaitUntilFinished(XThread &thread) {
    // A count of at most 1 means that only the maker's reference is left. The caller must still
    // hold that one, or this would read a destroyed object.
    return testsupport::WaitUntil(
        [&] { return thread.GetRefCount() <= 1 && thread.IsIdle() != 0; });
}

TEST(XThreadTest, ThreadRunsEndsAndLeavesTheRegistry) {
    const size_t before = XThread::GetThreadCount();
    std::promise<void> gone;
    std::atomic<bool> workDone{false};
    auto *thread = new Worker([&](Worker &self) { workDone = self.IsIdle() == 0; }, &gone);
    // One reference belongs to the maker and one to the thread that has yet to run.
    EXPECT_EQ(thread->GetRefCount(), 2);
    EXPECT_TRUE(XThread::IsRegistered(thread));
    EXPECT_EQ(thread->IsIdle(), 1);
    EXPECT_EQ(thread->GetExitCode(), XThread::kStillActive);

    thread->Release(); // the maker's reference
    // The result is the suspend count before the call, so 1 means the thread was waiting to start.
    // From here on it may end and destroy itself at any time, so the test waits on the promise and
    // leaves the pointer alone.
    EXPECT_EQ(thread->Start(), 1u);
    gone.get_future().wait();
    EXPECT_TRUE(workDone) << "the idle flag was clear while the work ran";
    EXPECT_EQ(XThread::GetThreadCount(), before);
}

TEST(XThreadTest, ThreadNeverStartedNeverRunsAndStaysRegistered) {
    std::promise<void> gone;
    auto *thread = new Worker([](Worker &) {}, &gone);
    thread->Release();
    EXPECT_TRUE(XThread::IsRegistered(thread)) << "the running thread's reference still holds it";
    EXPECT_EQ(thread->GetRefCount(), 1);
    EXPECT_FALSE(thread->ran);

    // Letting it go hands back that reference without running the work.
    thread->Kill(5);
    gone.get_future().wait();
    EXPECT_FALSE(XThread::IsRegistered(thread));
}

TEST(XThreadTest, SuspendCountGatesTheStart) {
    auto *thread = new Worker([](Worker &) {});
    // Each call returns the count before its change. The thread is created at 1, goes to 2 here,
    // back to 1, and the second Resume brings it to 0, where it starts.
    EXPECT_EQ(thread->Suspend(), 1u);
    EXPECT_EQ(thread->Resume(), 2u);
    EXPECT_EQ(thread->Resume(), 1u);
    ASSERT_TRUE(WaitUntilFinished(*thread));
    EXPECT_TRUE(thread->ran);
    EXPECT_EQ(thread->GetExitCode(), 0u);
    thread->Release();
}

TEST(XThreadTest, WorkThatThrowsEndsTheThreadQuietly) {
    // The exception must be caught inside the thread, since one that leaves a thread's function
    // ends the whole program.
    auto *thread = new Worker([](Worker &) { throw std::runtime_error("read failed"); });
    thread->Start();
    ASSERT_TRUE(WaitUntilFinished(*thread));
    EXPECT_EQ(thread->GetExitCode(), 0u);
    EXPECT_TRUE(XThread::IsRegistered(thread)) << "the maker still holds it";
    thread->Release();
    EXPECT_FALSE(XThread::IsRegistered(thread));
}

TEST(XThreadTest, ExitEndsTheWorkWithItsCode) {
    std::atomic<bool> after{false};
    auto *thread = new Worker([&](Worker &self) {
        // Exit does not return to the work, so the assignment after it must never happen.
        self.Exit(7);
        after = true;
    });
    thread->Start();
    ASSERT_TRUE(WaitUntilFinished(*thread));
    EXPECT_FALSE(after);
    EXPECT_EQ(thread->GetExitCode(), 7u);
    thread->Release();
}

TEST(XThreadTest, KillAsksARunningThreadToStop) {
    std::atomic<bool> started{false};
    auto *thread = new Worker([&](Worker &self) {
        started = true;
        // Stopping is cooperative: the work has to look at the request itself, and Kill supplies
        // the exit code.
        testsupport::WaitUntil([&] { return self.IsKillRequested(); });
    });
    thread->Start();
    // Without this wait Kill could arrive before the work began and test the never-started case
    // instead.
    ASSERT_TRUE(testsupport::WaitUntil([&] { return started.load(); }));
    thread->Kill(9);
    ASSERT_TRUE(WaitUntilFinished(*thread));
    EXPECT_EQ(thread->GetExitCode(), 9u);
    thread->Release();
}

TEST(XThreadTest, ThreadingIsAvailable) {
    EXPECT_TRUE(IsThreadingAvailable());
}

} // namespace
